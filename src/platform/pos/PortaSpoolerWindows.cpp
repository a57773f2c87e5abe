#include "PortaSpooler.h"

#include "Error.h"

#include <string>

#include <windows.h>
#include <winspool.h>

namespace quelvo::pos {

namespace {

// The text of the last system error; never empty.
QString erroWindows()
{
    const DWORD codigo = GetLastError();
    wchar_t *texto = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, codigo, 0, reinterpret_cast<wchar_t *>(&texto), 0, nullptr);
    const QString s = texto ? QString::fromWCharArray(texto).trimmed() : QString();
    LocalFree(texto);
    return s.isEmpty() ? QStringLiteral("erro %1 do Windows").arg(codigo) : s;
}

class PortaSpoolerWindows final : public PortaPos
{
public:
    PortaSpoolerWindows(QString nome, QString fila) : m_nome(std::move(nome)), m_fila(std::move(fila)) {}

    void abrir() override
    {
        std::wstring fila = m_fila.toStdWString();
        HANDLE h = nullptr;
        if (!OpenPrinterW(fila.data(), &h, nullptr))
            throw Error(QStringLiteral("Não foi possível abrir a porta %1: %2").arg(m_nome, erroWindows()));
        ClosePrinter(h);
    }

    void escrever(const QByteArray &bytes) override
    {
        std::wstring fila = m_fila.toStdWString();
        HANDLE h = nullptr;
        if (!OpenPrinterW(fila.data(), &h, nullptr))
            throw Error(
                QStringLiteral("Não foi possível escrever na porta %1: %2").arg(m_nome, erroWindows()));
        wchar_t documento[] = L"Quelvo";
        wchar_t tipo[] = L"RAW";
        DOC_INFO_1W info{documento, nullptr, tipo};
        DWORD escritos = 0;
        QString erro;
        if (StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&info)) == 0) {
            erro = erroWindows();
        } else {
            if (!StartPagePrinter(h) ||
                !WritePrinter(h, const_cast<char *>(bytes.constData()), DWORD(bytes.size()), &escritos))
                erro = erroWindows();
            else if (escritos != DWORD(bytes.size()))
                erro = QStringLiteral("o spooler aceitou %1 de %2 bytes").arg(escritos).arg(bytes.size());
            EndPagePrinter(h);
            EndDocPrinter(h);
        }
        const bool ok = erro.isNull();
        ClosePrinter(h);
        if (!ok)
            throw Error(QStringLiteral("Não foi possível escrever na porta %1: %2").arg(m_nome, erro));
    }

    void fechar() override {}

private:
    QString m_nome;
    QString m_fila;
};

} // namespace

std::unique_ptr<PortaPos> criarPortaSpooler(const QString &nome, const QString &fila)
{
    return std::make_unique<PortaSpoolerWindows>(nome, fila);
}

} // namespace quelvo::pos
