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

#include "controls/widgets/modalform.h"
#include "graphwidgets/tables/valuetables.h"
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

// The samples of function `index` of a window, for the binary and Excel writers.
TExportSamples2D ExportSamplesOf(TFGraphiques &window, int index);

// The export dialog and viewer made for the 2D windows, and the per-function table-file and
// Excel writers. Called once at start-up (and by tests).
void InstallValueTables2D();

class TFSaveTab : public TFSaveTabBase {
    Q_OBJECT
public:
    explicit TFSaveTab(TFGraphiques &owner);

    // The options (setters update the controls once the form is shown).
    void SetOptions(const TTabSaveOptions &o, bool withLayout = true);
    TTabSaveOptions Options() const { return o_; }

    QCheckBox *CheckBoxX = nullptr, *CheckBoxRe = nullptr, *CheckBoxReT = nullptr,
              *CheckBoxReFx = nullptr, *CheckBoxReFy = nullptr;

protected:
    TTabSaveFormat &Format() override { return o_; }
    void StoreColumnBox(QCheckBox *box, bool on) override;
    void ApplyColumnRules() override;
    void ShowColumnOptions() override;
    void UpdateColumnBoxes() override;
    void AppendBlocks(QString &out, const std::vector<int> &checked, int maxLines,
                      QStringView lineEnd) override;

private:
    QPointer<TFGraphiques> window_;
    std::vector<bool> FunctionNatures; // true: parametric
    TTabSaveOptions o_;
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

class TFViewTab : public TFViewTabBase, public ITabViewer2D {
    Q_OBJECT
public:
    explicit TFViewTab(TFGraphiques &owner);
    ~TFViewTab() override;

    bool Minimised() const override { return isMinimized(); }
    void Restore() override { showNormal(); }
    void ShowViewer() override { TFViewTabBase::ShowViewer(); }
    bool ViewerVisible() const override { return isVisible(); }
    void DataRefresh() override { TFViewTabBase::DataRefresh(); }
    void SpeedButtonSaveTextClick() override;

    QAction *TBItemCopyX = nullptr, *TBItemCopyRe = nullptr, *TBItemCopyLine = nullptr,
            *TBItemCopyReT = nullptr, *TBItemCopyReFx = nullptr, *TBItemCopyReFy = nullptr,
            *TBItemCopyParamLine = nullptr;

protected:
    void ReadFunctions() override;
    void FillList(int i, QTreeWidget *list) override;
    void ShowCopyItems(int page) override;

private:
    QPointer<TFGraphiques> window_;
    std::vector<TTabFunction> functions_;
};

} // namespace jorvane
