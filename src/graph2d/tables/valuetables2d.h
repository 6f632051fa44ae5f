#pragma once
// The computed values of the drawn functions of a 2D window as tables: the export to a text
// file ("Enregistrement de fonctions sous forme tabulée", TFSaveTab) with its live preview, and
// the viewer ("Données numériques des fonctions 2D tracées", TFViewTab) with its copies and its
// binary and Excel saves. Neither evaluates anything: both read the sample caches that the
// window's last redraw committed.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

#include "controls/modalform.h"
#include "graph2d/window/companions2d.h"
#include "graph2d/plot/plotstate.h"
#include "graph2d/window/tfgraphiques.h"
#include "values/complexdata.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QAction;

namespace jorvane {

struct TExportSamples2D;

using TTabSaveOptions = TFGraphiques::TabSaveOptions;

// One function of the window as the tables read it.
struct TTabFunction {
    QString Text;
    bool Param = false;
    const TSampleSet *Samples = nullptr; // nullptr: nothing computed
    TComplexData TMin, TMax;             // the parameter domain of a parametric function
};
// The functions of a window in its order, with their caches.
std::vector<TTabFunction> TabFunctionsOf(TFGraphiques &window);

// The number pattern the options choose ("" when no number type is on).
QString TabSavePattern(const TTabSaveOptions &o);
// The parameter t of sample position p of a parametric function whose cache has `positions`
// positions: t0 + p·(t1 − t0)/(positions − 1), so that the first is t0 and the last t1.
TComplexData TabParameterAt(const TTabFunction &f, int position, int positions);
// The positions of a function that hold a value, in order.
int TabDataLineCount(const TTabFunction &f);
// Appends the block of one function: the header lines (general layout only), at most maxLines
// data lines (−1: all; "..." follows when more exist), then the empty line. Every line ends
// with lineEnd.
void AppendTabSaveBlock(QString &out, const TTabSaveOptions &o, const TTabFunction &f,
                        int maxLines, QStringView lineEnd);

// The blocks of the functions written to a text file with CR LF line ends, through the save
// helper (the target keeps its bytes when it fails); false when it could not be written.
bool WriteTabSaveFile(const QString &fileName, const TTabSaveOptions &o,
                      const std::vector<TTabFunction> &functions);

// The save dialog of the exports (title, filter in "Nom (*.ext)|*.ext" form, default
// extension, proposed name, starting folder or ""); returns the name chosen, "" when
// cancelled. Tests install their own; nullptr restores the file dialog.
using TTabSaveNameAsker = std::function<QString(const QString &title, const QString &filter,
                                                const QString &extension, const QString &proposed,
                                                const QString &folder)>;
void SetTabSaveNameAsker(TTabSaveNameAsker asker);

// The samples of function `index` of a window, for the binary and Excel writers.
TExportSamples2D ExportSamplesOf(TFGraphiques &window, int index);

// The export dialog and viewer made for the 2D windows, and the per-function table-file and
// Excel writers. Called once at start-up (and by tests).
void InstallValueTables2D();

class TFSaveTab : public TModalForm {
    Q_OBJECT
public:
    explicit TFSaveTab(TFGraphiques &owner);

    // The options (setters update the controls once the form is shown).
    void SetOptions(const TTabSaveOptions &o, bool withLayout = true);
    TTabSaveOptions Options() const { return o_; }
    void SetBTabSaveJFormat(bool v);
    void SetTabSaveIndex(int index);
    int TabSaveIndex() const { return index_; }

    // Runs once the form is shown (tests call FormShow themselves when they run the form
    // without its loop).
    void FormShow();
    void MakeApercu();
    // Writes the checked functions to the file; false (after the message) when it failed.
    bool SaveTab(const QString &fileName);
    void ButtonEnregistrerClick();

    // The handlers of the controls.
    void CheckBoxNameNumberClick(QCheckBox *box);
    void RadioButtonFormatClick(QRadioButton *button);
    void RadioButtonJFormatClick();
    void ComboBoxTaillePrecisionChange(QComboBox *box);
    void CheckListBox1ClickCheck();

    bool Checked(int i) const;
    void SetChecked(int i, bool on);
    QString PreviewText() const;

    QListWidget *CheckListBox1 = nullptr;
    QRadioButton *RadioButtonJFormat = nullptr, *RadioButtonNotJFormat = nullptr;
    QCheckBox *CheckBoxName = nullptr, *CheckBoxNumber = nullptr, *CheckBoxDescription = nullptr;
    QCheckBox *CheckBoxX = nullptr, *CheckBoxRe = nullptr, *CheckBoxReT = nullptr,
              *CheckBoxReFx = nullptr, *CheckBoxReFy = nullptr;
    QRadioButton *RadioButtonGeneral = nullptr, *RadioButtonFixe = nullptr,
                 *RadioButtonScientifique = nullptr;
    QComboBox *ComboBoxTaille = nullptr, *ComboBoxPrecision = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QAction *ButtonEnregistrer = nullptr, *cmdExit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FunctionsListe();
    void InitialChecks();
    void LimitFunctionListeToOneFunction();
    void UpdateCheckAndRadio();
    void UpdateCheckBoxesState();
    void optionsChanged();
    std::vector<TTabFunction> checkedFunctions() const;

    QPointer<TFGraphiques> Graphiques;
    std::vector<bool> FunctionNatures; // true: parametric
    std::vector<TTabFunction> functions_;
    TTabSaveOptions o_;
    int index_ = -1;
    bool Shown = false;
    bool silent_ = false;
};

// Runs the export dialog as the window's menu does (all options) or as the viewer does
// (layout untouched, one function preselected).
class TTabExportDialog2D : public ITabExportDialog2D {
public:
    TTabExportDialog2D(TFGraphiques &owner, bool fromViewer = false, int index = -1)
        : owner_(owner), fromViewer_(fromViewer), index_(index) {}
    void Execute() override;

private:
    TFGraphiques &owner_;
    bool fromViewer_;
    int index_;
};

class TFViewTab : public QWidget, public ITabViewer2D {
    Q_OBJECT
public:
    explicit TFViewTab(TFGraphiques &owner);
    ~TFViewTab() override;

    bool Minimised() const override { return isMinimized(); }
    void Restore() override { showNormal(); }
    void ShowViewer() override;
    bool ViewerVisible() const override { return isVisible(); }
    void DataRefresh() override;

    // The list of page i and the active one (nullptr when none).
    QTreeWidget *List(int i) const;
    QTreeWidget *ActiveList() const;
    int PageCount() const { return int(lists_.size()); }
    // The clipboard text of a copy item of the active page for its selected rows.
    QString CopyText(QAction *item) const;
    void TBItemCopyClick(QAction *item);
    void TBItemCopyPopup();
    void ListViewPopup(); // the right button on a list: captions and states of the items
    void TBItemSelectAllClick();
    void SpeedButtonSaveTextClick();
    void TBItemSaveAsBinaryFileClick();
    void TBItemSaveAsExcelFileClick();

    QTabWidget *PageControl1 = nullptr;
    QToolBar *TBToolbar1 = nullptr, *TBToolbarSave = nullptr;
    QMenu *TBItemCopy = nullptr, *TBSubmenuItemSave = nullptr;
    QAction *TBItemCopyX = nullptr, *TBItemCopyRe = nullptr, *TBItemCopyLine = nullptr,
            *TBItemCopyReT = nullptr, *TBItemCopyReFx = nullptr, *TBItemCopyReFy = nullptr,
            *TBItemCopyParamLine = nullptr, *TBItemSelectAll = nullptr, *TBItemExit = nullptr;
    QAction *TBItemSaveAsTextFile = nullptr, *TBItemSaveAsBinaryFile = nullptr,
            *TBItemSaveAsExcelFile = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormShow();
    void MakeTabSheets();
    void ListeTabFunc(int i);
    void PageControl1Change(int index);

    QPointer<TFGraphiques> Graphiques;
    std::vector<TTabFunction> functions_;
    std::vector<QTreeWidget *> lists_;
    std::vector<bool> filled_;
    bool rebuilding_ = false;
};

} // namespace jorvane
