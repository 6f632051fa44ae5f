/*
 * Builds and runs the dialog that edits the help-bubble options, one tab for each kind of bubble.
 * Its controls write straight into the live object returned by hintOptions(), which a table of
 * member pointers maps to each tab, so one set of handlers serves the four kinds. After a change,
 * a handler applies the options to the program, redraws the sample pictures and updates the save
 * and reset buttons. The options go to storage through the save button alone; closing neither
 * saves nor undoes. RunHintOptions keeps one dialog at a time.
 */
#include "catalogue/hintoptionswindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <new>
#include <utility>

#include "catalogue/infowindow.h"
#include "catalogue/keyboardinfowindow.h"
#include "common/program/dialogs.h"
#include "common/text/hinttext.h"
#include "common/text/numberformat.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/colors/mycolordialog.h"
#include "controls/entries/operatorpictures.h"
#include "controls/entries/oppopupdowncombolist.h"
#include "language/optable/combolist.h"
#include "language/optable/operatortable.h"
#include "platform/qtcolor.h"
#include "platform/settingsstore.h"
#include "platform/windowplacement.h"

namespace jorvane {

namespace {

// Smallest size of the dialog's inside, taken side by side with the layout's wish: a wished 460 x
// 180 becomes 460 x 191.
constexpr int ClientWidth = 447;
constexpr int ClientHeight = 191;
// A preview larger than this (a huge text size) is cut: the picture stays a picture.
constexpr int PreviewMaxSide = 1500;

// What each tab edits, by its part of the control and option names.
struct TKindFields {
    const char *Name;       // HINT, OPHINT, OPARGHINT, OPLISTHINT
    const char *Sheet;      // the tab's object name
    // Read with fromUtf8 because of its accents; Name and Sheet are plain ASCII and are read as
    // Latin-1.
    const char *Caption;    // the tab's caption
    // From here on, pointers to members rather than values: h.*f.Active reads or writes that
    // option in whichever HintOptions is given, the live one or a default one.
    bool HintOptions::*Active;
    int HintOptions::*ColBkg;
    int HintOptions::*ColTxt;
    int HintOptions::*ColSelected; // nullptr but for the completion list
    int HintOptions::*Size;
    bool HintOptions::*Blending;
};

// The rows are indexed by THintKind, so their order must follow that of the enumeration. BuildTab
// makes the third colour button for hkCompletion only, which must therefore be the row with a
// ColSelected member.
const std::array<TKindFields, HintKindCount> &kindFields()
{
    static const std::array<TKindFields, HintKindCount> fields{{
        {"HINT", "TabSheetGeneralHint", "Générales", &HintOptions::BHINT, &HintOptions::HINT_COLBKG,
         &HintOptions::HINT_COLTXT, nullptr, &HintOptions::HINT_SIZETXT, &HintOptions::HINT_BLENDING},
        {"OPHINT", "TabSheetOPHINT", "Operateurs", &HintOptions::BOPHINT, &HintOptions::OPHINT_COLBKG,
         &HintOptions::OPHINT_COLTXT, nullptr, &HintOptions::OPHINT_SIZETXT, &HintOptions::OPHINT_BLENDING},
        {"OPARGHINT", "TabSheetArgOpHint", "Arguments des opérateurs", &HintOptions::BOPARGHINT,
         &HintOptions::OPARGHINT_COLBKG, &HintOptions::OPARGHINT_COLTXT, nullptr,
         &HintOptions::OPARGHINT_SIZETXT, &HintOptions::OPARGHINT_BLENDING},
        {"OPLISTHINT", "TabSheetListOpHint", "Achèvement de syntaxe", &HintOptions::BOPLISTHINT,
         &HintOptions::OPLISTHINT_COLBKG, &HintOptions::OPLISTHINT_COLTXT,
         &HintOptions::OPLISTHINT_COLSELECTED, &HintOptions::OPLISTHINT_SIZETXT,
         &HintOptions::OPLISTHINT_BLENDING},
    }};
    return fields;
}

// Joins the parts of an object name: "Edit", "HINT" and "_SIZETXT" give "EditHINT_SIZETXT".
// ColorOptionOf rebuilds colour button names the same way to find their option, so both uses must
// keep the same parts.
QString name(const char *prefix, const char *kind, const char *suffix = "")
{
    return QString::fromLatin1(prefix) + QString::fromLatin1(kind) + QString::fromLatin1(suffix);
}

// The picture of a widget as it paints itself, cut to a sane size.
QImage renderWidget(QWidget &w, const QColor &background)
{
    // The lower bound keeps the image from being null, which a painter could not draw on; the
    // upper one cuts without scaling: 2000 x 300 becomes 1500 x 300.
    const QSize size(std::clamp(w.width(), 1, PreviewMaxSide), std::clamp(w.height(), 1, PreviewMaxSide));
    QImage image(size, QImage::Format_RGB32);
    // DrawChildren alone leaves out the widget's own window background, so the colour behind the
    // content has to come from this fill.
    image.fill(background);
    QPainter painter(&image);
    w.render(&painter, QPoint(), QRegion(QRect(QPoint(), size)), QWidget::DrawChildren);
    return image;
}

// A preview: its picture, made smaller to fit when it is larger than the frame.
class TPreviewImage : public QWidget {
public:
    explicit TPreviewImage(QWidget *parent) : QWidget(parent) {}
    void SetImage(const QImage &image)
    {
        image_ = image;
        // The size hint depends on the picture, so the layout must be told that it may have
        // changed.
        updateGeometry();
        update();
    }
    // Room for the picture as the dialog opens, within reason.
    QSize sizeHint() const override
    {
        // The upper limit applies first, then the lower: a 400 x 40 picture asks for 320 x 60.
        // With no picture yet the hint is 160 x 60.
        return image_.size().boundedTo(QSize(320, 110)).expandedTo(QSize(160, 60));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (image_.isNull())
            return;
        QPainter painter(this);
        // Only shrinks, never enlarges. A 600 x 200 picture in a 300 x 150 frame becomes 300 x 100
        // and is centred with 25 pixels above it.
        QSize size = image_.size();
        if (size.width() > width() || size.height() > height())
            size.scale(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
};

// The dialog now running, or nullptr. Returned by reference so that RunHintOptions can set and
// clear it.
TFHintOptions *&currentHintOptions()
{
    static TFHintOptions *form = nullptr;
    return form;
}

} // namespace

// ---------------------------------------------------------------- the form

TFHintOptions::TFHintOptions(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FHintOptions"));
    setWindowTitle(QStringLiteral("Options des bulles d'aide"));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Every tab caption shows: the dialog widens when the fonts need it.
    PageControl->setUsesScrollButtons(false);
    PageControl->setElideMode(Qt::ElideNone);
    for (int k = 0; k < HintKindCount; ++k)
        BuildTab(THintKind(k));

    tousparametresdefaut = new QPushButton(QStringLiteral("Toutes les options actuelles par défaut ?"), this);
    tousparametresdefaut->setObjectName(QStringLiteral("tousparametresdefaut"));
    reinitialisertous = new QPushButton(QStringLiteral("Réinitialiser toutes les options ?"), this);
    reinitialisertous->setObjectName(QStringLiteral("reinitialisertous"));
    cmdExit = new QPushButton(QStringLiteral("Fermer"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton *b : {tousparametresdefaut, reinitialisertous})
        b->setFlat(true);
    // In a Qt dialog, Enter presses an auto-default button. EditOnKeyPress lets Enter through, so
    // without this, Enter in a size field could trigger one of these.
    for (QPushButton *b : {tousparametresdefaut, reinitialisertous, cmdExit})
        b->setAutoDefault(false);
    // Stays off until something changes here: the constructor calls IsToBeReInitialized but not
    // CanSaveDefault, so options that already differ from the defaults do not enable it on
    // opening.
    tousparametresdefaut->setEnabled(false);
    connect(tousparametresdefaut, &QPushButton::clicked, this, [this] { tousparametresdefautClick(); });
    connect(reinitialisertous, &QPushButton::clicked, this, [this] { reinitialisertousClick(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExitClick(); });
    auto *closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(closeKey, &QShortcut::activated, this, [this] { cmdExitClick(); });

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(tousparametresdefaut);
    buttons->addWidget(reinitialisertous);
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(4, 4, 4, 4);
    form->setSpacing(3);
    form->addWidget(PageControl, 1);
    form->addLayout(buttons);

    // One menu serves every colour button. The button it was opened from is its CurrentColorItem,
    // which the two click handlers use to find the option to change.
    TBSubmenuItem1 = new TColorPaletteMenu(this);
    TBSubmenuItem1->OnSwatchClick = [this](TColor c) { TToolBarSubColorItemClick(c); };
    TBSubmenuItem1->OnOtherColors = [this] { TBItemAutresCouleursClick(); };
    for (TKindControls &k : Kinds)
        for (TColorMenuButton *b : {k.ColBkg, k.ColTxt, k.ColSelected})
            if (b) {
                // ColSelected is null except on the completion tab, hence the test before
                // attaching.
                TBSubmenuItem1->Attach(b);
                b->OnPopup = [this, b] { TBSubmenuItemCOLXXXPopup(b); };
            }
    // The callback holds this form's address, so it must not outlive the form; the destructor
    // withdraws it.
    RegisterColorToolbars(TColorToolbarOwner::HintOptions, [this] { MakeTToolBarColors(); });

    // FormCreate
    AllInit();
    IsToBeReInitialized();
    PageControl->setCurrentIndex(hkGeneral);

    // 447 x 191 with the program's usual fonts; larger when the fonts of the desktop need it.
    setFixedSize(sizeHint().expandedTo(QSize(ClientWidth, ClientHeight)));
    // Centred on the screen, its frame once the window system has drawn it.
    PlaceOver(*this, nullptr);
}

// Withdraws the callback registered by the constructor; otherwise a later rebuild of the colour
// menus would call into a destroyed form.
TFHintOptions::~TFHintOptions()
{
    UnregisterColorToolbars(TColorToolbarOwner::HintOptions);
}

// Builds the page of one kind and fills its entry in Kinds. PageControl must already exist, and
// the pages must be added in THintKind order, because the constructor selects a page by its kind.
// The controls get their values later, in AllInit.
void TFHintOptions::BuildTab(THintKind kind)
{
    const TKindFields &f = kindFields()[std::size_t(kind)];
    TKindControls &c = Kinds[std::size_t(kind)];
    c.TabSheet = new QWidget;
    c.TabSheet->setObjectName(QString::fromLatin1(f.Sheet));
    PageControl->addTab(c.TabSheet, QString::fromUtf8(f.Caption));

    c.CheckBox = new QCheckBox(QStringLiteral("Actives"), c.TabSheet);
    c.CheckBox->setObjectName(name("CheckBox", f.Name));
    c.Parameters = new QGroupBox(QStringLiteral("Paramètres"), c.TabSheet);
    c.Parameters->setObjectName(name("GroupBoxParameters", f.Name));
    auto *grid = new QGridLayout(c.Parameters);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    int row = 0;
    // Creates the button through the reference, so c.ColBkg and its fellows are set here, and
    // moves to the next row. The size field thus lands on row 2 of the grid, or on row 3 for the
    // completion tab with its third colour.
    auto addColour = [&](TColorMenuButton *&button, const char *suffix, const QString &caption) {
        button = new TColorMenuButton(name("TBSubmenuItem", f.Name, suffix), c.Parameters);
        button->setFixedHeight(18);
        grid->addWidget(new QLabel(caption, c.Parameters), row, 0);
        grid->addWidget(button, row, 1, 1, 2, Qt::AlignLeft);
        ++row;
    };
    addColour(c.ColBkg, "_COLBKG", QStringLiteral("Couleur du fond"));
    addColour(c.ColTxt, "_COLTXT", QStringLiteral("Couleur du texte "));
    if (kind == hkCompletion)
        addColour(c.ColSelected, "_COLSELECTED", QStringLiteral("Sélectionné"));
    c.Edit = new QLineEdit(c.Parameters);
    c.Edit->setObjectName(name("Edit", f.Name, "_SIZETXT"));
    c.Edit->setFixedSize(40, 18);
    // Sends the field's key presses through eventFilter, which drops the characters a size cannot
    // hold.
    c.Edit->installEventFilter(this);
    // The range starts at 1; EditOnChange limits typed values to the same upper bound through Max.
    c.UpDown = new TUpDown(c.Edit, 1, MaxOptionFontSize, c.Parameters);
    c.UpDown->setObjectName(name("UpDown", f.Name, "_SIZETXT"));
    c.UpDown->setFixedHeight(c.Edit->height());
    grid->addWidget(new QLabel(QStringLiteral("Taille du texte "), c.Parameters), row, 0);
    auto *sizeBox = new QHBoxLayout;
    sizeBox->setSpacing(0);
    sizeBox->addWidget(c.Edit);
    sizeBox->addWidget(c.UpDown);
    sizeBox->addStretch();
    grid->addLayout(sizeBox, row, 1, 1, 2);
    ++row;
    c.Blending = new QCheckBox(QStringLiteral("Apparition douce"), c.Parameters);
    c.Blending->setObjectName(name("CheckBox", f.Name, "_BLENDING"));
    grid->addWidget(c.Blending, row, 0, 1, 3);

    c.Preview = new QGroupBox(QStringLiteral("Aperçu"), c.TabSheet);
    c.Preview->setObjectName(name("GroupBoxPreview", f.Name));
    c.Image = new TPreviewImage(c.Preview);
    c.Image->setObjectName(name("Image", f.Name));
    auto *previewLayout = new QVBoxLayout(c.Preview);
    previewLayout->setContentsMargins(4, 2, 4, 4);
    previewLayout->addWidget(c.Image);

    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(c.CheckBox);
    left->addWidget(c.Parameters);
    left->addStretch();
    auto *page = new QHBoxLayout(c.TabSheet);
    page->setContentsMargins(4, 2, 4, 2);
    page->setSpacing(4);
    page->addLayout(left);
    page->addWidget(c.Preview, 1);

    // Connected to clicked, which setChecked does not emit: ShowKindState can set the boxes
    // without coming back to CheckBoxClick. The size field's textChanged does fire on setText, and
    // EditOnChange has to cope with that.
    connect(c.CheckBox, &QCheckBox::clicked, this, [this, box = c.CheckBox] { CheckBoxClick(box); });
    connect(c.Blending, &QCheckBox::clicked, this, [this, box = c.Blending] { CheckBoxClick(box); });
    connect(c.Edit, &QLineEdit::textChanged, this, [this, edit = c.Edit] { EditOnChange(edit); });
}

// Finds the tab a control belongs to by comparing pointers. A control that belongs to none gives
// hkGeneral, so the result alone does not prove a match; CheckBoxClick compares the box again for
// that reason.
THintKind TFHintOptions::KindOf(const QObject *control) const
{
    for (int k = 0; k < HintKindCount; ++k) {
        const TKindControls &c = Kinds[std::size_t(k)];
        if (control == c.CheckBox || control == c.Blending || control == c.Edit || control == c.UpDown ||
            control == c.ColBkg || control == c.ColTxt || (c.ColSelected && control == c.ColSelected))
            return THintKind(k);
    }
    return hkGeneral;
}

// Turns a colour button's object name into the address of its option inside the live options, so
// writing through the result changes the option at once. "TBSubmenuItemOPHINT_COLTXT" gives
// OPHINT_COLTXT. An unknown name gives nullptr, and kinds without a selection colour are skipped.
int *TFHintOptions::ColorOptionOf(const QString &buttonName)
{
    HintOptions &h = hintOptions();
    for (const TKindFields &f : kindFields())
        for (auto [member, suffix] : {std::pair{f.ColBkg, "_COLBKG"}, std::pair{f.ColTxt, "_COLTXT"},
                                      std::pair{f.ColSelected, "_COLSELECTED"}})
            if (member && buttonName == name("TBSubmenuItem", f.Name, suffix))
                return &(h.*member);
    return nullptr;
}

// Copies the two switches of a kind from the options to its page. An inactive kind has its
// settings disabled and its picture hidden, while its "Actives" box stays enabled so that it can
// be switched on again.
void TFHintOptions::ShowKindState(THintKind kind)
{
    const TKindFields &f = kindFields()[std::size_t(kind)];
    const TKindControls &c = Kinds[std::size_t(kind)];
    const HintOptions &h = hintOptions();
    const bool active = h.*f.Active;
    const bool soft = h.*f.Blending;
    c.CheckBox->setChecked(active);
    c.CheckBox->setText(active ? QStringLiteral("Actives") : QStringLiteral("Inactives"));
    c.Blending->setChecked(soft);
    c.Blending->setText(soft ? QStringLiteral("Apparition douce") : QStringLiteral("Apparition prompte"));
    for (QWidget *w : std::initializer_list<QWidget *>{c.ColBkg, c.ColTxt, c.ColSelected, c.Edit, c.UpDown,
                                                        c.Blending})
        if (w)
            w->setEnabled(active);
    c.Image->setVisible(active);
}

// Hands each button the current value of its option, so that button and menu agree with the
// options.
void TFHintOptions::PrepareColorButtons()
{
    for (TKindControls &k : Kinds)
        for (TColorMenuButton *b : {k.ColBkg, k.ColTxt, k.ColSelected})
            if (b)
                if (const int *option = ColorOptionOf(b->objectName()))
                    TBSubmenuItem1->TBToolBarColorsBeforePopup(b, *option);
}

// Also called through the registration whenever the colour menus are rebuilt. The buttons are
// prepared again after the rebuild, from the values the options then have.
void TFHintOptions::MakeTToolBarColors()
{
    TBSubmenuItem1->MakeTToolBarColors();
    PrepareColorButtons();
}

// Brings every control into line with the options, at start-up and after a reset. The option
// colours join the shared palette before the menu is rebuilt, so that the rebuild can take them
// in. The constructor fixes the window size only after this call, because the size hints of the
// previews depend on the pictures drawn at the end.
void TFHintOptions::AllInit()
{
    HintOptions &h = hintOptions();
    TColorsContainer &palette = ColorsContainer();
    for (const TKindFields &f : kindFields())
        for (int HintOptions::*member : {f.ColBkg, f.ColTxt, f.ColSelected})
            if (member)
                palette.AddColor(h.*member);
    MakeTToolBarColors();
    for (int k = 0; k < HintKindCount; ++k) {
        const TKindFields &f = kindFields()[std::size_t(k)];
        TKindControls &c = Kinds[std::size_t(k)];
        const int size = h.*f.Size;
        c.UpDown->SetPosition(size, false);
        // Fires textChanged. EditOnChange ignores it on a page that is not visible, and on the
        // visible one finds the size already equal to the option.
        c.Edit->setText(FormatInteger(size));
        ShowKindState(THintKind(k));
    }
    ColorDialog = std::make_unique<TMyColorDialog>();
    DrawImageHint();
}

void TFHintOptions::TBSubmenuItemCOLXXXPopup(TColorMenuButton *button)
{
    if (const int *option = button ? ColorOptionOf(button->objectName()) : nullptr)
        TBSubmenuItem1->TBToolBarColorsBeforePopup(button, *option);
}

// A swatch was clicked: the colour goes to the button the menu was opened from, then to its
// option. The option is written before UpdateHint, since the previews read it from there. Without
// a current button nothing happens.
void TFHintOptions::TToolBarSubColorItemClick(TColor color)
{
    TColorMenuButton *button = TBSubmenuItem1->CurrentColorItem();
    if (!button)
        return;
    TBSubmenuItem1->TBToolBarColorsBeforePopup(button, color);
    if (int *option = ColorOptionOf(button->objectName()))
        *option = color;
    UpdateHint();
    CanSaveDefault();
    IsToBeReInitialized();
}

void TFHintOptions::TBItemAutresCouleursClick()
{
    TColorMenuButton *button = TBSubmenuItem1->CurrentColorItem();
    int *option = button ? ColorOptionOf(button->objectName()) : nullptr;
    if (!option)
        return;
    if (!ColorDialog)
        ColorDialog = std::make_unique<TMyColorDialog>();
    // The colour dialog starts on the option's present colour, and its Color is read back into the
    // option once it returns.
    ColorDialog->Color = *option;
    ColorDialog->execute();
    *option = ColorDialog->Color;
    CanSaveDefault();
    IsToBeReInitialized();
    UpdateHint();
    // The colour enters the palette before the menus are rebuilt, so that the rebuilt menus can
    // offer it.
    ColorsContainer().AddColor(*option);
    // Every window with colour menus rebuilds them, this one (registered) among them.
    UpdateAllToolBarColors();
}

// Writes the switch that was clicked, then refreshes the page, the previews and the two buttons.
// ShowKindState comes after the write because it reads the option.
void TFHintOptions::CheckBoxClick(QCheckBox *box)
{
    const THintKind kind = KindOf(box);
    const TKindFields &f = kindFields()[std::size_t(kind)];
    const TKindControls &c = Kinds[std::size_t(kind)];
    HintOptions &h = hintOptions();
    if (box == c.CheckBox)
        h.*f.Active = box->isChecked();
    else if (box == c.Blending)
        h.*f.Blending = box->isChecked();
    else
        return;
    ShowKindState(kind);
    UpdateHint();
    CanSaveDefault();
    IsToBeReInitialized();
}

void TFHintOptions::EditOnChange(QLineEdit *edit)
{
    // Text set by the program on a page that is not visible, as AllInit does for every kind, is
    // not an edit by the user.
    if (!edit || !edit->isVisible())
        return;
    const THintKind kind = KindOf(edit);
    const TKindFields &f = kindFields()[std::size_t(kind)];
    TKindControls &c = Kinds[std::size_t(kind)];
    // A reference into the live options: assigning to it below changes the option itself.
    int &size = hintOptions().*f.Size;
    const QString text = edit->text().trimmed();
    // An empty field or a lone sign is an entry still being made; the option keeps its value
    // meanwhile.
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+"))
        return;
    bool ok = false;
    // Fails on letters and on numbers too large for an int, and the old size is then shown again.
    // A number that converts but is out of range is limited instead: -5 counts as 1.
    int value = text.toInt(&ok);
    if (!ok) {
        // Shows the size again; this change comes back here and finds nothing to do.
        edit->setText(FormatInteger(size));
        return;
    }
    // Beyond the arrows' range the previews would be pictures of a single giant letter.
    value = std::clamp(value, 1, c.UpDown->Max);
    c.UpDown->SetPosition(value, false);
    // Stops here when nothing changed, which ends the round started by a setText and saves
    // redrawing the four previews.
    if (value == size)
        return;
    size = value;
    UpdateHint();
    CanSaveDefault();
    IsToBeReInitialized();
}

// Digits, Enter and Backspace (character 8).
bool TFHintOptions::EditOnKeyPress(QChar ch)
{
    return ch.isDigit() || ch == u'\r' || ch == u'\n' || ch == QChar(8);
}

// Returning true swallows the key before the field sees it; false lets the field handle it. Ctrl+V
// passes, so pasted text can hold anything, and EditOnChange is what checks it.
bool TFHintOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        const auto *k = static_cast<QKeyEvent *>(event);
        const QString text = k->text();
        // Shortcuts and keys that type nothing (arrows, Delete) keep their own meaning.
        if (text.isEmpty() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
            k->key() == Qt::Key_Delete || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
            k->key() == Qt::Key_Escape)
            return false;
        for (const QChar ch : text)
            if (!EditOnKeyPress(ch))
                return true;
    }
    return TModalForm::eventFilter(watched, event);
}

// To be called after an option has been written: both steps work from the live options. All four
// pictures are redrawn, whichever kind changed.
void TFHintOptions::UpdateHint()
{
    // The application's hint switch and colour.
    ApplyHintDisplay();
    DrawImageHint();
}

// True when an option edited here differs from a freshly constructed HintOptions. The members are
// listed by hand, not through kindFields(), so a new option must be added here as well as in the
// table. OPLISTHINT_POLNAME, which no control here edits, is left out of this test and of the
// reset.
bool TFHintOptions::ToBeReInitialized()
{
    const HintOptions &h = hintOptions();
    const HintOptions d;
    return h.BHINT != d.BHINT || h.HINT_COLBKG != d.HINT_COLBKG || h.HINT_COLTXT != d.HINT_COLTXT ||
           h.HINT_SIZETXT != d.HINT_SIZETXT || h.HINT_BLENDING != d.HINT_BLENDING ||
           h.BOPHINT != d.BOPHINT || h.OPHINT_COLBKG != d.OPHINT_COLBKG ||
           h.OPHINT_COLTXT != d.OPHINT_COLTXT || h.OPHINT_SIZETXT != d.OPHINT_SIZETXT ||
           h.OPHINT_BLENDING != d.OPHINT_BLENDING || h.BOPARGHINT != d.BOPARGHINT ||
           h.OPARGHINT_COLBKG != d.OPARGHINT_COLBKG || h.OPARGHINT_COLTXT != d.OPARGHINT_COLTXT ||
           h.OPARGHINT_SIZETXT != d.OPARGHINT_SIZETXT || h.OPARGHINT_BLENDING != d.OPARGHINT_BLENDING ||
           h.BOPLISTHINT != d.BOPLISTHINT || h.OPLISTHINT_COLBKG != d.OPLISTHINT_COLBKG ||
           h.OPLISTHINT_COLTXT != d.OPLISTHINT_COLTXT ||
           h.OPLISTHINT_COLSELECTED != d.OPLISTHINT_COLSELECTED ||
           h.OPLISTHINT_SIZETXT != d.OPLISTHINT_SIZETXT || h.OPLISTHINT_BLENDING != d.OPLISTHINT_BLENDING;
}

void TFHintOptions::IsToBeReInitialized()
{
    reinitialisertous->setEnabled(ToBeReInitialized());
}

// Only ever turns the save button on. Options equal to the defaults leave the button as it was.
void TFHintOptions::CanSaveDefault()
{
    if (ToBeReInitialized())
        tousparametresdefaut->setEnabled(true);
}

void TFHintOptions::tousparametresdefautClick()
{
    // Turned off before the attempt, and left off on success until the next change.
    tousparametresdefaut->setEnabled(false);
    if (!SaveHintOptions()) {
        // Nothing was kept: the user may try again.
        tousparametresdefaut->setEnabled(true);
        ShowMessageReset(SettingsErrorText());
    }
}

// Copies the default of each option in the table over the live one, then refreshes the dialog from
// the result. Nothing is stored yet; that takes a click on the save button.
void TFHintOptions::reinitialisertousClick()
{
    HintOptions &h = hintOptions();
    const HintOptions d;
    for (const TKindFields &f : kindFields()) {
        h.*f.Active = d.*f.Active;
        h.*f.ColBkg = d.*f.ColBkg;
        h.*f.ColTxt = d.*f.ColTxt;
        if (f.ColSelected)
            h.*f.ColSelected = d.*f.ColSelected;
        h.*f.Size = d.*f.Size;
        h.*f.Blending = d.*f.Blending;
    }
    ColorDialog.reset();
    // Needed although AllInit redraws the previews too: this is the call that applies the options
    // to the rest of the program.
    UpdateHint();
    AllInit();
    // Set directly, because CanSaveDefault does nothing once the options equal the defaults.
    tousparametresdefaut->setEnabled(true);
    reinitialisertous->setEnabled(false);
}

void TFHintOptions::cmdExitClick()
{
    close();
}

// ---------------------------------------------------------------- previews

QString TFHintOptions::GeneralPreviewText()
{
    return QStringLiteral("Mode exemple: cliquer sur un bouton de fonction, une illustration de la "
                          "fonction apparaît.");
}

// Draws the sample by hand rather than from a real tooltip. The text is wrapped at HintMaxWidth
// and measured, then 12 pixels of width and 8 of height are added: a 200 x 30 text gives a 212 x
// 38 picture.
QImage TFHintOptions::DrawGeneralPreview() const
{
    const HintOptions &h = hintOptions();
    QFont font = QToolTip::font();
    // Qt rejects point sizes of 0 or less, hence the lower limit.
    font.setPointSize(std::max(1, h.HINT_SIZETXT));
    const QFontMetrics fm(font);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    QRect r = fm.boundingRect(QRect(0, 0, HintMaxWidth, 0), flags, GeneralPreviewText());
    r = QRect(0, 0, std::clamp(r.width() + 12, 1, PreviewMaxSide), std::clamp(r.height() + 8, 1, PreviewMaxSide));
    QImage image(r.size(), QImage::Format_RGB32);
    image.fill(QColorOf(h.HINT_COLBKG));
    QPainter painter(&image);
    painter.setPen(QColorOf(clGray));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so the
    // rectangle is reduced by one to keep the right and bottom lines inside the picture.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setFont(font);
    painter.setPen(QColorOf(h.HINT_COLTXT));
    painter.drawText(r.adjusted(1, 4, -1, -4), flags, GeneralPreviewText());
    return image;
}

// Uses the real operator window, filled with a fixed example, so the sample follows the window's
// own drawing. The texts come first, then MeasureAndSize, because renderWidget takes the picture's
// size from the window.
QImage TFHintOptions::DrawOperatorPreview()
{
    TOperatorInfoWindow window(this);
    window.AlphaBlend = false;
    window.SetHintText(QStringLiteral("dérivée de F complexe au point complexe u"));
    window.SetHintTextTitle(QStringLiteral("deriv(F(z); u)"));
    window.MeasureAndSize();
    return renderWidget(window, QColorOf(hintOptions().OPHINT_COLBKG));
}

// Works like DrawOperatorPreview, with the window for arguments: lines and selection are set
// before measuring, and measuring comes before rendering.
QImage TFHintOptions::DrawArgumentPreview()
{
    TOperatorKeyboardInfoWindow window(this);
    window.AlphaBlend = false;
    window.SetLines({QStringLiteral("F(z): fonction complexe de la variable complexe z"),
                     QStringLiteral("u: complexe tel que F analytique en u")});
    window.SetHintSelect(1);
    window.MeasureAndSize();
    return renderWidget(window, QColorOf(hintOptions().OPARGHINT_COLBKG));
}

// Draws a real completion list for the letters "in", with a separate scroll bar painted to its
// right. The look is copied from the options except for blending, which is off for a still
// picture. Without a completion list the names are empty and the picture shows no entries.
QImage TFHintOptions::DrawCompletionPreview()
{
    const HintOptions &h = hintOptions();
    TDropListLook look;
    look.OPLISTHINT_COLBKG = h.OPLISTHINT_COLBKG;
    look.OPLISTHINT_COLTXT = h.OPLISTHINT_COLTXT;
    look.OPLISTHINT_COLSELECTED = h.OPLISTHINT_COLSELECTED;
    look.OPLISTHINT_SIZETXT = h.OPLISTHINT_SIZETXT;
    look.OPLISTHINT_POLNAME = h.OPLISTHINT_POLNAME;
    look.OPLISTHINT_BLENDING = false;
    TOpPopupDownComboList list(this, MakeOperatorListPictures(), look);
    const TMyComboList *words = operatorTable().OperatorCompletionList.get();
    const QStringList names = words ? words->GetCompletions(QStringLiteral("in")) : QStringList();
    // The list's own bar is off, since the picture gets the one built below.
    list.ListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.AddItems(names);
    list.ListBox->setGeometry(0, 0, list.width(), list.height());
    // Rows count from 0, so row 2 is the third entry; selecting it shows the selection colour.
    // Shorter lists get no selection here.
    const int count = list.ListBox->count();
    if (count > 2)
        list.ListBox->setCurrentRow(2);
    const int rows = std::min(list.FMaxVisible, count);

    QScrollBar bar(Qt::Vertical);
    // With 12 entries and 8 visible rows, the range is 0 to 11, the page 8 and the value 1, so the
    // slider sits just below the top. An empty list gives the range 0 to 0 and the value 0.
    bar.setRange(0, std::max(0, count - 1));
    bar.setPageStep(std::max(1, rows));
    bar.setValue(std::min(1, bar.maximum()));
    bar.resize(bar.sizeHint().width(), std::max(list.height(), 1));

    // The bar's width is added to the list's: 180 and 16 give 196. The 1 x 1 minimum on the next
    // line avoids a null image.
    const QSize size(std::min(list.width() + bar.width(), PreviewMaxSide), std::min(list.height(), PreviewMaxSide));
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(QColorOf(clWindow));
    QPainter painter(&image);
    list.ensurePolished();
    list.render(&painter, QPoint(), QRegion(0, 0, list.width(), list.height()), QWidget::DrawChildren);
    bar.render(&painter, QPoint(list.width(), 0), QRegion(), QWidget::DrawChildren);
    return image;
}

// The cast is unchecked: it relies on BuildTab having put a TPreviewImage in Image.
void TFHintOptions::ShowPreview(THintKind kind)
{
    static_cast<TPreviewImage *>(Kinds[std::size_t(kind)].Image)->SetImage(Previews_[std::size_t(kind)]);
}

// Redraws the four samples from the live options, then hands each to its page. BuildTab must have
// run for every kind, since ShowPreview uses each page's Image.
void TFHintOptions::DrawImageHint()
{
    Previews_[hkGeneral] = DrawGeneralPreview();
    Previews_[hkOperator] = DrawOperatorPreview();
    Previews_[hkArgument] = DrawArgumentPreview();
    Previews_[hkCompletion] = DrawCompletionPreview();
    for (int k = 0; k < HintKindCount; ++k)
        ShowPreview(THintKind(k));
}

// ---------------------------------------------------------------- running it

void RunHintOptions(QWidget *owner)
{
    TFHintOptions *&current = currentHintOptions();
    // A call made while the dialog is open does nothing.
    if (current)
        return;
    // Declared outside the try block so that the handler can destroy the form before showing its
    // message.
    std::unique_ptr<TFHintOptions> form;
    try {
        form = std::make_unique<TFHintOptions>(owner);
        // Set before ShowModal, which does not return until the dialog is closed, so that calls
        // made meanwhile see it.
        current = form.get();
        form->ShowModal();
    } catch (const std::exception &) {
        // Cleared before the form is destroyed, so the shared pointer does not refer to a dead
        // object.
        current = nullptr;
        form.reset();
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        return;
    }
    // The form itself is destroyed just after this, when the unique_ptr goes out of scope.
    current = nullptr;
}

} // namespace jorvane
