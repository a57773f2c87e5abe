#pragma once

#include "LeitorBiometrico.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace quelvo {

// Enroll.TEMPLATE as this station writes it: a prefix naming the format, then
// the reader library's serialised print in base64. Templates of other formats
// (other programs of the family write their own) are recognised by the prefix
// and left aside.
inline constexpr char PrefixoModeloFprint[] = "libfprint2:";
QString codificaModeloFprint(const QByteArray &serializado);
// The serialised print; nothing when the text is of another format or damaged.
std::optional<QByteArray> decodificaModeloFprint(const QString &modelo);

// A fingerprint reader driven by libfprint. One capture is searched among the
// templates of a slot by the library's identification (on the host for image
// readers, on the device for readers that match on the chip). The library's
// context and device belong to the process: every LeitorFprint of the process
// uses the same device.
class LeitorFprint final : public LeitorBiometrico
{
public:
    // A reader for the first device libfprint finds that can identify;
    // null when there is none.
    static std::unique_ptr<LeitorFprint> encontra();
    ~LeitorFprint() override;

    bool inicializa() override;
    void adicionaModelo(Slot slot, const QString &modelo, int codigo) override;
    bool presente() override;
    bool abre() override;
    bool captura(Slot slot) override;
    int identifica(Slot slot, int *erro = nullptr) override;
    void fecha() override;
    void cancela() override;

    // Templates loaded in a slot, and those left aside since inicializa
    // (another format, or a text the library does not read).
    int modelos(Slot slot) const;
    int modelosIgnorados() const;

    // Enrolment: captures the finger as many times as the device needs
    // (progress through informa) and answers the template text to store.
    // Throws quelvo::Error with the reason when the capture fails or is
    // cancelled.
    QString cadastra(const QString &descricao);
    int etapasCadastro() const;

private:
    struct Dados;
    explicit LeitorFprint(std::unique_ptr<Dados> dados);
    std::unique_ptr<Dados> d;
};

} // namespace quelvo
