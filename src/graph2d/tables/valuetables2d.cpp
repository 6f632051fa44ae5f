#include "graph2d/tables/valuetables2d.h"
#include "graph2d/tables/valuetables2dcommon.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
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

#include "common/dialogs.h"
#include "common/fileaccess.h"
#include "common/numberformat.h"
#include "controls/screenanimations.h"
#include "documents/tableexport.h"
#include "graph2d/window/eventhook2d.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/operatormemory.h"
#include "platform/programicon.h"
#include "settings/registrystore.h"
#include "values/evalstate.h"
#include "values/numbertext.h"
#include "platform/systemhelpers.h"

namespace jorvane {

namespace valuetables2d_detail {

TTabSaveNameAsker &nameAsker()
{
    static TTabSaveNameAsker asker;
    return asker;
}

// "Nom (*.ext)|*.ext" as the file dialog reads it.
QString qtFilter(const QString &filter)
{
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    return bar >= 0 ? filter.left(bar) : filter;
}

QString askName(const QString &title, const QString &filter, const QString &extension,
                const QString &proposed, const QString &folder)
{
    if (const TTabSaveNameAsker &asker = nameAsker())
        return asker(title, filter, extension, proposed, folder);
    QFileDialog dialog(QApplication::activeWindow(), title,
                       folder.isEmpty() && !QFileInfo(proposed).isRelative()
                           ? proposed
                           : QDir(DialogStartFolder(folder)).filePath(QFileInfo(proposed).fileName()),
                       qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

// The value slot (from 0) of a position, or -1 when it holds none or the arrays do not reach.
int slotOf(const TSampleSet &m, size_t position)
{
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

// Writes numbers with the options' pattern.
struct TNumberWriter {
    QString Pattern;
    int Width = 21, Precision = 15;
    QString Unit;
    void real(QString &out, double x) const
    {
        if (!Pattern.isEmpty())
            out += FormatPattern(x, Pattern, Width, Precision);
        out += QLatin1Char(' ');
    }
    void complex(QString &out, TComplexData v) const
    {
        if (!Pattern.isEmpty())
            out += VariantToFormattedText(v, Unit, Pattern, Width, Precision);
        out += QLatin1Char(' ');
    }
};

QString descriptionLine(const TTabSaveOptions &o, bool param)
{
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
void appendDataLine(QString &out, const TTabSaveOptions &o, const TNumberWriter &w,
                    const TTabFunction &f, size_t position, int slot, int positions)
{
    const TSampleSet &m = *f.Samples;
    const TComplexData value = m.Values[size_t(slot)];
    if (!f.Param) {
        if (o.BTabSaveX)
            w.real(out, m.X[size_t(slot)]);
        if (o.BtabSaveRe) {
            if (o.BTabSaveJFormat) {
                w.complex(out, value);
            } else {
                w.real(out, value.Real);
                w.real(out, value.Imaginary);
            }
        }
        return;
    }
    const TComplexData t = TabParameterAt(f, int(position), positions);
    const double xImag = size_t(slot) < m.XImag.size() ? m.XImag[size_t(slot)] : 0.0;
    if (o.BtabSaveReT) {
        if (o.BTabSaveJFormat) {
            w.complex(out, t);
        } else {
            w.real(out, t.Real);
            w.real(out, t.Imaginary);
        }
    }
    if (o.BtabSaveReFx)
        w.complex(out, complexOf(m.X[size_t(slot)], xImag));
    if (o.BtabSaveReFy)
        w.complex(out, value);
}

TNumberWriter writerOf(const TTabSaveOptions &o)
{
    TNumberWriter w;
    w.Pattern = TabSavePattern(o);
    w.Width = o.TabSaveTaille;
    w.Precision = o.TabSavePrecision;
    w.Unit = evalState().ComplexNumberString;
    return w;
}

// The viewer's fixed pattern.
const QString ViewPattern = QStringLiteral("%-*.*e");

QString viewReal(double x) { return FormatPattern(x, ViewPattern, 21, 15); }
QString viewComplex(TComplexData v)
{
    return VariantToFormattedText(v, evalState().ComplexNumberString, ViewPattern, 21, 15);
}

QString fitted(const QFont &font, const QString &text, const QString &tail, const QString &marker,
               int width)
{
    const QFontMetrics fm(font);
    QString result;
    int w = 0;
    FitTextToWidth(text, tail, marker, width, [&fm](const QString &s) { return fm.horizontalAdvance(s); },
                   result, w);
    return result;
}

void cannotWrite(const QString &fileName)
{
    dialogs().ShowMessage(CannotWriteFileText(fileName), QStringLiteral("Enregistrement impossible!"));
}

// The folder the export's save dialog starts in: the "SaveTabs" folder while no file of any
// kind was opened or saved in this run.
QString startFolder()
{
    DirectoriesState &d = directories();
    for (const QString &f : d.LastUsedFile)
        if (!f.isEmpty())
            return {};
    const QString folder = d.folder(FileKind::SaveTabs);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void rememberExport(const QString &fileName)
{
    tableExportState().LastExportFileName = fileName;
    directories().lastUsedFile(FileKind::SaveTabs) = fileName;
}

bool writeTable(TFGraphiques &window, int index, bool excel)
{
    if (index < 0 || index >= window.FunctionList().FunctionCount())
        return false;
    const TExportSamples2D samples = ExportSamplesOf(window, index);
    TExportRequest r;
    r.Index = index;
    r.ExpressionText = window.FunctionList().Functions[size_t(index)]->GetExpressionText();
    r.Samples = &samples;
    r.AskName = [](const QString &title, const QString &filter, const QString &extension,
                   const QString &proposed) {
        return askName(title, filter, extension, proposed, startFolder());
    };
    const bool done = excel ? SaveTableToExcel(r) : SaveTableToTableFile(r);
    if (done)
        directories().lastUsedFile(FileKind::SaveTabs) = tableExportState().LastExportFileName;
    return done;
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
    for (size_t i = 0; i < list.Functions.size(); ++i) {
        TTabFunction f;
        if (CFcomposite *c = list.Functions[i].get()) {
            f.Text = c->GetExpressionText();
            f.Param = c->GetNature() == fnParam2D;
            f.TMin = c->TMin;
            f.TMax = c->TMax;
        }
        if (i < mem.size())
            f.Samples = &mem[i];
        out.push_back(f);
    }
    return out;
}

QString TabSavePattern(const TTabSaveOptions &o)
{
    if (o.BTabSaveGeneral)
        return QStringLiteral("%-*.*g");
    if (o.BTabSaveFixe)
        return QStringLiteral("%-*.*f");
    if (o.BTabSaveScientifique)
        return QStringLiteral("%-*.*e");
    return {};
}

TComplexData TabParameterAt(const TTabFunction &f, int position, int positions)
{
    // The step the sampler used: the cache's positions span the domain from t0 to t1 (a
    // curve of fewer than two points still has two).
    const double steps = double(std::max(positions - 1, 1));
    const double p = double(position);
    return complexOf(f.TMin.Real + p * ((f.TMax.Real - f.TMin.Real) / steps),
                     f.TMin.Imaginary + p * ((f.TMax.Imaginary - f.TMin.Imaginary) / steps));
}

int TabDataLineCount(const TTabFunction &f)
{
    if (!f.Samples)
        return 0;
    int n = 0;
    for (size_t p = 0; p < f.Samples->ValueIndex.size(); ++p)
        if (slotOf(*f.Samples, p) >= 0)
            ++n;
    return n;
}

void AppendTabSaveBlock(QString &out, const TTabSaveOptions &o, const TTabFunction &f,
                        int maxLines, QStringView lineEnd)
{
    const int count = TabDataLineCount(f);
    if (!o.BTabSaveJFormat) {
        if (o.BTabSaveName)
            (out += f.Text) += lineEnd;
        if (o.BTabSaveNumber)
            (out += FormatInteger(count)) += lineEnd;
        if (o.BTabSaveDescription)
            (out += descriptionLine(o, f.Param)) += lineEnd;
    }
    if (f.Samples) {
        const TNumberWriter w = writerOf(o);
        const TSampleSet &m = *f.Samples;
        const int positions = int(m.ValueIndex.size());
        int written = 0;
        for (size_t p = 0; p < m.ValueIndex.size(); ++p) {
            const int slot = slotOf(m, p);
            if (slot < 0)
                continue;
            if (maxLines >= 0 && written == maxLines) {
                (out += QStringLiteral("...")) += lineEnd;
                break;
            }
            appendDataLine(out, o, w, f, p, slot, positions);
            out += lineEnd;
            ++written;
        }
    }
    out += lineEnd;
}

bool WriteTabSaveFile(const QString &fileName, const TTabSaveOptions &o,
                      const std::vector<TTabFunction> &functions)
{
    QString text;
    // A line takes about width + 1 characters per number, up to four numbers.
    qsizetype expected = 0;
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
    if (index < 0 || size_t(index) >= functions.size())
        return s;
    const TTabFunction &f = functions[size_t(index)];
    CFcomposite *c = window.FunctionList().Functions[size_t(index)].get();
    s.Nature = c ? c->GetNature() : fnContinuous;
    s.TMin = f.TMin;
    s.TMax = f.TMax;
    s.HistPointCount = c ? c->HistPointCount : 0;
    if (!f.Samples)
        return s;
    // One entry per sample position (the cache keeps two slots per column): the writers place
    // entry p of a parametric curve at t0 + p·(t1 − t0)/(NTStep − 1).
    const TSampleSet &m = *f.Samples;
    const size_t positions = m.ValueIndex.size();
    s.NTStep = int(positions);
    s.X.assign(positions, 0.0);
    s.Y.assign(positions, 0.0);
    s.V.assign(positions, TComplexData());
    s.Visible.assign(positions, 0);
    const auto at = [](const std::vector<double> &v, size_t k) { return k < v.size() ? v[k] : 0.0; };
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
        s.Visible[p] = int(p) + 1;
    }
    return s;
}

void SetTabSaveNameAsker(TTabSaveNameAsker asker) { nameAsker() = std::move(asker); }

void InstallValueTables2D()
{
    SetTabExportFactory([](TFGraphiques &owner) -> std::unique_ptr<ITabExportDialog2D> {
        return std::make_unique<TTabExportDialog2D>(owner);
    });
    SetTabViewerFactory([](TFGraphiques &owner) -> std::unique_ptr<ITabViewer2D> {
        return std::make_unique<TFViewTab>(owner);
    });
    functionTableWriters().TableFile = [](TFGraphiques &w, int i) { return writeTable(w, i, false); };
    functionTableWriters().Excel = [](TFGraphiques &w, int i) { return writeTable(w, i, true); };
}

void TFGraphiques::AfterRedraw(bool)
{
    if (ViewTab && ViewTab->ViewerVisible())
        ViewTab->DataRefresh();
}

// ---------------------------------------------------------------- the export dialog

TFSaveTab::TFSaveTab(TFGraphiques &owner) : TModalForm(&owner), Graphiques(&owner)
{
    setObjectName(QStringLiteral("FSaveTab"));
    setWindowTitle(QStringLiteral("Enregistrement de fonctions sous forme tabulée"));
    setWindowIcon(ProgramIcon());
    functions_ = TabFunctionsOf(owner);
    for (const TTabFunction &f : functions_)
        FunctionNatures.push_back(f.Param);

    auto *root = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("TBToolbar1"));
    ButtonEnregistrer = bar->addAction(QStringLiteral("Enregistrer"));
    ButtonEnregistrer->setObjectName(QStringLiteral("ButtonEnregistrer"));
    cmdExit = bar->addAction(QStringLiteral("Fermer"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setToolTip(QStringLiteral("Fermer cette fenêtre (Ctrl+F)"));
    cmdExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    root->addWidget(bar);

    auto *top = new QHBoxLayout;
    auto *groupList = new QGroupBox(QStringLiteral("Fonction(s) à enregistrer"), this);
    auto *listLayout = new QVBoxLayout(groupList);
    CheckListBox1 = new QListWidget(groupList);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    listLayout->addWidget(CheckListBox1);
    top->addWidget(groupList, 1);

    auto *groupFormat = new QGroupBox(QStringLiteral("Format du contenu du fichier de sortie"), this);
    auto *formatLayout = new QGridLayout(groupFormat);
    auto *layoutBox = new QGroupBox(QStringLiteral("Format"), groupFormat);
    auto *layoutL = new QVBoxLayout(layoutBox);
    RadioButtonJFormat = new QRadioButton(QStringLiteral("Jorvane"), layoutBox);
    RadioButtonJFormat->setObjectName(QStringLiteral("RadioButtonJFormat"));
    RadioButtonJFormat->setToolTip(QStringLiteral(
        "Format adapté à Jorvane (parties réelles et imaginaires, s'il y a lieu, sont accolées)"));
    RadioButtonNotJFormat = new QRadioButton(QStringLiteral("Général"), layoutBox);
    RadioButtonNotJFormat->setObjectName(QStringLiteral("RadioButtonNotJFormat"));
    layoutL->addWidget(RadioButtonJFormat);
    layoutL->addWidget(RadioButtonNotJFormat);
    formatLayout->addWidget(layoutBox, 0, 0);

    const auto check = [](QWidget *parent, QLayout *l, const char *name, const QString &caption) {
        auto *b = new QCheckBox(caption, parent);
        b->setObjectName(QLatin1String(name));
        l->addWidget(b);
        return b;
    };
    auto *headBox = new QGroupBox(QStringLiteral("En-tête des données"), groupFormat);
    auto *headL = new QVBoxLayout(headBox);
    CheckBoxName = check(headBox, headL, "CheckBoxName", QStringLiteral("Texte de la fonction"));
    CheckBoxNumber = check(headBox, headL, "CheckBoxNumber", QStringLiteral("Nombre de lignes de données"));
    CheckBoxDescription = check(headBox, headL, "CheckBoxDescription", QStringLiteral("Descriptif des données"));
    formatLayout->addWidget(headBox, 0, 1);

    auto *dataBox = new QGroupBox(QStringLiteral("Données à enregistrer"), groupFormat);
    auto *dataL = new QVBoxLayout(dataBox);
    CheckBoxX = check(dataBox, dataL, "CheckBoxX", QStringLiteral("Abscisse x"));
    CheckBoxRe = check(dataBox, dataL, "CheckBoxRe", QStringLiteral("F(x)"));
    CheckBoxReT = check(dataBox, dataL, "CheckBoxReT", QStringLiteral("t"));
    CheckBoxReFx = check(dataBox, dataL, "CheckBoxReFx", QStringLiteral("Fx(t)"));
    CheckBoxReFy = check(dataBox, dataL, "CheckBoxReFy", QStringLiteral("Fy(t)"));
    formatLayout->addWidget(dataBox, 1, 0);

    auto *numBox = new QGroupBox(QStringLiteral("Format numérique des données"), groupFormat);
    auto *numL = new QGridLayout(numBox);
    const auto radio = [numBox](const char *name, const QString &caption) {
        auto *r = new QRadioButton(caption, numBox);
        r->setObjectName(QLatin1String(name));
        r->setAutoExclusive(false); // the handler keeps one type on
        return r;
    };
    RadioButtonGeneral = radio("RadioButtonGeneral", QStringLiteral("Général"));
    RadioButtonFixe = radio("RadioButtonFixe", QStringLiteral("Fixe"));
    RadioButtonScientifique = radio("RadioButtonScientifique", QStringLiteral("Scientifique"));
    numL->addWidget(RadioButtonGeneral, 0, 0);
    numL->addWidget(RadioButtonFixe, 1, 0);
    numL->addWidget(RadioButtonScientifique, 2, 0);
    ComboBoxTaille = new QComboBox(numBox);
    ComboBoxTaille->setObjectName(QStringLiteral("ComboBoxTaille"));
    ComboBoxPrecision = new QComboBox(numBox);
    ComboBoxPrecision->setObjectName(QStringLiteral("ComboBoxPrecision"));
    for (QComboBox *c : {ComboBoxTaille, ComboBoxPrecision}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    for (int i = 2; i <= 40; ++i)
        ComboBoxTaille->addItem(QString::number(i));
    for (int i = 2; i <= 16; ++i)
        ComboBoxPrecision->addItem(QString::number(i));
    numL->addWidget(new QLabel(QStringLiteral("Largeur:"), numBox), 0, 1);
    numL->addWidget(ComboBoxTaille, 0, 2);
    numL->addWidget(new QLabel(QStringLiteral("Précision:"), numBox), 1, 1);
    numL->addWidget(ComboBoxPrecision, 1, 2);
    formatLayout->addWidget(numBox, 1, 1);
    top->addWidget(groupFormat, 2);
    root->addLayout(top);

    auto *previewBox = new QGroupBox(QStringLiteral("Aperçu du fichier"), this);
    auto *previewL = new QVBoxLayout(previewBox);
    Memo1 = new QPlainTextEdit(previewBox);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFont(QStringLiteral("Monospace")));
    previewL->addWidget(Memo1);
    root->addWidget(previewBox, 1);

    resize(700, 560);
    setMinimumHeight(height());
    setMinimumWidth(width() / 2);

    connect(ButtonEnregistrer, &QAction::triggered, this, [this] { ButtonEnregistrerClick(); });
    connect(cmdExit, &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
    for (QCheckBox *b : {CheckBoxName, CheckBoxNumber, CheckBoxDescription, CheckBoxX, CheckBoxRe,
                         CheckBoxReT, CheckBoxReFx, CheckBoxReFy})
        connect(b, &QCheckBox::clicked, this, [this, b] { CheckBoxNameNumberClick(b); });
    for (QRadioButton *r : {RadioButtonGeneral, RadioButtonFixe, RadioButtonScientifique})
        connect(r, &QRadioButton::clicked, this, [this, r] { RadioButtonFormatClick(r); });
    for (QRadioButton *r : {RadioButtonJFormat, RadioButtonNotJFormat})
        connect(r, &QRadioButton::clicked, this, [this] { RadioButtonJFormatClick(); });
    for (QComboBox *c : {ComboBoxTaille, ComboBoxPrecision})
        connect(c, &QComboBox::currentTextChanged, this, [this, c] { ComboBoxTaillePrecisionChange(c); });
    // The entries are fitted again to the list's width whenever it changes.
    new TEventHook(CheckListBox1, [this](QEvent *e) {
        if (e->type() == QEvent::Resize && Shown)
            FunctionsListe();
        return false;
    });
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this] {
        if (!silent_)
            CheckListBox1ClickCheck();
    });
}

void TFSaveTab::SetOptions(const TTabSaveOptions &o, bool withLayout)
{
    const bool layout = o_.BTabSaveJFormat;
    o_ = o;
    if (!withLayout)
        o_.BTabSaveJFormat = layout;
    optionsChanged();
}

void TFSaveTab::SetBTabSaveJFormat(bool v)
{
    if (o_.BTabSaveJFormat == v)
        return;
    o_.BTabSaveJFormat = v;
    if (Shown && v)
        LimitFunctionListeToOneFunction();
    optionsChanged();
}

void TFSaveTab::SetTabSaveIndex(int index)
{
    index_ = index;
    if (!Shown)
        return;
    InitialChecks();
    UpdateCheckBoxesState();
    MakeApercu();
}

void TFSaveTab::optionsChanged()
{
    if (!Shown)
        return;
    UpdateCheckAndRadio();
    UpdateCheckBoxesState();
    MakeApercu();
}

bool TFSaveTab::Checked(int i) const
{
    const QListWidgetItem *item = CheckListBox1->item(i);
    return item && item->checkState() == Qt::Checked;
}

void TFSaveTab::SetChecked(int i, bool on)
{
    if (QListWidgetItem *item = CheckListBox1->item(i))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QString TFSaveTab::PreviewText() const { return Memo1->toPlainText(); }

void TFSaveTab::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    if (!Shown)
        FormShow();
}

void TFSaveTab::resizeEvent(QResizeEvent *event) { TModalForm::resizeEvent(event); }

void TFSaveTab::FormShow()
{
    if (Shown)
        return;
    FunctionsListe();
    InitialChecks();
    Shown = true;
    UpdateCheckAndRadio();
    UpdateCheckBoxesState();
    MakeApercu();
}

void TFSaveTab::FunctionsListe()
{
    // Entries are made once, later calls only fit their texts again.
    silent_ = true;
    const int width = std::max(CheckListBox1->width() - 50, 40);
    for (size_t i = 0; i < functions_.size(); ++i) {
        const QString text = QStringLiteral("n°") + QString::number(i + 1) + QStringLiteral(" [ ")
                             + functions_[i].Text;
        const QString caption =
            fitted(CheckListBox1->font(), text, QStringLiteral(" ]"), QStringLiteral("... ]"), width);
        QListWidgetItem *item = CheckListBox1->item(int(i));
        if (!item) {
            item = new QListWidgetItem(caption, CheckListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        } else {
            item->setText(caption);
        }
    }
    silent_ = false;
    if (functions_.empty())
        ButtonEnregistrer->setEnabled(false);
}

void TFSaveTab::InitialChecks()
{
    silent_ = true;
    const int n = int(functions_.size());
    for (int i = 0; i < n; ++i) {
        bool on;
        if (o_.BTabSaveJFormat)
            on = index_ == -1 ? i == n - 1 : i == index_;
        else
            on = index_ == -1 || i == index_;
        SetChecked(i, on);
    }
    silent_ = false;
    bool any = false;
    for (int i = 0; i < n; ++i)
        any = any || Checked(i);
    ButtonEnregistrer->setEnabled(any);
}

void TFSaveTab::LimitFunctionListeToOneFunction()
{
    int checked = 0;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        checked += Checked(i) ? 1 : 0;
    silent_ = true;
    for (int i = 0; i < CheckListBox1->count() && checked > 1; ++i)
        if (Checked(i)) {
            SetChecked(i, false);
            --checked;
        }
    silent_ = false;
}

void TFSaveTab::UpdateCheckAndRadio()
{
    silent_ = true;
    const auto set = [](QAbstractButton *b, bool on) {
        const QSignalBlocker block(b);
        b->setChecked(on);
    };
    set(RadioButtonJFormat, o_.BTabSaveJFormat);
    set(RadioButtonNotJFormat, !o_.BTabSaveJFormat);
    for (auto [box, on] : {std::pair{CheckBoxName, o_.BTabSaveName}, std::pair{CheckBoxNumber, o_.BTabSaveNumber},
                           std::pair{CheckBoxDescription, o_.BTabSaveDescription}}) {
        set(box, on && !o_.BTabSaveJFormat);
        box->setEnabled(!o_.BTabSaveJFormat);
    }
    for (auto [combo, value] : {std::pair{ComboBoxTaille, o_.TabSaveTaille},
                                std::pair{ComboBoxPrecision, o_.TabSavePrecision}}) {
        const QSignalBlocker block(combo);
        const int at = combo->findText(QString::number(value));
        combo->setCurrentIndex(at);
        combo->setEditText(QString::number(value));
    }
    set(RadioButtonGeneral, o_.BTabSaveGeneral);
    set(RadioButtonFixe, o_.BTabSaveFixe);
    set(RadioButtonScientifique, o_.BTabSaveScientifique);
    set(CheckBoxX, o_.BTabSaveX);
    set(CheckBoxRe, o_.BtabSaveRe);
    set(CheckBoxReT, o_.BtabSaveReT);
    set(CheckBoxReFx, o_.BtabSaveReFx);
    set(CheckBoxReFy, o_.BtabSaveReFy);
    silent_ = false;
}

void TFSaveTab::UpdateCheckBoxesState()
{
    silent_ = true;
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
        box->setChecked(enabled && on);
    }
    silent_ = false;
}

void TFSaveTab::CheckBoxNameNumberClick(QCheckBox *box)
{
    if (silent_ || !Shown || !box)
        return;
    const bool on = box->isChecked();
    if (box == CheckBoxName)
        o_.BTabSaveName = on;
    else if (box == CheckBoxNumber)
        o_.BTabSaveNumber = on;
    else if (box == CheckBoxDescription)
        o_.BTabSaveDescription = on;
    else if (box == CheckBoxX)
        o_.BTabSaveX = on;
    else if (box == CheckBoxRe)
        o_.BtabSaveRe = on;
    else if (box == CheckBoxReT)
        o_.BtabSaveReT = on;
    else if (box == CheckBoxReFx)
        o_.BtabSaveReFx = on;
    else if (box == CheckBoxReFy)
        o_.BtabSaveReFy = on;
    // A cartesian function always writes F(x), a parametric one Fx(t) or Fy(t).
    if (!o_.BtabSaveRe)
        o_.BtabSaveRe = o_.BTabSaveX = true;
    if (!o_.BtabSaveReFx && !o_.BtabSaveReFy)
        o_.BtabSaveReT = o_.BtabSaveReFx = true;
    UpdateCheckAndRadio();
    UpdateCheckBoxesState();
    MakeApercu();
}

void TFSaveTab::RadioButtonFormatClick(QRadioButton *button)
{
    if (silent_ || !Shown || !button)
        return;
    const bool on = button->isChecked();
    bool *mine = button == RadioButtonGeneral ? &o_.BTabSaveGeneral
                 : button == RadioButtonFixe  ? &o_.BTabSaveFixe
                                              : &o_.BTabSaveScientifique;
    *mine = on;
    if (on)
        for (bool *other : {&o_.BTabSaveGeneral, &o_.BTabSaveFixe, &o_.BTabSaveScientifique})
            if (other != mine)
                *other = false;
    UpdateCheckAndRadio();
    MakeApercu();
}

void TFSaveTab::RadioButtonJFormatClick()
{
    if (silent_ || !Shown)
        return;
    SetBTabSaveJFormat(RadioButtonJFormat->isChecked());
    UpdateCheckAndRadio();
}

void TFSaveTab::ComboBoxTaillePrecisionChange(QComboBox *box)
{
    if (silent_ || !Shown || !box)
        return;
    bool ok = false;
    const int value = box->currentText().trimmed().toInt(&ok);
    // A text that is no integer keeps the previous value.
    if (!ok)
        return;
    if (box == ComboBoxTaille)
        o_.TabSaveTaille = value;
    else
        o_.TabSavePrecision = value;
    MakeApercu();
}

void TFSaveTab::CheckListBox1ClickCheck()
{
    if (!Shown)
        return;
    bool any = false;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        any = any || Checked(i);
    ButtonEnregistrer->setEnabled(any);
    UpdateCheckBoxesState();
    MakeApercu();
}

std::vector<TTabFunction> TFSaveTab::checkedFunctions() const
{
    std::vector<TTabFunction> out;
    // The caches are read again: the window may have redrawn since the dialog was made.
    std::vector<TTabFunction> now = Graphiques ? TabFunctionsOf(*Graphiques) : std::vector<TTabFunction>();
    for (int i = 0; i < CheckListBox1->count() && size_t(i) < now.size(); ++i)
        if (Checked(i))
            out.push_back(now[size_t(i)]);
    return out;
}

void TFSaveTab::MakeApercu()
{
    if (!Shown)
        return;
    QString text;
    for (const TTabFunction &f : checkedFunctions())
        AppendTabSaveBlock(text, o_, f, 3, u"\n");
    // The end of the last line, then that line itself when it is the empty one.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    Memo1->setPlainText(text);
    QTextCursor c = Memo1->textCursor();
    c.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(c);
    Memo1->verticalScrollBar()->setValue(0);
}

bool TFSaveTab::SaveTab(const QString &fileName)
{
    if (!WriteTabSaveFile(fileName, o_, checkedFunctions())) {
        cannotWrite(fileName);
        return false;
    }
    rememberExport(fileName);
    return true;
}

void TFSaveTab::ButtonEnregistrerClick()
{
    if (!Shown || !ButtonEnregistrer->isEnabled())
        return;
    int checked = 0;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        checked += Checked(i) ? 1 : 0;
    if (checked > 1 && o_.BTabSaveJFormat) {
        const int answer = dialogs().MessageDlgDSA(
            19,
            QStringLiteral(
                "Vous êtes sur le point d'enregistrer, sous forme tabulée, les données de plusieurs "
                "fonctions avec\n\r"
                "un format \"adapté\" à Jorvane. Si votre objectif est de pouvoir retracer les "
                "fonctions\n\r"
                "(via leur chargement sous forme de tableau) les données d'une seule et unique "
                "fonction doivent être\n\r"
                "enregistrées dans chaque fichier: vous devez désélectionner au préalable les "
                "autres fonctions.\n\r\r"
                "Etes-vous sûr de vouloir continuer?"),
            QStringLiteral("Attention!"), TMsgDlgType::mtWarning, mbYes | mbNo);
        if (answer != mrYes)
            return;
    }
    const QString last = tableExportState().LastExportFileName;
    const QString proposed = last.isEmpty() ? QStringLiteral("Fonction.txt")
                                            : QFileInfo(last).suffix().isEmpty()
                                                ? last
                                                : ChangeFileExt(last, QStringLiteral(".txt"));
    const QString chosen = askName(QStringLiteral("Enregistrement de fonctions sous forme tabulée..."),
                                   QStringLiteral("Fichier texte (*.txt)|*.txt"), QStringLiteral("txt"),
                                   proposed, startFolder());
    if (chosen.isEmpty())
        return;
    if (SaveTab(chosen) && Graphiques)
        StartSaveAnimation(Graphiques);
}

void TTabExportDialog2D::Execute()
{
    TFSaveTab form(owner_);
    TTabSaveOptions o = owner_.TabSave;
    if (fromViewer_)
        o.BTabSaveJFormat = false; // the viewer's export starts in the general layout
    form.SetOptions(o);
    form.SetTabSaveIndex(index_);
    form.ShowModal();
    // The options go back whatever the outcome (the layout only from the menu).
    TTabSaveOptions back = form.Options();
    if (fromViewer_)
        back.BTabSaveJFormat = owner_.TabSave.BTabSaveJFormat;
    back.Text = owner_.TabSave.Text;
    owner_.TabSave = back;
}

} // namespace jorvane
