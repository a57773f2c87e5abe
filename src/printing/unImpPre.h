#pragma once

#include "GestaoComanda.h"
#include "StationSettings.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace quelvo {

class ModeloLinhas;
class TDMImpressao;
class TDMTULMA;

// "Gestão de Comandas": an open comanda as a whole, looked up by its number
// with its total and service, its items moved, cancelled or charged service,
// comandas grouped, and conference prints. Modal, opened by F7 on the order
// screen. The rules are GestaoComanda's and ConferenciaComanda's.
class TfmImpPre : public QDialog
{
    Q_OBJECT
public:
    // sTipo: the order screen's mode letter; pasta: the station folder
    // (NaoMostrarBotaoServico); impressao: the print service (conference).
    TfmImpPre(TDMTULMA &dm, QString sTipo, TConfigGeral geral, TConfigAtendimento config, int codLoja, QString pasta,
              TDMImpressao *impressao, QWidget *parent = nullptr);
    ~TfmImpPre() override;

    // What the order screen does with F7: the digits of its number field in
    // the comanda field, looked up when there are any.
    void AbreComanda(const QString &digitos);
    // Looks the comanda up (also after every change).
    void AchaCartao(const QString &sCart);
    // Adapts the window to the mode; the tabs go once.
    void TrataFormulario(const QString &sTipo);
    void AtualizarPainelAgrupar();

    GestaoComanda &Gestao() { return m_gestao; }
    const ComandaGestao &Comanda() const { return m_comanda; }

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void montaTela();
    QWidget *montaItem(const QString &prefixo, QLabel **atual);
    bool tecla(QWidget *alvo, class QKeyEvent *k);
    void escape(QWidget *alvo);
    void edCartEnter();
    void mostraItemAtual();
    std::optional<ItemGestao> itemAtual() const;
    int origem() const;
    void recarrega();
    void voltaComanda();
    void abreAba(int indice);
    void transfere();
    void transfereTudo();
    void cancelaItem();
    void cancelaComanda();
    void servico(bool adiciona);
    void abrePainelAgrupar();
    void novoVinculo();
    void escolheGrupo();
    void adicionaAoGrupo(const NotaAberta &nota);
    void edEscolhaEnter();
    void desagrupa();
    void fechaPainelAgrupar();
    void preencheImpressoras();
    void alternaImpressao();
    void confere(bool analitico);

    TDMTULMA &m_dm;
    QString sTipoForm;
    TConfigGeral m_geral;
    TConfigAtendimento m_config;
    QString m_pasta;
    TDMImpressao *m_impressao;
    GestaoComanda m_gestao;
    ComandaGestao m_comanda;
    bool showBotaoServico = true;
    int doc_vinc = 0;
    bool m_abasRemovidas = false;
    QList<NotaAberta> m_naoAgrupadas;
    QList<GrupoComandas> m_grupos;

    QLabel *Label7 = nullptr;
    QLineEdit *edCart = nullptr;
    QLabel *lbTotal = nullptr;
    QLabel *lbServico = nullptr;
    QLabel *lbGrupo1 = nullptr;
    QLabel *lbGrupo2 = nullptr;
    QTabWidget *PageComanda = nullptr;
    QWidget *tsComanda = nullptr;
    QWidget *tsTransfere = nullptr;
    QWidget *tsCancela = nullptr;
    QWidget *tsTransfereTudo = nullptr;
    QTableView *DBGrid1 = nullptr;
    ModeloLinhas *m_modelo = nullptr;
    QLabel *lbItemTransfere = nullptr;
    QLabel *lbItemCancela = nullptr;
    QLabel *lbAtualTudo = nullptr;
    QLineEdit *edDestino = nullptr;
    QLineEdit *edDestinoTudo = nullptr;
    QPushButton *btTransferir = nullptr;
    QPushButton *btCancelarItem = nullptr;
    QPushButton *btTransferirTudo = nullptr;
    QPushButton *btConfere = nullptr;
    QPushButton *btAddServico = nullptr;
    QPushButton *btRemServico = nullptr;
    QPushButton *btAgrupar = nullptr;
    QLabel *m_status2 = nullptr;

    QFrame *pnAgrupar = nullptr;
    QTableView *grdAgrupar = nullptr;
    ModeloLinhas *m_modeloAgrupar = nullptr;
    QLineEdit *edEscolha = nullptr;
    QPlainTextEdit *mmVinculo = nullptr;
    QTableView *grdAgrupadas = nullptr;
    ModeloLinhas *m_modeloAgrupadas = nullptr;

    QFrame *pnImpressao = nullptr;
    QComboBox *cbImpressora = nullptr;
    QLineEdit *edRateio = nullptr;
    QPushButton *btSintetico = nullptr;
    QPushButton *btAnalitico = nullptr;
};

} // namespace quelvo
