/*
 * Turns tables of function values into text, for a file or a viewer, and runs the dialog that
 * exports them. Its handlers write each choice into the options returned by Format(), set the
 * controls again from those options and rebuild the preview. Preview and file both come from
 * AppendBlocks on the checked functions; they differ in the line limit and the line end passed to
 * it. Two flags guard the handlers: silent_ while code changes the controls, and Shown, which
 * FormShow sets once the list is filled.
 */
#include "graphwidgets/tables/valuetables.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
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

#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "common/text/numberformat.h"
#include "controls/pictures/screenanimations.h"
#include "documents/tableexport.h"
#include "documents/tablefiles.h"
#include "language/optable/operatormemory.h"
#include "platform/programicon.h"
#include "platform/richprint.h"
#include "platform/windowplacement.h"
#include "platform/systemhelpers.h"
#include "settings/registrystore.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

TTabSaveNameAsker &tabNameAsker()
{
    // A local static is made on first use, so an asker can be installed from another file's static
    // initialisation. While it is empty, AskTabSaveName opens the file dialog itself.
    static TTabSaveNameAsker asker;
    return asker;
}

// "Nom (*.ext)|*.ext" as the file dialog reads it.
QString tabQtFilter(const QString &filter)
{
    // "Fichier texte (*.txt)|*.txt" becomes "Fichier texte (*.txt)"; Qt reads the pattern from the
    // parentheses. A filter without a bar is passed on whole.
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    return bar >= 0 ? filter.left(bar) : filter;
}

// The viewer's fixed pattern.
const QString TabViewPattern = QStringLiteral("%-*.*e");

} // namespace

// ---------------------------------------------------------------- text of the tables

QString TabSavePattern(const TTabSaveFormat &o)
{
    // The tests run in a fixed order, so general wins over fixed and fixed over scientific if
    // several flags are on. With none on the result is empty, which the number writer takes as
    // "write no digits". The two stars of a pattern stand for the width and then the precision,
    // and the minus sign aligns to the left.
    if (o.BTabSaveGeneral)
        return QStringLiteral("%-*.*g");
    if (o.BTabSaveFixe)
        return QStringLiteral("%-*.*f");
    if (o.BTabSaveScientifique)
        return QStringLiteral("%-*.*e");
    return {};
}

// The pattern is chosen once here, so the options are not tested again for each number written. A
// writer made before a change of the number type keeps the old pattern.
TTabNumberWriter::TTabNumberWriter(const TTabSaveFormat &o)
    : Pattern(TabSavePattern(o)), Width(o.TabSaveTaille), Precision(o.TabSavePrecision),
      Unit(evalState().ComplexNumberString)
{
}

void TTabNumberWriter::real(QString &out, double x) const
{
    // Without a pattern the digits are left out but the space below is still added, so the
    // separator of each value stays in the line.
    if (!Pattern.isEmpty())
        out += FormatPattern(x, Pattern, Width, Precision);
    out += QLatin1Char(' ');
}

void TTabNumberWriter::complex(QString &out, TComplexData v) const
{
    if (!Pattern.isEmpty())
        out += VariantToFormattedText(v, Unit, Pattern, Width, Precision);
    out += QLatin1Char(' ');
}

void AppendTabHeader(QString &out, const TTabSaveFormat &o, const QString &text, int count,
                     const QString &description, QStringView lineEnd)
{
    // The Jorvane layout has no header lines, whatever the three header options say. In the
    // general layout the order is fixed: function text, number of lines, description.
    if (o.BTabSaveJFormat)
        return;
    if (o.BTabSaveName)
        (out += text) += lineEnd;
    if (o.BTabSaveNumber)
        (out += FormatInteger(count)) += lineEnd;
    if (o.BTabSaveDescription)
        (out += description) += lineEnd;
}

// To be asked before each data line; true means the line may be written. With max_ at 3 and
// nothing written yet, three calls return true, the fourth adds a line "..." and returns false,
// and later calls return false without adding a second one. A table of exactly three lines gets no
// "...", because the fourth call is what writes it. A negative max_ sets no limit.
bool TTabLineLimit::Data()
{
    if (stopped_)
        return false;
    if (max_ >= 0 && written_ == max_) {
        (out_ += QStringLiteral("...")) += end_;
        stopped_ = true;
        return false;
    }
    ++written_;
    return true;
}

void SetTabSaveNameAsker(TTabSaveNameAsker asker) { tabNameAsker() = std::move(asker); }

QString AskTabSaveName(const QString &title, const QString &filter, const QString &extension,
                       const QString &proposed, const QString &folder)
{
    // An installed asker replaces the dialog altogether and its answer is returned as it is. As
    // with the dialog, callers take an empty answer as a refusal.
    if (const TTabSaveNameAsker &asker = tabNameAsker())
        return asker(title, filter, extension, proposed, folder);
    // A full proposed path is kept only when no folder is given. Otherwise just its file name is
    // used, inside the folder DialogStartFolder returns: "/a/x.txt" with folder "/c" keeps
    // "x.txt", and a bare "Fonction.txt" takes this way even without a folder.
    QFileDialog dialog(DialogParent(nullptr), title,
                       folder.isEmpty() && !QFileInfo(proposed).isRelative()
                           ? proposed
                           : QDir(DialogStartFolder(folder)).filePath(QFileInfo(proposed).fileName()),
                       tabQtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt adds this suffix to a typed name that has none, so "essai" comes back as "essai.txt".
    dialog.setDefaultSuffix(extension);
    dialog.setSizeGripEnabled(true);
    if (ExecSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString TabSaveStartFolder()
{
    DirectoriesState &d = directories();
    // The folder of table exports is offered only as long as no file has been used. After that the
    // empty result lets AskTabSaveName start from the full path of the last export, if there is
    // one.
    if (!d.NoFileUsedYet())
        return {};
    const QString folder = d.folder(FileKind::SaveTabs);
    // A folder that no longer exists counts as none.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberTabExport(const QString &fileName)
{
    // The name kept here is the one ButtonEnregistrerClick proposes next time; the line below
    // records it for this kind of file.
    tableExportState().LastExportFileName = fileName;
    directories().lastUsedFile(FileKind::SaveTabs) = fileName;
}

bool WriteTabText(const QString &fileName, const QString &text)
{
    // The text is written as UTF-8. A failure is reported to the user right here, so a caller only
    // has to stop on false.
    if (SaveBytesToFile(fileName, text.toUtf8()))
        return true;
    dialogs().ShowMessage(CannotWriteFileText(fileName), QStringLiteral("Enregistrement impossible!"));
    return false;
}

// Width and precision are fixed for the viewer and do not follow the export options. By printf
// rules a positive number with a two-digit exponent takes 1 + 1 + 15 + 4 = 21 characters, exactly
// the width; a minus sign makes it 22, since a width is a minimum.
QString TabViewReal(double x) { return FormatPattern(x, TabViewPattern, 21, 15); }

QString TabViewComplex(TComplexData v)
{
    return VariantToFormattedText(v, evalState().ComplexNumberString, TabViewPattern, 21, 15);
}

QString TabFittedText(const QFont &font, const QString &text, const QString &tail, const QString &marker,
                      int width)
{
    const QFontMetrics fm(font);
    QString result;
    int w = 0;
    // The fitting measures each candidate text with the given font, so width is in pixels, not
    // characters. The measured width returned in w is not needed here.
    FitTextToWidth(text, tail, marker, width, [&fm](const QString &s) { return fm.horizontalAdvance(s); },
                   result, w);
    return result;
}

// ---------------------------------------------------------------- the export dialog

TFSaveTabBase::TFSaveTabBase(std::unique_ptr<IValueTablesOwner> owner, QWidget *parent)
    : TModalForm(parent), Graphiques(std::move(owner))
{
    setWindowTitle(QStringLiteral("Enregistrement de fonctions sous forme tabulée"));
    setWindowIcon(ProgramIcon());
    // The texts are read once, when the dialog is made. The position in texts_ is also the row in
    // the list and the number handed to AppendBlocks, so the three must stay in step.
    const int n = Graphiques->TablesFunctionCount();
    for (int i = 0; i < n; ++i)
        texts_.push_back(Graphiques->TablesFunctionText(i));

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

    // Qt sends clicked for a user's click but not for setChecked, so setting a box from code does
    // not come back into the handler.
    const auto check = [this](QWidget *parent, QLayout *l, const char *name, const QString &caption) {
        auto *b = new QCheckBox(caption, parent);
        b->setObjectName(QLatin1String(name));
        l->addWidget(b);
        connect(b, &QCheckBox::clicked, this, [this, b] { CheckBoxNameNumberClick(b); });
        return b;
    };
    auto *headBox = new QGroupBox(QStringLiteral("En-tête des données"), groupFormat);
    auto *headL = new QVBoxLayout(headBox);
    CheckBoxName = check(headBox, headL, "CheckBoxName", QStringLiteral("Texte de la fonction"));
    CheckBoxNumber = check(headBox, headL, "CheckBoxNumber", QStringLiteral("Nombre de lignes de données"));
    CheckBoxDescription = check(headBox, headL, "CheckBoxDescription", QStringLiteral("Descriptif des données"));
    formatLayout->addWidget(headBox, 0, 1);

    // The box starts empty; its column boxes are added through AddColumnBox.
    dataBox_ = new QGroupBox(QStringLiteral("Données à enregistrer"), groupFormat);
    dataLayout_ = new QVBoxLayout(dataBox_);
    formatLayout->addWidget(dataBox_, 1, 0);

    auto *numBox = new QGroupBox(QStringLiteral("Format numérique des données"), groupFormat);
    auto *numL = new QGridLayout(numBox);
    const auto radio = [numBox](const char *name, const QString &caption) {
        auto *r = new QRadioButton(caption, numBox);
        r->setObjectName(QLatin1String(name));
        // Without Qt's own exclusion a click on the button that is on switches it off.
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
    // The entries are only suggestions: another integer may be typed, and NoInsert keeps typed
    // text from becoming a new entry.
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
    // Must follow resize, because the limits are taken from the starting size: at least 560 high
    // and 350 wide.
    setMinimumHeight(height());
    setMinimumWidth(width() / 2);

    connect(ButtonEnregistrer, &QAction::triggered, this, [this] { ButtonEnregistrerClick(); });
    connect(cmdExit, &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
    for (QRadioButton *r : {RadioButtonGeneral, RadioButtonFixe, RadioButtonScientifique})
        connect(r, &QRadioButton::clicked, this, [this, r] { RadioButtonFormatClick(r); });
    for (QRadioButton *r : {RadioButtonJFormat, RadioButtonNotJFormat})
        connect(r, &QRadioButton::clicked, this, [this] { RadioButtonJFormatClick(); });
    // Unlike clicked, this signal is also sent when code changes the text. The connection is
    // therefore made after the lists are filled, and UpdateCheckAndRadio blocks the signals while
    // it sets a value.
    for (QComboBox *c : {ComboBoxTaille, ComboBoxPrecision})
        connect(c, &QComboBox::currentTextChanged, this, [this, c] { ComboBoxTaillePrecisionChange(c); });
    // The entries are fitted again to the list's width whenever it changes.
    CheckListBox1->installEventFilter(this);
    // The signal also comes when an entry's text changes, as on each fitting of the captions, so
    // silent_ must be set around changes made by code.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this] {
        if (!silent_)
            CheckListBox1ClickCheck();
    });
}

TFSaveTabBase::~TFSaveTabBase() = default;

QCheckBox *TFSaveTabBase::AddColumnBox(const char *name, const QString &caption)
{
    auto *b = new QCheckBox(caption, dataBox_);
    b->setObjectName(QLatin1String(name));
    dataLayout_->addWidget(b);
    // Column boxes share the handler of the header boxes, which passes a box it does not recognise
    // to StoreColumnBox.
    connect(b, &QCheckBox::clicked, this, [this, b] { CheckBoxNameNumberClick(b); });
    return b;
}

bool TFSaveTabBase::eventFilter(QObject *watched, QEvent *event)
{
    // Before the first show there is nothing to fit, as FormShow fills the list. The event is
    // passed on below so that the list still handles its own resizing.
    if (watched == CheckListBox1 && event->type() == QEvent::Resize && Shown)
        FunctionsListe();
    return TModalForm::eventFilter(watched, event);
}

void TFSaveTabBase::SetBTabSaveJFormat(bool v)
{
    // An unchanged value stops here, before the list and the preview are touched.
    if (Format().BTabSaveJFormat == v)
        return;
    Format().BTabSaveJFormat = v;
    // Going to the Jorvane layout reduces the checks to one function; going back does not restore
    // the others.
    if (Shown && v)
        LimitFunctionListeToOneFunction();
    optionsChanged();
}

void TFSaveTabBase::SetTabSaveIndex(int index)
{
    // May be set before the dialog is shown: the index is then just kept, and FormShow applies it
    // through InitialChecks. The value -1 names no single function.
    index_ = index;
    if (!Shown)
        return;
    InitialChecks();
    UpdateCheckBoxesState();
    MakeApercu();
}

void TFSaveTabBase::optionsChanged()
{
    if (!Shown)
        return;
    // The controls follow the options first, then the column boxes are updated, and the preview
    // comes last so that it is built from the final state.
    UpdateCheckAndRadio();
    UpdateCheckBoxesState();
    MakeApercu();
}

bool TFSaveTabBase::Checked(int i) const
{
    // Qt gives a null item for a row outside the list, which counts as unchecked.
    const QListWidgetItem *item = CheckListBox1->item(i);
    return item && item->checkState() == Qt::Checked;
}

// Changing a check sends itemChanged, so callers set silent_ around it to avoid a new preview for
// each row.
void TFSaveTabBase::SetChecked(int i, bool on)
{
    if (QListWidgetItem *item = CheckListBox1->item(i))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QString TFSaveTabBase::PreviewText() const { return Memo1->toPlainText(); }

void TFSaveTabBase::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    // A window receives a show event each time it is shown again; the user's checks and options
    // must survive that, so the set-up runs once.
    if (!Shown)
        FormShow();
}

void TFSaveTabBase::FormShow()
{
    if (Shown)
        return;
    // The order matters: the entries must exist before they can be checked, and Shown must be true
    // before MakeApercu, which does nothing without it.
    FunctionsListe();
    InitialChecks();
    Shown = true;
    UpdateCheckAndRadio();
    UpdateCheckBoxesState();
    MakeApercu();
}

void TFSaveTabBase::FunctionsListe()
{
    // Entries are made once, later calls only fit their texts again.
    silent_ = true;
    // The lower bound keeps a usable width when the list is very narrow: a list 60 wide gives 40,
    // not 10.
    const int width = std::max(CheckListBox1->width() - 50, 40);
    for (size_t i = 0; i < texts_.size(); ++i) {
        // The closing bracket is left out here and passed as the tail, so a shortened caption
        // still ends with "... ]". Numbers shown start at 1, rows at 0.
        const QString text = QStringLiteral("n°") + QString::number(i + 1) + QStringLiteral(" [ ") + texts_[i];
        const QString caption =
            TabFittedText(CheckListBox1->font(), text, QStringLiteral(" ]"), QStringLiteral("... ]"), width);
        QListWidgetItem *item = CheckListBox1->item(int(i));
        // An existing entry only gets a new text and so keeps its check. A new one is appended by
        // its constructor, which makes row i function i.
        if (!item) {
            item = new QListWidgetItem(caption, CheckListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        } else {
            item->setText(caption);
        }
    }
    silent_ = false;
    if (texts_.empty())
        ButtonEnregistrer->setEnabled(false);
}

void TFSaveTabBase::InitialChecks()
{
    // silent_ is a plain flag, not a counter: a method that sets it and then calls another one
    // that sets it gets it back false too early.
    silent_ = true;
    const int n = int(texts_.size());
    for (int i = 0; i < n; ++i) {
        bool on;
        // With three functions and index_ at -1, the Jorvane layout checks just the last (row 2)
        // and the general layout checks all three. With index_ at 1 both check row 1 alone.
        if (Format().BTabSaveJFormat)
            on = index_ == -1 ? i == n - 1 : i == index_;
        else
            on = index_ == -1 || i == index_;
        SetChecked(i, on);
    }
    silent_ = false;
    // The list's handler was silenced above, so the button has to be updated here; an index_
    // beyond the list leaves nothing checked and the button disabled.
    ButtonEnregistrer->setEnabled(!checkedIndices().empty());
}

void TFSaveTabBase::LimitFunctionListeToOneFunction()
{
    // Unchecks from the top until one is left, so the lowest checked row stays: of rows 0, 2 and
    // 4, row 4 remains. With one check or none nothing changes, and so the save button needs no
    // update.
    int checked = int(checkedIndices().size());
    silent_ = true;
    for (int i = 0; i < CheckListBox1->count() && checked > 1; ++i)
        if (Checked(i)) {
            SetChecked(i, false);
            --checked;
        }
    silent_ = false;
}

void TFSaveTabBase::UpdateCheckAndRadio()
{
    silent_ = true;
    const TTabSaveFormat &o = Format();
    const auto set = [](QAbstractButton *b, bool on) {
        // setChecked still sends toggled, which is blocked here for the time of the change.
        const QSignalBlocker block(b);
        b->setChecked(on);
    };
    set(RadioButtonJFormat, o.BTabSaveJFormat);
    set(RadioButtonNotJFormat, !o.BTabSaveJFormat);
    // In the Jorvane layout the header boxes are shown unchecked and disabled, but their options
    // are not cleared, so the earlier choices reappear with the general layout.
    for (auto [box, on] : {std::pair{CheckBoxName, o.BTabSaveName}, std::pair{CheckBoxNumber, o.BTabSaveNumber},
                           std::pair{CheckBoxDescription, o.BTabSaveDescription}}) {
        set(box, on && !o.BTabSaveJFormat);
        box->setEnabled(!o.BTabSaveJFormat);
    }
    for (auto [combo, value] : {std::pair{ComboBoxTaille, o.TabSaveTaille},
                                std::pair{ComboBoxPrecision, o.TabSavePrecision}}) {
        const QSignalBlocker block(combo);
        // A width of 21 is found at entry 19, as the list starts at 2. A value outside the list
        // gives -1, which selects no entry, and the edit text set below still shows it.
        const int at = combo->findText(QString::number(value));
        combo->setCurrentIndex(at);
        combo->setEditText(QString::number(value));
    }
    set(RadioButtonGeneral, o.BTabSaveGeneral);
    set(RadioButtonFixe, o.BTabSaveFixe);
    set(RadioButtonScientifique, o.BTabSaveScientifique);
    ShowColumnOptions();
    silent_ = false;
}

void TFSaveTabBase::UpdateCheckBoxesState()
{
    silent_ = true;
    UpdateColumnBoxes();
    silent_ = false;
}

void TFSaveTabBase::CheckBoxNameNumberClick(QCheckBox *box)
{
    if (silent_ || !Shown || !box)
        return;
    const bool on = box->isChecked();
    TTabSaveFormat &o = Format();
    // The option is stored first, the column rules are applied to the new state, and only then are
    // the controls set from it, so a rule that alters another option is visible at once.
    if (box == CheckBoxName)
        o.BTabSaveName = on;
    else if (box == CheckBoxNumber)
        o.BTabSaveNumber = on;
    else if (box == CheckBoxDescription)
        o.BTabSaveDescription = on;
    else
        StoreColumnBox(box, on);
    ApplyColumnRules();
    UpdateCheckAndRadio();
    UpdateCheckBoxesState();
    MakeApercu();
}

void TFSaveTabBase::RadioButtonFormatClick(QRadioButton *button)
{
    if (silent_ || !Shown || !button)
        return;
    TTabSaveFormat &o = Format();
    const bool on = button->isChecked();
    // The pointer names the option behind the clicked button, so one piece of code serves all
    // three types.
    bool *mine = button == RadioButtonGeneral ? &o.BTabSaveGeneral
                 : button == RadioButtonFixe  ? &o.BTabSaveFixe
                                              : &o.BTabSaveScientifique;
    *mine = on;
    // Switching a type on clears the other two. Switching the current one off leaves all three
    // false, and the numbers are then written without digits.
    if (on)
        for (bool *other : {&o.BTabSaveGeneral, &o.BTabSaveFixe, &o.BTabSaveScientifique})
            if (other != mine)
                *other = false;
    UpdateCheckAndRadio();
    MakeApercu();
}

void TFSaveTabBase::RadioButtonJFormatClick()
{
    if (silent_ || !Shown)
        return;
    SetBTabSaveJFormat(RadioButtonJFormat->isChecked());
    // The setter returns early when the layout has not changed, so the controls are set again here
    // in either case.
    UpdateCheckAndRadio();
}

void TFSaveTabBase::ComboBoxTaillePrecisionChange(QComboBox *box)
{
    if (silent_ || !Shown || !box)
        return;
    bool ok = false;
    // Clearing the field to type another number passes through an empty text, which does not
    // convert.
    const int value = box->currentText().trimmed().toInt(&ok);
    // A text that is no integer keeps the previous value.
    if (!ok)
        return;
    if (box == ComboBoxTaille)
        Format().TabSaveTaille = value;
    else
        Format().TabSavePrecision = value;
    // Only the preview is rebuilt. UpdateCheckAndRadio would write the number back into the field
    // during typing, turning "08" into "8" under the user's cursor.
    MakeApercu();
}

void TFSaveTabBase::CheckListBox1ClickCheck()
{
    if (!Shown)
        return;
    // A user may check several functions in the Jorvane layout as well; nothing is unchecked here,
    // and the question comes when saving.
    ButtonEnregistrer->setEnabled(!checkedIndices().empty());
    UpdateCheckBoxesState();
    MakeApercu();
}

std::vector<int> TFSaveTabBase::checkedIndices() const
{
    // Rows come out in list order, whatever the order in which they were checked.
    std::vector<int> out;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (Checked(i))
            out.push_back(i);
    return out;
}

void TFSaveTabBase::MakeApercu()
{
    if (!Shown)
        return;
    QString text;
    // The limit of 3 keeps the preview short however long the tables are.
    AppendBlocks(text, checkedIndices(), 3, u"\n");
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

QString TFSaveTabBase::FileText()
{
    QString text;
    // The limit -1 asks for the whole tables, and the line ends are "\r\n" on every platform.
    // Unlike the preview, the text keeps its final line end.
    AppendBlocks(text, checkedIndices(), -1, u"\r\n");
    return text;
}

bool TFSaveTabBase::SaveTab(const QString &fileName)
{
    // The text is built once, so what is tested for reading back is exactly what is written. False
    // means that the user declined or that the writing failed.
    const QString text = FileText();
    // A file that openfile_tab would not read back (the header lines of the general layout, more
    // bytes than a table text file holds) is written only once the user knows and still wants it.
    QString why;
    if (!TableTextReadsBack(text, &why)
        && dialogs().MessageDlgDSA(
               -1,
               QStringLiteral("Le fichier ne pourra pas être rechargé sous forme de tableau")
                   + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')'))
                   + QStringLiteral(".\n\r\rEtes-vous sûr de vouloir continuer?"),
               QStringLiteral("Attention!"), TMsgDlgType::mtWarning, mbYes | mbNo)
               != mrYes)
        return false;
    if (!WriteTabText(fileName, text))
        return false;
    // Reached only after a successful write, so a failed or declined export does not change the
    // name proposed next time.
    RememberTabExport(fileName);
    return true;
}

void TFSaveTabBase::ButtonEnregistrerClick()
{
    // The handler tests the state itself, so a direct call does nothing when no function can be
    // saved.
    if (!Shown || !ButtonEnregistrer->isEnabled())
        return;
    if (checkedIndices().size() > 1 && Format().BTabSaveJFormat) {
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
    // Without an earlier export the name is "Fonction.txt". "/d/essai.dat" is proposed as
    // "/d/essai.txt", while a last name without an extension is proposed unchanged.
    const QString proposed = last.isEmpty() ? QStringLiteral("Fonction.txt")
                                            : QFileInfo(last).suffix().isEmpty()
                                                ? last
                                                : ChangeFileExt(last, QStringLiteral(".txt"));
    const QString chosen = AskTabSaveName(QStringLiteral("Enregistrement de fonctions sous forme tabulée..."),
                                          QStringLiteral("Fichier texte (*.txt)|*.txt"), QStringLiteral("txt"),
                                          proposed, TabSaveStartFolder());
    if (chosen.isEmpty())
        return;
    // The animation plays only after a successful save, and only if the owner has a window to play
    // it on. The dialog stays open, so further exports can follow.
    if (SaveTab(chosen))
        if (QWidget *w = Graphiques->TablesWindow())
            StartSaveAnimation(w);
}

} // namespace jorvane
