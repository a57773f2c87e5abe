#pragma once

#include "MenuPrincipal.h"
#include "StationSettings.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;

namespace quelvo {

class JanelaEmUso;
class TDMTULMA;
class TfrmAtendimento;
struct ResultadoVerificacao;

// The main window: MDI parent of the station's windows, with the menu that
// opens every other screen and the fields other windows read.
class TfrmQuelvo : public QMainWindow
{
    Q_OBJECT

public:
    // dm may be null when the database could not be opened: the window still
    // comes up and the screens report their own failures.
    TfrmQuelvo(TDMTULMA *dm, QString pasta, QWidget *parent = nullptr);
    ~TfrmQuelvo() override;

    // The creation steps after the window exists. False when this station is
    // inactive and the process must end.
    bool FormCreate(const QString &token, const QDate &hoje);

    static TfrmQuelvo *instancia();

    QMdiArea *areaMdi() const { return m_mdi; }
    QAction *acao(const QString &nome) const { return m_acoes.value(nome); }

    int CODLOJA = 0;
    int CODFUNC = 0;
    int COD_TERM = 0;
    QString Estado;
    QString RSOCIAL;
    QString TOKEN;
    bool UPD_AUTO = false;
    TConfigGeral ConfigGeral;

public slots:
    // A second start asked: brings the window in use to the front (the open
    // modal dialog, else the window active last, else this one), restored.
    void trazerParaFrente();

protected:
    bool event(QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void criaMenu();
    void FormActivate();
    void HabilitaMenus();
    void aplicaMenu();
    void abrirPainelSenha();
    void fecharPainelSenha();
    bool bancoDisponivel();
    void abrirAtendimento(const QString &modo);
    void imprimeOrcamento(TfrmAtendimento &tela);
    // A report window, modal, created and freed here.
    template <class Janela> void abrirRelatorio()
    {
        if (!bancoDisponivel())
            return;
        Janela janela(*m_dm, CODLOJA, RSOCIAL, this);
        janela.exec();
    }
    // [IMPRESSAO] ClienteCompleto of the station: the DAV's address block.
    bool clienteCompleto() const;
    void edtCodChange();
    void btOkClick();
    void ImpressorasClick();
    void ProdutividadeClick();
    void posicionaRotulos();
    void verificacaoConcluida(const ResultadoVerificacao &r);
    void AtualizarSistemaClick();

    TDMTULMA *m_dm;
    QString m_pasta;
    QMdiArea *m_mdi = nullptr;
    QLabel *m_lbVersao = nullptr;
    QHash<QString, QAction *> m_acoes;
    QHash<QString, QMenu *> m_submenus;
    MenuPrincipal m_menu;
    bool m_bancoFalhou = false;
    QPointer<QWidget> m_atendimento; // the newest order screen
    JanelaEmUso *m_janelaEmUso = nullptr;

    QFrame *m_pnSenha = nullptr;
    QLineEdit *m_edtCod = nullptr;
    QLineEdit *m_edtNome = nullptr;
    QLineEdit *m_edtSenha = nullptr;
    QPushButton *m_btOk = nullptr;
    QPushButton *m_btFechar = nullptr;
};

} // namespace quelvo
