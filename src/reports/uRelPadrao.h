#pragma once

#include "RelPadrao.h"

#include <QDateTime>
#include <QDialog>
#include <QGroupBox>
#include <QList>

#include <functional>

class QAction;
class QButtonGroup;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace quelvo {

class TDMTULMA;

// A radio group as the report windows use it: items in one or more
// columns, the chosen one by position.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TRadioGroup(const QString &titulo, const QString &nome, QWidget *parent = nullptr);
    void setItems(const QStringList &itens, int colunas = 1);
    int ItemIndex() const;
    void setItemIndex(int i);
    QRadioButton *botao(int i) const { return m_botoes.value(i); }
    int quantidade() const { return int(m_botoes.size()); }

signals:
    void clicado();

private:
    QButtonGroup *m_grupo;
    QGridLayout *m_grade;
    QList<QRadioButton *> m_botoes;
};

// Every item of the group bold when it is the chosen one, normal otherwise.
void RG_Negrito(TRadioGroup *grupo);
// The edit takes the digits "0" to "9" and Backspace; any other typed
// character is discarded (pasted text is taken as it comes). With false the
// edit takes any character again.
void AceitaSomenteDigitos(QLineEdit *edit, bool somenteDigitos = true);
// A code field of a report window, at most `maximo` characters.
QLineEdit *NovoEditCodigo(const QString &nome, const QString &texto, int maximo, QWidget *parent);
// The field's text as an integer; otherwise throws quelvo::Error with the
// conversion's message ("'x' não é um valor inteiro válido").
qint64 InteiroDoCampo(const QLineEdit *campo);
// A date box with its calendar, dd/mm/yyyy.
QDateEdit *CriaEditData(const QString &nome, const QDate &data, QWidget *parent);

// The base report window: tool bars, the code range, the ordering choice,
// the store's rows and the generic query builders (RelPadrao). Esc closes
// it; Enter moves to the next control. Reports add their own groups to
// Corpo() and run from ToolButton2Click.
class TFrmRelPadrao : public QDialog
{
    Q_OBJECT
public:
    TFrmRelPadrao(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent = nullptr);
    ~TFrmRelPadrao() override;

    // The clock of the print dates (tests set a fixed one).
    static void DefinirRelogio(std::function<QDateTime()> relogio);
    static QDateTime Agora();

    RelPadrao &Rel() { return m_rel; }
    TDMTULMA &DM() const { return m_dm; }
    int CODLOJA() const { return m_codLoja; }
    const QString &RSOCIAL() const { return m_rsocial; }

    QToolBar *ToolBar1 = nullptr;
    QToolBar *ToolBar2 = nullptr;
    QLabel *pnSis = nullptr;
    QAction *ToolButton1 = nullptr; // " &Arquivo"
    QAction *ToolButton6 = nullptr; // " &Pesquisar"
    QAction *ToolButton3 = nullptr; // search
    QAction *Separador3 = nullptr;
    QAction *ToolButton2 = nullptr; // "Visualizar"
    QAction *SeparadorSair = nullptr;
    QAction *TBSair = nullptr;
    QMenu *PopSair = nullptr;
    QMenu *PopPesquisar = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QGroupBox *GroupBox4 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *EdInicial = nullptr;
    QLineEdit *EdFinal = nullptr;
    TRadioGroup *RGOrdem = nullptr;

public slots:
    virtual void ToolButton2Click() {}
    void TBSairClick() { reject(); }

protected:
    // Whether the window opens with its first ordering in bold (as the
    // ordering chosen); a click on an ordering always bolds it.
    bool OrdemEmNegritoAoAbrir = true;
    // Where the windows derived from this one put their controls, in rows.
    QVBoxLayout *Corpo() const { return m_corpo; }
    // A new button on ToolBar2, before the exit button.
    QAction *NovoBotao(const QString &nome, const QString &texto, const QString &dica = QString());
    // Enter in a control: true when the window handled it (the default
    // moves the focus to the next control).
    virtual bool EnterEm(QWidget *controle);
    // Enter along the filter fields of `ordem`: the next one takes the
    // focus, the last one runs the report. False when the control is none
    // of them.
    bool EnterNaOrdem(QWidget *controle, const QList<QWidget *> &ordem);
    // The period groups of the report windows.
    QGroupBox *GrupoPeriodo(const QString &nome, QDateEdit **inicial, QDateEdit **final, const QDate &de,
                            const QDate &ate, const QString &nomeInicial, const QString &nomeFinal);

    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    TDMTULMA &m_dm;
    int m_codLoja;
    QString m_rsocial;
    RelPadrao m_rel;
    QVBoxLayout *m_corpo = nullptr;
    QAction *m_acaoPnSis = nullptr;
};

} // namespace quelvo
