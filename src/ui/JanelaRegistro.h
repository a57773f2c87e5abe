#pragma once

#include "GravaRegistro.h"
#include "RegistroPadrao.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;
class QVBoxLayout;

namespace quelvo {

class GrupoOpcoes;
class TDMTULMA;
class TecladoRegistro;

// The registry window of the small registries (stations, printers, print
// lists, department links): the toolbar New, Save, Edit, Cancel, Delete,
// Search, Exit, the edit panel of one record, the save sequence and its
// messages. Shown modally; it does not delete itself.
//
// Subclass API
// ------------
//   CdsPadrao().configurar(table, key, select, {null code});  // in the constructor
//   DefineIdentidade("COD_LISTA")   // the database numbers the rows
//   Vincula...(widget, column)      // edit controls inside PanelCentral()
//   CarregaRegistro({code})         // show a record (the SELECT's binds)
//   virtual ValidaSalvar()          // the window's checks before the save sequence
//   virtual NovoPadrao()            // defaults of a new record and focus
//   virtual TextoGravado(result)    // the text shown after a save
//   TBxxxClick()                    // the toolbar; override and call the base
//
// The toolbar follows the record: New, Edit, Delete, Search and Exit while
// browsing; Save and Cancel while inserting or editing. PanelCentral is
// enabled exactly while inserting or editing. Closing the window drops an
// insert or edit not saved.
class JanelaRegistro : public QDialog
{
    Q_OBJECT
public:
    enum class Botao { Novo, Salvar, Alterar, Cancelar, Deletar, Visulizar, Sair };

    explicit JanelaRegistro(TDMTULMA &dm, QWidget *parent = nullptr);
    ~JanelaRegistro() override;

    RegistroPadrao &CdsPadrao() { return *m_cdsPadrao; }
    const RegistroPadrao &CdsPadrao() const { return *m_cdsPadrao; }
    TDMTULMA &DM() const { return m_dm; }
    QFrame *PanelCentral() const { return m_panelCentral; }
    // Holds PanelCentral; windows add their grids below it.
    QVBoxLayout *LayoutCliente() const { return m_layoutCliente; }
    QToolBar *ToolBar() const { return m_toolBar; }
    QStatusBar *StatusBar() const { return m_status; }
    QAction *Acao(Botao b) const;
    // Adds a toolbar button after the pattern's ones.
    QAction *NovoBotao(const char *nome, const QString &texto, const QString &dica);
    TecladoRegistro *Teclado() const { return m_teclado; }

    // A record is shown (browsing with a current row).
    bool RegistroMostrado() const;
    bool Editando() const { return m_cdsPadrao->editandoOuInserindo(); }

    void TrataBotao();

    static QString TextoInclusao() { return QStringLiteral("Inclusão efetuada com sucesso!"); }
    static QString TextoAlteracao() { return QStringLiteral("Alteração efetuada com sucesso!"); }
    static QString TextoNenhumAlterado() { return QStringLiteral("Nenhum registro alterado!"); }
    static QString TextoExclusao() { return QStringLiteral("Exclusão efetuada com sucesso!"); }

public slots:
    virtual void TBNovoClick();
    virtual void TBSalvarClick();
    virtual void TBAlterarClick();
    virtual void TBCancelarClick();
    virtual void TBDeletarClick();
    virtual void TBVisulizarClick() {}
    void TBSairClick() { close(); }

    void done(int resultado) override;

protected:
    void DefineIdentidade(const QString &coluna) { m_identidade = coluna; }
    // Reopens the record with binds; a failure is shown and answers false.
    bool CarregaRegistro(const QVariantList &binds);
    // Writes the insert or edit and shows TextoGravado; false when the
    // database refused (shown in the error box; the record keeps its state).
    bool SequenciaSalvar();
    // Deletes the record shown by its key and shows "Exclusão efetuada com
    // sucesso!"; false when nothing was shown or the database refused.
    bool ExcluiRegistro();

    virtual bool ValidaSalvar() { return true; }
    virtual void NovoPadrao() {}
    virtual QString TextoGravado(GravaRegistro::Resultado r) const;
    // After a save, a delete or a load: reload grids and the like.
    virtual void RegistroMudou() {}

    // Edit controls bound to the record's columns: they show the current
    // row and, while inserting or editing, write what a person types. Text
    // boxes take no more characters than the column holds (configure
    // CdsPadrao first).
    void VinculaTexto(QLineEdit *ed, const QString &coluna, bool maiusculas = false);
    void VinculaInteiro(QLineEdit *ed, const QString &coluna);
    // A look-up: the items' data are the stored values.
    void VinculaLista(QComboBox *cb, const QString &coluna);
    // An editable drop-down whose text is the stored value.
    void VinculaTextoCombo(QComboBox *cb, const QString &coluna, bool maiusculas = false);
    void VinculaOpcoes(GrupoOpcoes *grupo, const QString &coluna);
    // Shows the record in the bound controls again.
    void MostraCampos();
    // Writes a value typed into a bound control (only while editing).
    void DefineCampo(const QString &coluna, const QVariant &valor);

private:
    void atualizaEstado();

    TDMTULMA &m_dm;
    RegistroPadrao *m_cdsPadrao;
    QString m_identidade;
    QToolBar *m_toolBar;
    QFrame *m_panelCentral;
    QVBoxLayout *m_layoutCliente;
    QStatusBar *m_status;
    TecladoRegistro *m_teclado;
    QHash<int, QAction *> m_acoes;
    QList<std::function<void()>> m_mostradores;
    bool m_mostrando = false;
};

} // namespace quelvo
