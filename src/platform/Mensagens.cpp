#include "Mensagens.h"

#include <QTextStream>

namespace quelvo {

namespace {

class MensagensConsole final : public Mensagens
{
public:
    bool mostrar(Tipo tipo, const QString &titulo, const QString &texto) override
    {
        QTextStream err(stderr);
        err << titulo << ": " << QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n')) << '\n';
        return tipo != Tipo::Pergunta; // nobody to answer a question: "No"
    }
};

MensagensConsole g_console;
Mensagens *g_atual = &g_console;

} // namespace

Mensagens &Mensagens::atual() { return *g_atual; }

void Mensagens::instalar(Mensagens *mensagens) { g_atual = mensagens ? mensagens : &g_console; }

void Mensagem(const QString &texto) { g_atual->mostrar(Mensagens::Tipo::Informacao, TituloPadrao, texto); }

void MensagemAtencao(const QString &texto, const QString &titulo)
{
    g_atual->mostrar(Mensagens::Tipo::Atencao, titulo, texto);
}

void MensagemErro(const QString &texto) { g_atual->mostrar(Mensagens::Tipo::Erro, TituloPadrao, texto); }

bool Pergunta(const QString &texto, const QString &titulo)
{
    return g_atual->mostrar(Mensagens::Tipo::Pergunta, titulo, texto);
}

std::optional<QString> Entrada(const QString &titulo, const QString &texto, const QString &padrao)
{
    return g_atual->entrada(titulo, texto, padrao);
}

} // namespace quelvo
