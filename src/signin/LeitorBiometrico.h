#pragma once

#include <QString>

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
    // Captures one finger; false on failure or when the person cancels.
    virtual bool captura() = 0;
    // The code of the captured finger among the slot's templates; 0 when none
    // matches (erro, when given, receives the reader's error code).
    virtual int identifica(Slot slot, int *erro = nullptr) = 0;
    virtual void fecha() = 0;

    // Tells the person that the station has no reader
    // ("Sensor de Biometria não encontrado!"), once per reader object, i.e.
    // once per run of the program for the reader of atual(). Later calls
    // show nothing.
    void avisaAusente();

    // The reader of this process, created by cria() on first use.
    static LeitorBiometrico &atual();
    // Not owned; null goes back to the reader of cria().
    static void instalar(LeitorBiometrico *leitor);
    // The reader this build supports.
    static std::unique_ptr<LeitorBiometrico> cria();

private:
    bool m_ausenteAvisado = false;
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
    bool captura() override { return false; }
    int identifica(Slot, int *erro) override;
    void fecha() override {}
};

// Main window activation: when HabilitaBiometria is on, gives the reader fresh
// slots and loads every Enroll row that names an employee (slot 1) or, when
// COD_FUN is null or not positive, a customer (slot 2). Any failure ends the
// loading quietly; the result says whether it ran to the end.
bool InicializaSisBiometrico(TDMTULMA &dm, const TConfigGeral &config,
                             LeitorBiometrico &leitor = LeitorBiometrico::atual());

} // namespace quelvo
