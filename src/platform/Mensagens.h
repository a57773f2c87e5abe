#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quelvo {

// Every box a person sees goes through here: the program installs the Qt
// boxes, tests install a script that records each text and answers as told.
class Mensagens
{
public:
    enum class Tipo { Informacao, Atencao, Erro, Pergunta };

    virtual ~Mensagens() = default;
    // Shows the box and, for a question, answers true for "Yes".
    virtual bool mostrar(Tipo tipo, const QString &titulo, const QString &texto) = 0;
    // An input box with a preset text: what was typed, empty when cancelled.
    // Without a person to type, the preset is taken.
    virtual std::optional<QString> entrada(const QString &titulo, const QString &texto, const QString &padrao)
    {
        (void)titulo;
        (void)texto;
        return padrao;
    }

    // The boxes in use; without one installed, texts go to the standard error output.
    static Mensagens &atual();
    // Not owned; null puts the console boxes back.
    static void instalar(Mensagens *mensagens);
};

inline const QString TituloPadrao = QStringLiteral("Zelto");

// Information box captioned "Zelto".
void Mensagem(const QString &texto);
// Warning box captioned "Zelto".
void MensagemAtencao(const QString &texto, const QString &titulo = TituloPadrao);
// The standard error box: what no operation handled.
void MensagemErro(const QString &texto);
// Yes/No question; true for "Yes".
bool Pergunta(const QString &texto, const QString &titulo = TituloPadrao);
// Input box with a preset text; empty when cancelled.
std::optional<QString> Entrada(const QString &titulo, const QString &texto, const QString &padrao);

} // namespace quelvo
