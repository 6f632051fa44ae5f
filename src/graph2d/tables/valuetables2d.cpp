/*
 * Turns the sample caches of a 2D window into value tables, as text or as arrays for the
 * table-file and Excel writers. TabFunctionsOf pairs each function's text, nature and parameter
 * bounds with a pointer to its cache; these pointers lead into the window's plot state, so the
 * list is built again for each use and must not be kept across a redraw. Text is appended line by
 * line by AppendTabSaveBlock, while ExportSamplesOf copies the samples for the writers. Both skip
 * the positions where slotOf finds no value. InstallValueTables2D has to run first for the window
 * to reach the dialog, the viewer and the writers.
 */
#include "graph2d/tables/valuetables2d.h"
#include "graph2d/tables/valuetables2dcommon.h"
#include "graphwidgets/tables/windowtables.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

#include "common/maths/domainnodes.h"
#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "common/text/numberformat.h"
#include "controls/pictures/screenanimations.h"
#include "documents/tableexport.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/operatormemory.h"
#include "platform/programicon.h"
#include "settings/registrystore.h"
#include "values/evalstate.h"
#include "values/numbertext.h"
#include "platform/systemhelpers.h"

namespace jorvane {

namespace valuetables2d_detail {

// The value slot (from 0) of a position, or -1 when it holds none or the arrays do not reach.
int slotOf(const TSampleSet &m, size_t position)
{
    // The cache stores slots from 1, and anything below 1 means no value. With five entries in
    // Values and X, a stored 3 gives slot 2 and a stored 6 gives -1. The position itself is not
    // checked: callers keep it below ValueIndex.size().
    const int32_t k = m.ValueIndex[position];
    if (k < 1 || size_t(k) > m.Values.size() || size_t(k) > m.X.size())
        return -1;
    return k - 1;
}

TComplexData complexOf(double re, double im)
{
    TComplexData c;
    c.Real = re;
    c.Imaginary = im;
    return c;
}

QString descriptionLine(const TTabSaveOptions &o, bool param)
{
    // The names must stay in the order in which appendDataLine writes its columns, or the
    // description no longer fits the data.
    QStringList items;
    if (!param) {
        if (o.BTabSaveX)
            items << QStringLiteral("x");
        if (o.BtabSaveRe)
            items << QStringLiteral("Re(F(x)) ") << QStringLiteral("Im(F(x)) ");
    } else {
        if (o.BtabSaveReT)
            items << QStringLiteral("Re(t)") << QStringLiteral("Im(t) ");
        if (o.BtabSaveReFx)
            items << QStringLiteral("Re(Fx(t)) ");
        if (o.BtabSaveReFy)
            items << QStringLiteral("Re(Fy(t)) ");
    }
    return items.join(QStringLiteral(", "));
}

// One data line (without its end).
void appendDataLine(QString &out, const TTabSaveOptions &o, const TTabNumberWriter &w,
                    const TTabFunction &f, size_t position, int slot, int positions)
{
    // Samples must be set and the slot must come from slotOf, which has already checked it against
    // both Values and X; neither is tested again here.
    const TSampleSet &m = *f.Samples;
    const TComplexData value = m.Values[size_t(slot)];
    if (!f.Param) {
        if (o.BTabSaveX)
            w.real(out, m.X[size_t(slot)]);
        if (o.BtabSaveRe) {
            // The same value makes one complex column in this layout and two real columns
            // otherwise.
            if (o.BTabSaveJFormat) {
                w.complex(out, value);
            } else {
                w.real(out, value.Real);
                w.real(out, value.Imaginary);
            }
        }
        return;
    }
    // The parameter is not read from the cache but worked out from the position. The slot would
    // give a wrong t as soon as an earlier position has no value.
    const TComplexData t = TabParameterAt(f, int(position), positions);
    // XImag may be shorter than X; a missing imaginary part counts as 0.
    const double xImag = size_t(slot) < m.XImag.size() ? m.XImag[size_t(slot)] : 0.0;
    if (o.BtabSaveReT) {
        if (o.BTabSaveJFormat) {
            w.complex(out, t);
        } else {
            w.real(out, t.Real);
            w.real(out, t.Imaginary);
        }
    }
    // For a parametric curve X and XImag hold the two parts of Fx, and Values holds Fy.
    if (o.BtabSaveReFx)
        w.complex(out, complexOf(m.X[size_t(slot)], xImag));
    if (o.BtabSaveReFy)
        w.complex(out, value);
}

QString viewReal(double x) { return TabViewReal(x); }
QString viewComplex(TComplexData v) { return TabViewComplex(v); }

QString fitted(const QFont &font, const QString &text, const QString &tail, const QString &marker,
               int width)
{
    return TabFittedText(font, text, tail, marker, width);
}

bool writeTable(TFGraphiques &window, int index, bool excel)
{
    // An index outside the list is refused with false, before anything is copied or asked.
    if (index < 0 || index >= window.FunctionList().FunctionCount())
        return false;
    const TExportSamples2D samples = ExportSamplesOf(window, index);
    TExportRequest r;
    r.Index = index;
    r.ExpressionText = window.FunctionList().Functions[size_t(index)]->GetExpressionText();
    // The request only points to the local samples, so they must outlive the call to
    // SaveWindowTable.
    r.Samples = &samples;
    return SaveWindowTable(r, excel);
}

std::unique_ptr<IValueTablesOwner> tablesOwnerOf(TFGraphiques &window)
{
    return std::make_unique<TWindowTablesOwner<TFGraphiques>>(window, &writeTable);
}

} // namespace valuetables2d_detail

using namespace valuetables2d_detail;

// ---------------------------------------------------------------- tables

std::vector<TTabFunction> TabFunctionsOf(TFGraphiques &window)
{
    std::vector<TTabFunction> out;
    TGraphFunctionList &list = window.FunctionList();
    const std::vector<TSampleSet> &mem = window.Core.Plot.Mem;
    out.reserve(list.Functions.size());
    // An empty function slot still gives an entry, so that index i means the same function here
    // and in the window's list.
    for (size_t i = 0; i < list.Functions.size(); ++i) {
        TTabFunction f;
        if (CFcomposite *c = list.Functions[i].get()) {
            f.Text = c->GetExpressionText();
            f.Param = c->GetNature() == fnParam2D;
            f.TMin = c->TMin;
            f.TMax = c->TMax;
        }
        // The cache vector may be shorter than the function list; such a function gets no samples,
        // a case the readers test for. The address is valid only while Mem keeps its elements in
        // place.
        if (i < mem.size())
            f.Samples = &mem[i];
        out.push_back(f);
    }
    return out;
}

TComplexData TabParameterAt(const TTabFunction &f, int position, int positions)
{
    // The step the sampler used: the cache's positions span the domain from t0 to t1 (a
    // curve of fewer than two points still has two).
    const double steps = double(std::max(positions - 1, 1));
    // With five positions from t = 0 to t = 2 there are 4 steps, and position 3 gives 1.5. With
    // one position or none the step count is still 1, so it is never zero.
    const double p = double(position);
    return complexOf(DomainNode(f.TMin.Real, f.TMax.Real, steps, p),
                     DomainNode(f.TMin.Imaginary, f.TMax.Imaginary, steps, p));
}

int TabDataLineCount(const TTabFunction &f)
{
    if (!f.Samples)
        return 0;
    // Counts by the same test as AppendTabSaveBlock uses to write, so the number in the header
    // equals the number of data lines of an unlimited block.
    int n = 0;
    for (size_t p = 0; p < f.Samples->ValueIndex.size(); ++p)
        if (slotOf(*f.Samples, p) >= 0)
            ++n;
    return n;
}

void AppendTabSaveBlock(QString &out, const TTabSaveOptions &o, const TTabFunction &f,
                        int maxLines, QStringView lineEnd)
{
    // The header is written even without samples, then with a count of 0. Under a line limit it
    // still gives the full count, not the number of lines shown.
    AppendTabHeader(out, o, f.Text, TabDataLineCount(f), descriptionLine(o, f.Param), lineEnd);
    if (f.Samples) {
        const TTabNumberWriter w(o);
        const TSampleSet &m = *f.Samples;
        // All positions count here, those without a value too, because the parameter is spread
        // over the whole domain.
        const int positions = int(m.ValueIndex.size());
        TTabLineLimit limit(out, maxLines, lineEnd);
        for (size_t p = 0; p < m.ValueIndex.size(); ++p) {
            const int slot = slotOf(m, p);
            if (slot < 0)
                continue;
            // Asked only once the position is known to hold a value, so that gaps do not use up
            // the limit.
            if (!limit.Data())
                break;
            appendDataLine(out, o, w, f, p, slot, positions);
            limit.EndLine();
        }
    }
    // Ends every block, an empty one too, and so separates it from the next.
    out += lineEnd;
}

bool WriteTabSaveFile(const QString &fileName, const TTabSaveOptions &o,
                      const std::vector<TTabFunction> &functions)
{
    QString text;
    // A line takes about width + 1 characters per number, up to four numbers.
    qsizetype expected = 0;
    // An estimate for the reservation only: 100 lines at width 10 give 100 * 4 * 12 + 64 = 4864
    // characters. The clamp keeps an odd width setting from asking for a huge or negative size; a
    // low estimate merely costs a reallocation.
    for (const TTabFunction &f : functions)
        expected += qsizetype(TabDataLineCount(f)) * 4 * (std::clamp(o.TabSaveTaille, 1, 64) + 2) + 64;
    text.reserve(expected);
    for (const TTabFunction &f : functions)
        AppendTabSaveBlock(text, o, f, -1, u"\r\n");
    // Written whole through the save helper: a failure leaves the target as it was.
    return SaveBytesToFile(fileName, text.toUtf8());
}

TExportSamples2D ExportSamplesOf(TFGraphiques &window, int index)
{
    TExportSamples2D s;
    const std::vector<TTabFunction> functions = TabFunctionsOf(window);
    // An index outside the list gives an empty result instead of an error.
    if (index < 0 || size_t(index) >= functions.size())
        return s;
    const TTabFunction &f = functions[size_t(index)];
    CFcomposite *c = window.FunctionList().Functions[size_t(index)].get();
    // An empty function slot passes for a continuous function without histogram points.
    s.Nature = c ? c->GetNature() : fnContinuous;
    s.TMin = f.TMin;
    s.TMax = f.TMax;
    s.HistPointCount = c ? c->HistPointCount : 0;
    if (!f.Samples)
        return s;
    // One entry per sample position (the cache keeps two slots per column): the writers place
    // entry p of a parametric curve at t0 + p·(t1 − t0)/(NTStep − 1).
    const TSampleSet &m = *f.Samples;
    // The arrays go by position, not by slot. If ValueIndex is 1, 0, 2, then entry 2 takes slot 1,
    // entry 1 stays zero and Visible becomes 1, 0, 3.
    const size_t positions = m.ValueIndex.size();
    s.NTStep = int(positions);
    s.X.assign(positions, 0.0);
    s.Y.assign(positions, 0.0);
    s.V.assign(positions, TComplexData());
    s.Visible.assign(positions, 0);
    // Reads the optional arrays, which may be shorter than Values; what they lack becomes 0.
    const auto at = [](const std::vector<double> &v, size_t k) { return k < v.size() ? v[k] : 0.0; };
    // One filled error array is enough for all three to be made, so E1, E2 and E3 have the same
    // length or are all left as they were.
    const bool errors = !m.ErrStat.empty() || !m.ErrSystUp.empty() || !m.ErrSystDown.empty();
    if (errors) {
        s.E1.assign(positions, 0.0);
        s.E2.assign(positions, 0.0);
        s.E3.assign(positions, 0.0);
    }
    for (size_t p = 0; p < positions; ++p) {
        const int slot = slotOf(m, p);
        if (slot < 0)
            continue;
        const size_t k = size_t(slot);
        s.X[p] = m.X[k];
        s.Y[p] = at(m.XImag, k);
        s.V[p] = m.Values[k];
        if (errors) {
            s.E1[p] = at(m.ErrStat, k);
            s.E2[p] = at(m.ErrSystUp, k);
            s.E3[p] = at(m.ErrSystDown, k);
        }
        // Holds the position counted from 1, since 0 marks a position without a value.
        s.Visible[p] = int(p) + 1;
    }
    return s;
}

void InstallValueTables2D()
{
    SetTabExportFactory([](TFGraphiques &owner) -> std::unique_ptr<ITabExportDialog2D> {
        return std::make_unique<TTabExportDialog2D>(owner);
    });
    SetTabViewerFactory([](TFGraphiques &owner) -> std::unique_ptr<ITabViewer2D> {
        return std::make_unique<TFViewTab>(owner);
    });
    // These two entries are what the window's save submenus test: their items stay disabled until
    // this has run.
    functionTableWriters().TableFile = [](TFGraphiques &w, int i) { return writeTable(w, i, false); };
    functionTableWriters().Excel = [](TFGraphiques &w, int i) { return writeTable(w, i, true); };
}

void TFGraphiques::AfterRedraw(bool)
{
    // Only a viewer that exists and is visible reads the caches again, so a redraw costs nothing
    // more when no table is on screen.
    if (ViewTab && ViewTab->ViewerVisible())
        ViewTab->DataRefresh();
}

// ---------------------------------------------------------------- the export dialog

TFSaveTab::TFSaveTab(TFGraphiques &owner)
    : TFSaveTabBase(tablesOwnerOf(owner), &owner), window_(&owner)
{
    setObjectName(QStringLiteral("FSaveTab"));
    // The natures are taken once, when the dialog is made, and serve only to enable the column
    // boxes; the samples themselves are read later, in AppendBlocks.
    for (const TTabFunction &f : TabFunctionsOf(owner))
        FunctionNatures.push_back(f.Param);
    CheckBoxX = AddColumnBox("CheckBoxX", QStringLiteral("Abscisse x"));
    CheckBoxRe = AddColumnBox("CheckBoxRe", QStringLiteral("F(x)"));
    CheckBoxReT = AddColumnBox("CheckBoxReT", QStringLiteral("t"));
    CheckBoxReFx = AddColumnBox("CheckBoxReFx", QStringLiteral("Fx(t)"));
    CheckBoxReFy = AddColumnBox("CheckBoxReFy", QStringLiteral("Fy(t)"));
}

void TFSaveTab::SetOptions(const TTabSaveOptions &o, bool withLayout)
{
    takeOptions(o_, o, withLayout);
}

void TFSaveTab::ShowColumnOptions()
{
    for (auto [box, on] : {std::pair{CheckBoxX, o_.BTabSaveX}, std::pair{CheckBoxRe, o_.BtabSaveRe},
                           std::pair{CheckBoxReT, o_.BtabSaveReT}, std::pair{CheckBoxReFx, o_.BtabSaveReFx},
                           std::pair{CheckBoxReFy, o_.BtabSaveReFy}}) {
        // Signals are held back so that showing the stored options is not taken for a click by the
        // user.
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
}

void TFSaveTab::UpdateColumnBoxes()
{
    // Both can be true: with a cartesian and a parametric function checked, all five boxes are
    // enabled. With no function checked, all are disabled.
    bool cartesian = false, param = false;
    for (int i = 0; i < int(FunctionNatures.size()); ++i)
        if (Checked(i)) {
            param = param || FunctionNatures[size_t(i)];
            cartesian = cartesian || !FunctionNatures[size_t(i)];
        }
    for (auto [box, enabled, on] :
         {std::tuple{CheckBoxX, cartesian, o_.BTabSaveX}, std::tuple{CheckBoxRe, cartesian, o_.BtabSaveRe},
          std::tuple{CheckBoxReT, param, o_.BtabSaveReT}, std::tuple{CheckBoxReFx, param, o_.BtabSaveReFx},
          std::tuple{CheckBoxReFy, param, o_.BtabSaveReFy}}) {
        const QSignalBlocker block(box);
        box->setEnabled(enabled);
        // A disabled box is shown unticked while its option keeps its value in o_, so the tick
        // returns once a function of that kind is checked. The signal blocker keeps this display
        // change from being stored as a choice.
        box->setChecked(enabled && on);
    }
}

void TFSaveTab::StoreColumnBox(QCheckBox *box, bool on)
{
    // The box is recognised by its address; one that is not a column box changes nothing.
    if (box == CheckBoxX)
        o_.BTabSaveX = on;
    else if (box == CheckBoxRe)
        o_.BtabSaveRe = on;
    else if (box == CheckBoxReT)
        o_.BtabSaveReT = on;
    else if (box == CheckBoxReFx)
        o_.BtabSaveReFx = on;
    else if (box == CheckBoxReFy)
        o_.BtabSaveReFy = on;
}

// Works on the options alone, whichever kinds of function are checked. With F(x) off, both x and
// F(x) are switched on, even if x had been left out on purpose.
void TFSaveTab::ApplyColumnRules()
{
    // A cartesian function always writes F(x), a parametric one Fx(t) or Fy(t).
    if (!o_.BtabSaveRe)
        o_.BtabSaveRe = o_.BTabSaveX = true;
    // Fx(t) or Fy(t) alone is kept as chosen. Only when both are off do t and Fx(t) come back, and
    // Fy(t) stays off.
    if (!o_.BtabSaveReFx && !o_.BtabSaveReFy)
        o_.BtabSaveReT = o_.BtabSaveReFx = true;
}

void TFSaveTab::AppendBlocks(QString &out, const std::vector<int> &checked, int maxLines, QStringView lineEnd)
{
    // The caches are read again: the window may have redrawn since the dialog was made.
    const std::vector<TTabFunction> now = window_ ? TabFunctionsOf(*window_) : std::vector<TTabFunction>();
    // A negative limit means the full output, the only case long enough to be worth reserving for.
    if (maxLines < 0) {
        qsizetype expected = 0;
        for (int i : checked)
            if (size_t(i) < now.size())
                expected += qsizetype(TabDataLineCount(now[size_t(i)])) * 4
                                * (std::clamp(o_.TabSaveTaille, 1, 64) + 2) + 64;
        out.reserve(out.size() + expected);
    }
    // An index beyond the present list is skipped, as functions may have gone since the dialog was
    // made. The conversion to size_t makes a negative index very large, so it is skipped too.
    for (int i : checked)
        if (size_t(i) < now.size())
            AppendTabSaveBlock(out, o_, now[size_t(i)], maxLines, lineEnd);
}

void TTabExportDialog2D::Execute()
{
    TFSaveTab form(owner_);
    // The dialog works on a copy; the window's own options change only at the end, once ShowModal
    // has returned.
    TTabSaveOptions o = owner_.TabSave;
    if (fromViewer_)
        o.BTabSaveJFormat = false; // the viewer's export starts in the general layout
    form.SetOptions(o);
    form.SetTabSaveIndex(index_);
    form.ShowModal();
    // The options go back whatever the outcome (the layout only from the menu).
    TTabSaveOptions back = form.Options();
    // The layout was switched off above for this export only. Without this line, one export from
    // the viewer would also change the layout of later exports from the menu.
    if (fromViewer_)
        back.BTabSaveJFormat = owner_.TabSave.BTabSaveJFormat;
    // The window keeps its own Text, whatever the form's copy holds by now.
    back.Text = owner_.TabSave.Text;
    owner_.TabSave = back;
}

} // namespace jorvane
