#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace quelvo {

class TDMTULMA;
struct TConfigGeral;

// The fingerprint reader as the identification dialogs use it: a capture, and
// a search of the captured finger among templates kept in memory in two
// independent slots. The reader's own software (capture window, template
// format, matching) lies behind this interface.
class LeitorBiometrico
{
public:
    enum class Slot
    {
        Funcionario = 1,
        Cliente = 2,
    };

    virtual ~LeitorBiometrico() = default;

    // Fresh, empty slots. False when the reader's software is not installed.
    virtual bool inicializa() = 0;
    // Adds a stored template (its text form) under the given code.
    virtual void adicionaModelo(Slot slot, const QString &modelo, int codigo) = 0;
    // A device is connected (asked each time an identification dialog shows,
    // without capturing anything).
    virtual bool presente() = 0;
    // Opens the device; false when there is none.
    virtual bool abre() = 0;
    // Captures one finger to be searched among the slot's templates; false
    // on failure or when the person cancels.
    virtual bool captura(Slot slot) = 0;
    // The code of the captured finger among the slot's templates; 0 when none
    // matches (erro, when given, receives the reader's error code).
    virtual int identifica(Slot slot, int *erro = nullptr) = 0;
    virtual void fecha() = 0;
    // Ends a capture in progress (captura answers false); nothing otherwise.
    virtual void cancela() {}

    // What the capture asks of the person and how it went ("Posicione o dedo
    // no Sensor.", "Analisando...", ...), for the dialog to show in place of
    // a window of the reader's own. Null: nobody listens.
    using Progresso = std::function<void(const QString &texto)>;
    void setProgresso(Progresso progresso) { m_progresso = std::move(progresso); }

    // Tells the person that the station has no reader
    // ("Sensor de Biometria não encontrado!"), once per reader object, i.e.
    // once per run of the program for the reader of atual(). Later calls
    // show nothing.
    void avisaAusente();

    // The reader of this process, created by cria() on first use (the
    // reader's library may then run the event loop while it looks for
    // devices: ask first where that is harmless).
    static LeitorBiometrico &atual();
    // The reader of atual() when there already is one; null otherwise.
    static LeitorBiometrico *existente();
    // Not owned; null goes back to the reader of cria().
    static void instalar(LeitorBiometrico *leitor);
    // The reader this build supports.
    static std::unique_ptr<LeitorBiometrico> cria();

protected:
    void informa(const QString &texto) const
    {
        if (m_progresso)
            m_progresso(texto);
    }

private:
    friend bool InicializaSisBiometrico(TDMTULMA &, const TConfigGeral &, LeitorBiometrico *);

    bool m_ausenteAvisado = false;
    Progresso m_progresso;
    // What InicializaSisBiometrico last loaded into the slots, and when.
    QList<qint64> m_enrollCarregado;
    QElapsedTimer m_desdeCarga;
};

// A station without a fingerprint reader: nothing to initialise, and the
// device never opens.
class SemLeitorBiometrico final : public LeitorBiometrico
{
public:
    bool inicializa() override { return false; }
    void adicionaModelo(Slot, const QString &, int) override {}
    bool presente() override { return false; }
    bool abre() override { return false; }
    bool captura(Slot) override { return false; }
    int identifica(Slot, int *erro) override;
    void fecha() override {}
};

// Main window activation: when HabilitaBiometria is on, gives the reader fresh
// slots and loads every Enroll row that names an employee (slot 1) or, when
// COD_FUN is null or not positive, a customer (slot 2). Any failure ends the
// loading quietly; the result says whether it ran to the end. Loading
// thousands of fingers takes longer than a frame, so the slots are loaded
// again only when Enroll's rows were added, removed or given other codes
// since the last loading, and at least every few minutes (a template
// rewritten in place).
// Null: the reader of atual(), asked only when HabilitaBiometria is on.
bool InicializaSisBiometrico(TDMTULMA &dm, const TConfigGeral &config, LeitorBiometrico *leitor = nullptr);

} // namespace quelvo
