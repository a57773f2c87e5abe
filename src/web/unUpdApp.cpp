#include "unUpdApp.h"

#include "AtualizacaoApp.h"
#include "Atualizador.h"
#include "VerificacaoVersao.h"
#include "unJSONUtils.h"
#include "unPadraoRest.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace quelvo {

TfmAtualiza::TfmAtualiza(TConfigGeral &config, QString pasta, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      encerrar([] { QCoreApplication::quit(); }), iniciaPrograma(&IniciaAtualizador), m_config(config),
      m_pasta(std::move(pasta))
{
    setObjectName(QStringLiteral("fmAtualiza"));
    setWindowTitle(TituloAtualizacaoSistema);
    auto *grade = new QGridLayout(this);
    QFont negrito = font();
    negrito.setBold(true);
    const auto rotulo = [&](const char *nome, const QString &texto, bool emNegrito) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(QLatin1String(nome));
        if (emNegrito)
            l->setFont(negrito);
        return l;
    };
    m_lbVerAtual = rotulo("lbVerAtual", QString(), true);
    m_lbVerDownload = rotulo("lbVerDownload", QString(), true);
    m_lbFile = rotulo("lbFile", QStringLiteral("..."), false);
    grade->addWidget(rotulo("Label2", QStringLiteral("Versão atual:"), false), 0, 0);
    grade->addWidget(m_lbVerAtual, 0, 1);
    grade->addWidget(rotulo("Label3", QStringLiteral("Versão disponível:"), false), 1, 0);
    grade->addWidget(m_lbVerDownload, 1, 1);
    grade->addWidget(m_lbFile, 2, 0, 1, 3);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setFixedSize(394, 26);
    m_gauge->setValue(0);
    grade->addWidget(m_gauge, 3, 0, 1, 3);
    m_bitBtn1 = new QPushButton(QStringLiteral("Atualizar"), this);
    m_bitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    m_bitBtn1->setCursor(Qt::PointingHandCursor);
    m_bitBtn1->setFixedSize(152, 42);
    grade->addWidget(m_bitBtn1, 0, 2, 2, 1, Qt::AlignRight);
    connect(m_bitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    setFixedSize(449, 168);
    FormCreate();
}

void TfmAtualiza::FormCreate()
{
    m_lbVerAtual->setText(QString::number(m_config.VerApp));
    int versao = -1;
    if (m_config.REST) {
        m_registro = m_config.REST->GetVersaoApp(QStringLiteral("QZT"));
        if (m_registro && !m_registro->isEmpty())
            versao = JSONToValor(QMetaType::Int, m_registro->value(QLatin1String("VERSAO_APP"))).toInt();
    }
    m_lbVerDownload->setText(QString::number(versao));
}

void TfmAtualiza::BitBtn1Click()
{
    AtualizacaoApp atualizacao(ConfiguracaoWeb::ler(m_pasta), m_pasta);
    atualizacao.iniciaPrograma = iniciaPrograma;
    connect(&atualizacao, &AtualizacaoApp::IdHTTP1WorkBegin, this, [this](const QString &arquivo, qint64 total) {
        m_lbFile->setText(arquivo);
        m_gauge->setRange(0, total > 0 ? int(std::min<qint64>(total, INT_MAX)) : 0);
        m_gauge->setValue(0);
        repaint();
    });
    connect(&atualizacao, &AtualizacaoApp::IdHTTP1Work, this, [this](qint64 recebidos, qint64) {
        if (m_gauge->maximum() > 0)
            m_gauge->setValue(int(std::min<qint64>(recebidos, m_gauge->maximum())));
    });
    connect(&atualizacao, &AtualizacaoApp::IdHTTP1WorkEnd, this, [this] {
        m_lbFile->clear();
        m_gauge->setRange(0, std::max(m_gauge->maximum(), 1));
        m_gauge->setValue(m_gauge->maximum());
        repaint();
    });
    m_bitBtn1->setEnabled(false);
    const bool iniciou = atualizacao.Atualiza(m_registro, hoje());
    m_bitBtn1->setEnabled(true);
    if (iniciou)
        encerrar();
}

} // namespace quelvo
