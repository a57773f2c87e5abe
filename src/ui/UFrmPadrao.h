#pragma once

#include "RegistroPadrao.h"

#include <QDialog>
#include <QTableView>
#include <QHash>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace quelvo {

class TDMTULMA;
class TecladoPadrao;

// The base window of the program's screens: record toolbar, pop-up menus,
// status bar, the edit panel and the keyboard rules of TecladoPadrao.
//
// It is a QDialog so that it can be shown modally (exec) as a search or
// identification dialog, or put in a QMdiSubWindow as a child of the main
// window. It does not delete itself on close: the code that creates it sets
// Qt::WA_DeleteOnClose when it hands it over.
//
// Subclass API
// ------------
//   TFrmPadrao(TDMTULMA &dm, int codLoja, QWidget *parent = nullptr)
//       dm: the data module; codLoja: the current store (COD_LOJA).
//   RegistroPadrao &CdsPadrao()
//       The main record set. Configure it in the subclass's constructor
//       (CdsPadrao().configurar(table, key, select, binds)); the window opens
//       it when shown. The toolbar, the status text and PanelCentral follow
//       its state.
//   RegistroPadrao &CdsConfig(), &CdsLoja()
//       The store's CONFIGURACAO and LOJA rows, opened at creation (a
//       failure leaves them closed).
//   QFrame *PanelCentral()
//       Put the edit controls here (give it a layout). Enabled only while
//       CdsPadrao inserts or edits.
//   QVBoxLayout *LayoutCliente()
//       The layout between the toolbars and the status bar that holds
//       PanelCentral, for windows that need more than the edit panel.
//   virtual void TBNovoClick(), TBSalvarClick(), TBAlterarClick(),
//                TBCancelarClick(), TBDeletarClick(), TBVisulizarClick(),
//                TBImprimirClick(), BtFavoritosClick()
//       The toolbar and pop-up commands. Override and call the base where the
//       base behaviour is wanted (New, Save, Edit, Cancel); Delete, Search,
//       Print and Favourites do nothing in the base.
//   QAction *Acao(Botao b); void OcultaBotao(Botao b, bool oculto = true)
//       A toolbar button or upper menu button by name, to hide or disable
//       it. The record buttons' enabled state is set by TrataBotao().
//   void TrataBotao()
//       Puts the toolbar and pop-up commands in the state of CdsPadrao:
//       New, Edit, Delete, Search, Exit while browsing; Save and Cancel while
//       inserting or editing; Print while browsing with rows.
//   void TrataPage(bool habilitado)
//       Enables or disables every tab page of the window's tab widgets.
//   void TrataDataEdit()
//       Prepares every date box of the window (calendar pop-up, Sunday first).
//   bool Salvar()
//       Writes CdsPadrao's insert or edit; on a refusal shows the database's
//       message in the standard error box and answers false (the record
//       stays in its state).
//   TecladoPadrao *Teclado()
//       The keyboard filter: Teclado()->definirAntes(...) for the window's
//       own keys, definirLocale(...) for the decimal separator.
//   int CODLOJA() const; TDMTULMA &DM() const
//   QLabel *PainelStatus(int i)
//       The status bar panels: 0 "[ Esc = Sair ]", 1 free for the window,
//       2 the record state.
//   virtual int TopoAoAtivar() const
//       The top the window moves to when activated (24).
class TFrmPadrao : public QDialog
{
    Q_OBJECT
public:
    enum class Botao
    {
        Novo,
        Salvar,
        Alterar,
        Cancelar,
        Deletar,
        Visulizar,
        Imprimir,
        Sair,
        Favoritos,
        // Upper toolbar menu buttons.
        MenuArquivo,
        MenuEditar,
        MenuPesquisar,
        MenuRelatorio,
    };

    explicit TFrmPadrao(TDMTULMA &dm, int codLoja, QWidget *parent = nullptr);
    ~TFrmPadrao() override;

    RegistroPadrao &CdsPadrao() { return *m_cdsPadrao; }
    RegistroPadrao &CdsConfig() { return *m_cdsConfig; }
    RegistroPadrao &CdsLoja() { return *m_cdsLoja; }
    QFrame *PanelCentral() const { return m_panelCentral; }
    QVBoxLayout *LayoutCliente() const { return m_layoutCliente; }
    QAction *Acao(Botao b) const;
    void OcultaBotao(Botao b, bool oculto = true);
    QLabel *PainelStatus(int i) const;
    TecladoPadrao *Teclado() const { return m_teclado; }
    int CODLOJA() const { return m_codLoja; }
    TDMTULMA &DM() const { return m_dm; }

    void TrataBotao();
    void TrataPage(bool habilitado);
    void TrataDataEdit();

    // The texts of the base window.
    static QString TextoSalveOuCancele();
    static QString TextoNenhumAlterado();

public slots:
    virtual void TBNovoClick();
    virtual void TBSalvarClick();
    virtual void TBAlterarClick();
    virtual void TBCancelarClick();
    virtual void TBDeletarClick();
    virtual void TBVisulizarClick();
    virtual void TBImprimirClick();
    virtual void BtFavoritosClick();
    void TBSairClick();

    // Refused, with the warning, while CdsPadrao inserts or edits.
    void done(int resultado) override;

protected:
    bool Salvar();
    virtual int TopoAoAtivar() const { return 24; }

    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;

private:
    QAction *novoBotao(Botao b, const char *nome, const QString &texto, const QString &dica,
                       void (TFrmPadrao::*slot)());
    void atualizaEstado();
    void atualizaPnSis();

    TDMTULMA &m_dm;
    int m_codLoja;
    RegistroPadrao *m_cdsPadrao;
    RegistroPadrao *m_cdsConfig;
    RegistroPadrao *m_cdsLoja;
    TecladoPadrao *m_teclado;

    QToolBar *m_menus = nullptr;
    QToolBar *m_coolBar = nullptr;
    QLabel *m_pnSis = nullptr;
    QFrame *m_panelCentral = nullptr;
    QVBoxLayout *m_layoutCliente = nullptr;
    QStatusBar *m_status = nullptr;
    QLabel *m_paineis[3] = {};
    QHash<int, QAction *> m_acoes;     // Botao -> toolbar action
    QHash<int, QAction *> m_comandos;  // Botao -> pop-up command
    bool m_mostrado = false;
};

// The read-only grid of the search and registry windows ("DBGrid1"): whole
// rows selected one at a time, no row header, the last column stretched.
QTableView *GradeSomenteLeitura(QAbstractItemModel *modelo, QWidget *pai);
// Down arrow in a search box: the focus goes to its grid, on the current row
// (the first when none) and with that row in sight.
void EntraNaGrade(QTableView *grade);

} // namespace quelvo
