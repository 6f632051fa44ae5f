/*
 * Edits the shared text options in place: font name, size, script, style bits and thirteen
 * colours, with read-only previews redrawn after a change. buildControls makes the widgets and
 * AllInit loads them from textOptions(); after that a handler writes its value straight into
 * textOptions(), so leaving the dialog undoes nothing, and then refreshes the previews and the two
 * bottom buttons. The character set is kept beside the options in TextOptionsChosenCharset. Colour
 * choices pass through one palette menu shared by the colour buttons, which tells which button it
 * is serving. RunTextOptions creates, runs and deletes the dialog, and FormCloseQuery calls
 * ApplyEntryFontToAll when it ends.
 */
#include "calculator/windows/textoptionswindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <new>

#include "calculator/main/tform1.h"
#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/entries/entryrichedit.h"
#include "controls/popups/mycombobox.h"
#include "graph2d/window/tfgraphiques.h"
#include "graphwidgets/menus/entryfontbar.h"
#include "platform/fontlist.h"
#include "platform/settingsstore.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"

namespace jorvane {

namespace {

// Ties one colour button to its option. The position in colorOptions is the index used for
// ColorButtons, OptionColor and the enum below, so one loop can serve the whole set.
struct ColorOption {
    // Looked up as text by ColorButton(), and appended to "TBSubmenuItem" for the button's object
    // name.
    const char *Name;
    // A pointer to member, so that one index both reads and writes the option in whichever
    // TextOptions object is at hand: the shared one, or the default one in ToBeReInitialized.
    int TextOptions::*Member;
    const char *Hint;
};

// In the order in which the dialog gathers them for the palette.
const ColorOption colorOptions[TFTextOptions::ColorCount] = {
    {"COLBKG_FRAPPE", &TextOptions::COLBKG_FRAPPE, "Définir la couleur du fond du texte saisi"},
    {"COLTXT_FRAPPE", &TextOptions::COLTXT_FRAPPE, "Définir la couleur du texte saisi"},
    {"COLBKG_PAJOUT", &TextOptions::COLBKG_PAJOUT,
     "Définir la couleur du fond du texte saisi après ajout automatique de paramètre(s)"},
    {"COLTXT_PAJOUT", &TextOptions::COLTXT_PAJOUT,
     "Définir la couleur du texte saisi après ajout automatique de paramètre(s)"},
    {"COLBKG_ANA", &TextOptions::COLBKG_ANA, "Définir la couleur du fond du texte après analyse"},
    {"COLTXT_ANAOPVAL", &TextOptions::COLTXT_ANAOPVAL,
     "Définir la couleur du texte des opérateurs validés après analyse"},
    {"COLTXT_ANAREVAL", &TextOptions::COLTXT_ANAREVAL,
     "Définir la couleur du texte de la partie réelle des valurs numériques validées"},
    {"COLTXT_ANAIMVAL", &TextOptions::COLTXT_ANAIMVAL,
     "Définir la couleur du texte de la partie imaginaire des valeurs numériques validées"},
    {"COLTXT_ANAERR", &TextOptions::COLTXT_ANAERR,
     "Définir la couleur du texte source d'une erreur après analyse"},
    {"COLBKG_RAPPEL", &TextOptions::COLBKG_RAPPEL, "Définir la couleur du fond du texte après rappel"},
    {"COLTXT_RAPPEL", &TextOptions::COLTXT_RAPPEL, "Définir la couleur du texte après rappel"},
    {"COLBKG_SUPERPO", &TextOptions::COLBKG_SUPERPO,
     "Définir la couleur du fond du texte des fonctions tracées après rappel"},
    {"COLTXT_SUPERPO", &TextOptions::COLTXT_SUPERPO,
     "Définir la couleur du texte des fonctions tracées après rappel"},
};

// Positions in colorOptions, to be kept in step with that table: iCOLTXT_ANAOPVAL is 5 and the
// sixth row is COLTXT_ANAOPVAL. A row moved in one place alone would put a button in the wrong
// panel and make storeCurrentColor update the wrong shared field.
enum : int {
    iCOLBKG_FRAPPE, iCOLTXT_FRAPPE, iCOLBKG_PAJOUT, iCOLTXT_PAJOUT, iCOLBKG_ANA, iCOLTXT_ANAOPVAL,
    iCOLTXT_ANAREVAL, iCOLTXT_ANAIMVAL, iCOLTXT_ANAERR, iCOLBKG_RAPPEL, iCOLTXT_RAPPEL,
    iCOLBKG_SUPERPO, iCOLTXT_SUPERPO
};

// Drawn in the font itself for character sets 1 and 2, where the font's own name is written in the
// list font instead.
const QString SymbolSample = QStringLiteral("AbCdEfGhIj");
const QString ListFontName = QStringLiteral("MS Sans Serif");
constexpr int SymbolSampleGap = 25;
constexpr int FontNameBoxWidth = 152;
// Wider than the closed box (280 against 152), as a symbol font's row holds its name, a gap of 25
// and the sample.
constexpr int FontNameListWidth = 280;
constexpr int FontNameRows = 26;
constexpr int MaxTextSize = MaxOptionFontSize;

// The previews' sample texts.
const QString TypedSample = QStringLiteral("(expSin(x/(1.50987e-1+i3,458))+@)phermite^(x-1)");
// Shown by two previews, the text after an automatic addition and the recalled text, which differ
// in their colours alone.
const QString AddedSample = QStringLiteral("(exp(0)*sin(x/(0,150987+3,458i)))*phermite(0;0)^(x-1)");

// A small picture of a style box: a letter in that style on the dialog's colour.
QPixmap stylePicture(const QString &letter, int styleBit, const QColor &back)
{
    // The bit is compared with ==, not masked, so exactly one style is expected; a combination of
    // bits would give a plain letter.
    QPixmap pm(16, 16);
    pm.fill(back);
    QPainter p(&pm);
    QFont f(QStringLiteral("Serif"));
    f.setPixelSize(13);
    f.setBold(styleBit == fsBold);
    f.setItalic(styleBit == fsItalic);
    f.setUnderline(styleBit == fsUnderline);
    f.setStrikeOut(styleBit == fsStrikeOut);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return pm;
}

// Draws and measures the items of the font list: the catalogue's mark, then the name in its
// own font (symbol fonts: the name in the list font and a sample in the font itself).
class FontNameDelegate : public QStyledItemDelegate {
public:
    // The form is kept as a plain pointer and read when a row is measured or drawn. The delegate
    // can therefore be installed before FontCharsets and MaxFontItemHeight are filled.
    FontNameDelegate(TFTextOptions *form, QObject *parent) : QStyledItemDelegate(parent), form_(form) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &pal = option.palette;
        painter->save();
        painter->fillRect(r, selected ? pal.highlight() : pal.base());
        painter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull())
            icon.paint(painter, QRect(r.left() + 1, r.top() + (r.height() - 12) / 2, 14, 12));
        const QString name = index.data(Qt::DisplayRole).toString();
        // FontCharsets runs parallel to the rows; a row it does not cover yet counts as 0 and is
        // drawn in its own font.
        const int charset = form_->FontCharsets.value(index.row(), 0);
        const QFont base = option.font;
        // The mark takes 14 pixels from left + 1, so the text starts 2 pixels after its end.
        int x = r.left() + 17;
        // Draws one piece centred in the row's height and moves x past it. For a row of 20 and a
        // font 14 high, the piece's top is 3 below the row's top, and the baseline lies one ascent
        // lower. Each piece is centred by its own font's metrics, so two fonts can share a row.
        auto drawPiece = [&](const QFont &font, const QString &text) {
            painter->setFont(font);
            const QFontMetrics fm(font);
            const int top = r.top() + (r.height() - fm.height()) / 2;
            painter->drawText(QPoint(x, top + fm.ascent()), text);
            x += fm.horizontalAdvance(text);
        };
        // The same three cases choose the fonts in ComboBoxFontNamesItemHeight; changing one
        // without the other would give rows measured for a different font from the one drawn.
        if (charset == 1 || charset == 2) {
            drawPiece(fontNamed(base, ListFontName), name);
            x += SymbolSampleGap;
            drawPiece(fontNamed(base, name), SymbolSample);
        } else if (charset == -1) {
            drawPiece(fontNamed(base, ListFontName), name);
        } else {
            drawPiece(fontNamed(base, name), name);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The width is the standard one and only the height is replaced. Until the tallest height
        // is known (MaxFontItemHeight at -1) a row is measured by itself; afterwards all rows
        // share that height.
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        const int h = form_->MaxFontItemHeight > 0 ? form_->MaxFontItemHeight
                                                   : form_->ComboBoxFontNamesItemHeight(index.row());
        s.setHeight(h);
        return s;
    }

    static QFont fontNamed(const QFont &base, const QString &family)
    {
        QFont f = base;
        f.setFamily(family);
        return f;
    }

private:
    TFTextOptions *form_;
};

// The catalogue's family shown for a font name: the name itself, or the family the system
// draws in its place.
QString catalogueFamily(const QString &name)
{
    return DrawnFontFamily(name);
}

// Holds the dialog that now answers for the colour toolbars. The registered callback looks it up
// at each call instead of keeping a pointer of its own, so it finds nullptr once the dialog is
// destroyed.
TFTextOptions *&openDialog()
{
    static TFTextOptions *dialog = nullptr;
    return dialog;
}

} // namespace

// ---------------------------------------------------------------- helpers

int &TextOptionsChosenCharset()
{
    // -1 means that no script was chosen and the character set follows the font. The value belongs
    // to the process, so it outlives the dialog.
    static int charset = -1;
    return charset;
}

// The character set in force: the chosen one if there is one (0 counts as chosen), otherwise that
// of the current font in the system's list.
int TextOptionsCharset()
{
    const int chosen = TextOptionsChosenCharset();
    return chosen >= 0 ? chosen : SystemFontList().GetFontCharset(textOptions().POLNAME_ALL);
}

// Refills the script list for a font and selects the row of the given character set.
void ComboBoxFontScriptsInit(QComboBox *combo, int charset, const QString &name)
{
    // Without the block, clearing and selecting would reach ComboBoxFontScriptsChange, which would
    // store the row shown as if the user had picked it.
    const QSignalBlocker block(combo);
    combo->clear();
    const TMyFontList &list = SystemFontList();
    QStringList scripts;
    QList<int> charsets;
    list.GetScripts(name, scripts);
    list.GetCharsets(name, charsets);
    combo->addItems(scripts);
    // No scripts leaves nothing selected. With scripts, the first row is shown when the character
    // set is not among them; the stored character set is not changed to match.
    int shown = scripts.isEmpty() ? -1 : 0;
    // Scripts and character sets are matched by position, so the search stops at the end of the
    // shorter list. The first match wins when a character set occurs twice.
    for (int i = 0; i < charsets.size() && i < scripts.size(); ++i)
        if (charsets.at(i) == charset) {
            shown = i;
            break;
        }
    combo->setCurrentIndex(shown);
}

// Turns the typed text into a size within 1 to MaxTextSize. False, with size left untouched, means
// that the text holds something other than the digits 0 to 9.
bool TextOptionsSizeFromText(const QString &text, int &size)
{
    // An emptied box counts as size 1 rather than as an error, so the user can clear it before
    // typing another number.
    if (text.isEmpty()) {
        size = 1;
        return true;
    }
    // Digits only; a long run of them is simply a size beyond the largest.
    int value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // Holding the value at one above the largest keeps it bounded however many digits follow,
        // and still lets the clamp below recognise it as too large.
        value = std::min(value * 10 + (c.unicode() - '0'), MaxTextSize + 1);
    }
    // "0" becomes 1, "12" stays 12 if the largest size allows it, and anything above MaxTextSize
    // becomes MaxTextSize.
    size = std::clamp(value, 1, MaxTextSize);
    return true;
}

// ---------------------------------------------------------------- creation

TFTextOptions::TFTextOptions(QWidget *owner) : TModalForm(owner)
{
    // The order matters: AllInit fills the widgets that buildControls creates, and the buttons'
    // states are worked out from the loaded options. The dialog is put in openDialog() before its
    // callback is registered, so that a call arriving at once finds it.
    setObjectName(QStringLiteral("FTextOptions"));
    setWindowTitle(QStringLiteral("Options du texte"));
    buildControls();
    PageControl1->setCurrentIndex(1); // "Après analyse"
    AllInit();
    IsToBeReInitialized();
    CanSaveDefault();
    openDialog() = this;
    RegisterColorToolbars(TColorToolbarOwner::TextOptions, [] {
        if (TFTextOptions *d = openDialog())
            d->MakeTToolBarColors();
    });
}

TFTextOptions::~TFTextOptions()
{
    // Only the dialog that currently holds the place gives it up. If a later one has taken it,
    // that dialog's registration stays.
    if (openDialog() == this) {
        openDialog() = nullptr;
        UnregisterColorToolbars(TColorToolbarOwner::TextOptions);
    }
}

// Creates the widgets and connects them but loads no option values; AllInit does that. The colour
// buttons are made before the pages, because the panels take them by index.
void TFTextOptions::buildControls()
{
    auto *main = new QVBoxLayout(this);

    // ---- "Générales:"
    auto *general = new QGroupBox(QStringLiteral("Générales:"), this);
    auto *g = new QGridLayout(general);
    ComboBoxFontNames = new TMyComboBox(general);
    ComboBoxFontNames->setObjectName(QStringLiteral("ComboBoxFontNames"));
    ComboBoxFontNames->setFixedWidth(FontNameBoxWidth);
    ComboBoxFontNames->SetFixDropDownWidth(true);
    ComboBoxFontNames->SetDropDownWidth(FontNameListWidth);
    ComboBoxFontNames->setMaxVisibleItems(FontNameRows);
    // The combo box is the delegate's parent and so deletes it; setItemDelegate does not take
    // ownership.
    ComboBoxFontNames->setItemDelegate(new FontNameDelegate(this, ComboBoxFontNames));
    ComboBoxFontSizes = new QComboBox(general);
    ComboBoxFontSizes->setObjectName(QStringLiteral("ComboBoxFontSizes"));
    ComboBoxFontSizes->setEditable(true);
    // A typed size is used through the edit text alone; Enter must not add it to the list as a new
    // row.
    ComboBoxFontSizes->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxFontSizes->setMaxVisibleItems(16);
    ComboBoxFontSizes->setMinimumContentsLength(4);
    // Only digits are taken; Enter and Backspace pass as editing keys.
    ComboBoxFontSizes->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ComboBoxFontSizes));
    ComboBoxFontScripts = new QComboBox(general);
    ComboBoxFontScripts->setObjectName(QStringLiteral("ComboBoxFontScripts"));
    ComboBoxFontScripts->setMaxVisibleItems(20);
    ComboBoxFontScripts->setMinimumContentsLength(10);
    g->addWidget(new QLabel(QStringLiteral("Police:"), general), 0, 0);
    g->addWidget(ComboBoxFontNames, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Taille:"), general), 0, 1);
    g->addWidget(ComboBoxFontSizes, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Script:"), general), 0, 2);
    g->addWidget(ComboBoxFontScripts, 1, 2);

    // The pictures are filled with the window colour so that their squares blend into the dialog.
    const QColor back = palette().color(QPalette::Window);
    // Adds a row of picture and check box to a group. The group must already have a QVBoxLayout,
    // since its layout is cast without a check; that is why one is created just before each first
    // call.
    auto styleBox = [&](QGroupBox *group, QCheckBox *&box, QLabel *&image, const char *boxName,
                        const char *imageName, const QString &caption, const QString &hint,
                        const QString &letter, int bit) {
        auto *row = new QHBoxLayout;
        image = new QLabel(group);
        image->setObjectName(QString::fromLatin1(imageName));
        image->setPixmap(stylePicture(letter, bit, back));
        image->setAlignment(Qt::AlignTop);
        box = new QCheckBox(caption, group);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setToolTip(hint);
        row->addWidget(image);
        row->addWidget(box, 1);
        static_cast<QVBoxLayout *>(group->layout())->addLayout(row);
        // clicked comes from the user only, not from setChecked, so AllInit can set the boxes
        // without running the handler. The one handler tells the four boxes apart by pointer.
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxUnderLineClick(box); });
    };
    auto *effects = new QGroupBox(QStringLiteral("Effets"), general);
    new QVBoxLayout(effects);
    styleBox(effects, CheckBoxUnderLine, ImageUnderLine, "CheckBoxUnderLine", "ImageUnderLine",
             QStringLiteral("Souligné"), QStringLiteral("Texte souligné"), QStringLiteral("S"), fsUnderline);
    styleBox(effects, CheckBoxStrikeOut, ImageStrikeOut, "CheckBoxStrikeOut", "ImageStrikeOut",
             QStringLiteral("Barré"), QStringLiteral("Texte barré"), QStringLiteral("ab"), fsStrikeOut);
    auto *style = new QGroupBox(QStringLiteral("Style"), general);
    new QVBoxLayout(style);
    styleBox(style, CheckBoxGras, ImageGras, "CheckBoxGras", "ImageGras", QStringLiteral("Gras"),
             QStringLiteral("Texte en gras"), QStringLiteral("G"), fsBold);
    styleBox(style, CheckBoxItalique, ImageItalique, "CheckBoxItalique", "ImageItalique",
             QStringLiteral("Italique"), QStringLiteral("Texte italique"), QStringLiteral("I"), fsItalic);
    g->addWidget(effects, 0, 3, 3, 1);
    g->addWidget(style, 0, 4, 3, 1);
    main->addWidget(general);

    // ---- "Caractéristiques contextuelles:"
    auto *context = new QGroupBox(QStringLiteral("Caractéristiques contextuelles:"), this);
    auto *cl = new QVBoxLayout(context);
    PageControl1 = new QTabWidget(context);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    cl->addWidget(PageControl1);
    main->addWidget(context, 1);

    // One menu serves all the colour buttons. Both its callbacks carry no button, so the handlers
    // ask CurrentColorItem which one is meant.
    TBSubmenuItem1 = new TColorPaletteMenu(this);
    TBSubmenuItem1->OnSwatchClick = [this](TColor c) { TToolBarSubColorItemClick(c); };
    TBSubmenuItem1->OnOtherColors = [this] { TBItemAutresCouleursClick(); };
    for (int i = 0; i < ColorCount; ++i) {
        // Created without a parent; the panel that lists its index below gives it one. An option
        // added to the table must therefore also be listed in a panel.
        auto *b = new TColorMenuButton(QStringLiteral("TBSubmenuItem") + QLatin1String(colorOptions[i].Name));
        b->setToolTip(QString::fromUtf8(colorOptions[i].Hint));
        TBSubmenuItem1->Attach(b);
        // The colour is read when the menu opens, not now, so the menu starts from the option's
        // present value.
        b->OnPopup = [this, b, i] { TBToolBarColorsBeforePopup(b, OptionColor(i)); };
        ColorButtons[size_t(i)] = b;
    }

    // Builds one preview with its bar of colour buttons, hands the preview back through edit and
    // returns the bar so that more actions can be added. The page must already have a layout,
    // which newPage provides.
    auto panel = [this](QWidget *page, const QString &caption, TEntryRichEdit *&edit,
                        const char *editName, std::initializer_list<int> buttons) {
        auto *box = new QGroupBox(caption, page);
        auto *l = new QVBoxLayout(box);
        edit = new TEntryRichEdit(QString::fromLatin1(editName), box);
        edit->setReadOnly(true);
        edit->setLineWrapMode(QTextEdit::WidgetWidth);
        // Room for the four lines of the plotted functions' preview.
        edit->setMinimumHeight(QString::fromLatin1(editName) == QLatin1String("RichEditSUPERPO") ? 84 : 44);
        l->addWidget(edit, 1);
        auto *bar = new QToolBar(box);
        // Drops the 8 letters of "RichEdit": "RichEditANA" gives "ToolBarANA". The preview's name
        // must keep that prefix.
        bar->setObjectName(QStringLiteral("ToolBar") + QString::fromLatin1(editName).mid(8));
        for (int i : buttons) {
            ColorButtons[size_t(i)]->setParent(bar);
            bar->addWidget(ColorButtons[size_t(i)]);
        }
        l->addWidget(bar);
        page->layout()->addWidget(box);
        return bar;
    };
    auto newPage = [this](const QString &caption) {
        auto *page = new QWidget(PageControl1);
        new QVBoxLayout(page);
        PageControl1->addTab(page, caption);
        return page;
    };
    QWidget *typed = newPage(QStringLiteral("Saisi"));
    panel(typed, QStringLiteral("Texte à la saisie:"), RichEditFRAPPE, "RichEditFRAPPE",
          {iCOLBKG_FRAPPE, iCOLTXT_FRAPPE});
    panel(typed, QStringLiteral("Texte après ajout automatique "), RichEditPAJOUT, "RichEditPAJOUT",
          {iCOLBKG_PAJOUT, iCOLTXT_PAJOUT});
    QWidget *analysed = newPage(QStringLiteral("Après analyse"));
    panel(analysed, QStringLiteral("Texte après analyse:"), RichEditANA, "RichEditANA",
          {iCOLBKG_ANA, iCOLTXT_ANAOPVAL, iCOLTXT_ANAREVAL, iCOLTXT_ANAIMVAL, iCOLTXT_ANAERR});
    QWidget *recalled = newPage(QStringLiteral("Après rappel"));
    panel(recalled, QStringLiteral("Texte rappelé:"), RichEditRAPPEL, "RichEditRAPPEL",
          {iCOLBKG_RAPPEL, iCOLTXT_RAPPEL});
    QToolBar *superpo = panel(recalled, QStringLiteral("Texte rappelé des fonctions actuellement tracées:"),
                              RichEditSUPERPO, "RichEditSUPERPO", {iCOLBKG_SUPERPO, iCOLTXT_SUPERPO});
    superpo->addSeparator();
    TBItemSouligne = superpo->addAction(QIcon(stylePicture(QStringLiteral("S"), fsUnderline, back)),
                                        QStringLiteral("Souligné"));
    TBItemSouligne->setObjectName(QStringLiteral("TBItemSouligne"));
    TBItemSouligne->setCheckable(true);
    TBItemSouligne->setToolTip(QStringLiteral("Texte des fonctions tracées après rappel souligné"));
    TBItemColFunctions = superpo->addAction(QStringLiteral("f(x)"));
    TBItemColFunctions->setObjectName(QStringLiteral("TBItemColFunctions"));
    TBItemColFunctions->setCheckable(true);
    TBItemColFunctions->setToolTip(QStringLiteral(
        "Couleurs du texte des fonctions tracées après rappel égales aux couleurs des fonctions correspondantes"));
    // triggered, unlike toggled, is not sent by setChecked, so loading the options or clearing
    // "f(x)" from storeCurrentColor does not run these handlers.
    connect(TBItemSouligne, &QAction::triggered, this, [this] { TBItemSouligneClick(); });
    connect(TBItemColFunctions, &QAction::triggered, this, [this] { TBItemColFunctionsClick(); });

    // ---- bottom buttons
    auto *bottom = new QHBoxLayout;
    tousparametresdefaut = new QPushButton(QStringLiteral("Toutes les options actuelles par défaut ?"), this);
    tousparametresdefaut->setObjectName(QStringLiteral("tousparametresdefaut"));
    tousparametresdefaut->setToolTip(QStringLiteral(
        "Toutes les options définies actuellement seront conservées pour une prochaine utilisation"));
    // Both buttons start disabled; the constructor enables them after AllInit if the options
    // differ from the design values.
    tousparametresdefaut->setEnabled(false);
    // A dialog's push buttons are otherwise candidates for Enter, so pressing it in the size box
    // could save, reset or close.
    tousparametresdefaut->setAutoDefault(false);
    reinitialisertous = new QPushButton(QStringLiteral("Réinitialiser toutes les options ?"), this);
    reinitialisertous->setObjectName(QStringLiteral("reinitialisertous"));
    reinitialisertous->setToolTip(QStringLiteral(
        "Toutes les options seront réimitialisées aux valeurs proposées lors de la conception de l'application"));
    reinitialisertous->setEnabled(false);
    reinitialisertous->setAutoDefault(false);
    cmdExit = new QPushButton(QStringLiteral("Fermer"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setToolTip(QStringLiteral("Fermer cette fenêtre (Ctrl+F)"));
    cmdExit->setAutoDefault(false);
    bottom->addWidget(tousparametresdefaut);
    bottom->addWidget(reinitialisertous);
    bottom->addStretch(1);
    bottom->addWidget(cmdExit);
    main->addLayout(bottom);
    // The action appears in no menu or bar. Adding it to the window is what makes Ctrl+F work
    // anywhere in it.
    TBItemExit = new QAction(this);
    TBItemExit->setObjectName(QStringLiteral("TBItemExit"));
    TBItemExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    TBItemExit->setShortcutContext(Qt::WindowShortcut);
    addAction(TBItemExit);

    connect(ComboBoxFontNames, &QComboBox::currentIndexChanged, this, [this] { ComboBoxFontNamesChange(); });
    // Sent for every keystroke as well as for a row picked from the list, so a size takes effect
    // while it is being typed: "12" passes through 1 first.
    connect(ComboBoxFontSizes, &QComboBox::editTextChanged, this,
            [this](const QString &text) { ComboBoxFontSizesChange(text); });
    connect(ComboBoxFontScripts, &QComboBox::currentIndexChanged, this, [this] { ComboBoxFontScriptsChange(); });
    connect(tousparametresdefaut, &QPushButton::clicked, this, [this] { tousparametresdefautClick(); });
    connect(reinitialisertous, &QPushButton::clicked, this, [this] { reinitialisertousClick(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExitClick(); });
    connect(TBItemExit, &QAction::triggered, this, [this] { cmdExitClick(); });
}

// ---------------------------------------------------------------- state

TColor TFTextOptions::OptionColor(int index)
{
    // An index outside the table gives black instead of reading past its end.
    if (index < 0 || index >= ColorCount)
        return clBlack;
    return textOptions().*(colorOptions[index].Member);
}

// Takes the option's exact name as in the table, such as "COLBKG_ANA", without the "TBSubmenuItem"
// prefix; nullptr for any other.
TColorMenuButton *TFTextOptions::ColorButton(const QString &option) const
{
    for (int i = 0; i < ColorCount; ++i)
        if (option == QLatin1String(colorOptions[i].Name))
            return ColorButtons[size_t(i)];
    return nullptr;
}

// The reverse of ColorButtons: the option index of a button, or -1 for nullptr and for a button
// that is not one of these. Callers take -1 as "no colour is being edited".
int TFTextOptions::ColorIndexOf(const TColorMenuButton *button) const
{
    for (int i = 0; i < ColorCount; ++i)
        if (button && ColorButtons[size_t(i)] == button)
            return i;
    return -1;
}

TColorMenuButton *TFTextOptions::CurrentColorItem() const
{
    return TBSubmenuItem1->CurrentColorItem();
}

// True when any option differs from a default-constructed TextOptions, which stands for the design
// values. The character sets are compared as they take effect, so choosing the very script that
// the default font has does not count as a difference.
bool TFTextOptions::ToBeReInitialized() const
{
    const TextOptions &t = textOptions();
    const TextOptions d;
    if (t.POLNAME_ALL != d.POLNAME_ALL || t.POLSIZE_ALL != d.POLSIZE_ALL
        || TextOptionsCharset() != SystemFontList().GetFontCharset(d.POLNAME_ALL)
        || t.POLSTYLE_ALL != d.POLSTYLE_ALL || t.BCOLFUNCTION_SUPERPO != d.BCOLFUNCTION_SUPERPO
        || t.POLSTYLE_SUPERPO != d.POLSTYLE_SUPERPO)
        return true;
    for (const ColorOption &o : colorOptions)
        if (t.*(o.Member) != d.*(o.Member))
            return true;
    return false;
}

void TFTextOptions::IsToBeReInitialized()
{
    reinitialisertous->setEnabled(ToBeReInitialized());
}

// Only ever enables the button. Going back to the design values by hand does not disable it again,
// as what was saved earlier may still be something else; a successful save does.
void TFTextOptions::CanSaveDefault()
{
    if (ToBeReInitialized())
        tousparametresdefaut->setEnabled(true);
}

// The common end of the handlers, to be called once the new value is in textOptions(), since all
// three steps read it from there.
void TFTextOptions::afterChange()
{
    RichEditUpdate();
    CanSaveDefault();
    IsToBeReInitialized();
}

// Copies name, size and style into the two shared fonts. It must follow any change to one of those
// three, or the entry and recall fonts would keep the old look. Their colours are kept apart and
// updated by storeCurrentColor.
void TFTextOptions::applyFontsToShared()
{
    TextOptions &t = textOptions();
    ApplyFontStyle(t.EntryFont, t.POLNAME_ALL, t.POLSIZE_ALL, t.POLSTYLE_ALL);
    ApplyFontStyle(t.RecallFont, t.POLNAME_ALL, t.POLSIZE_ALL, t.POLSTYLE_ALL);
}

// ---------------------------------------------------------------- AllInit

void TFTextOptions::AllInit()
{
    // Loads every control from the options. It runs at creation and again after a reset, so it
    // must also give the right result on controls that are already filled.
    TextOptions &t = textOptions();
    // The font list is filled and measured once; a later run only changes the selection. The
    // character sets come before the heights, which depend on them, and -1 lets the first measured
    // height become the maximum.
    if (ComboBoxFontNames->count() == 0) {
        ComboBoxFontNamesInit(ComboBoxFontNames, t.POLNAME_ALL);
        ComboBoxFontNamesInitCharSets();
        MaxFontItemHeight = -1;
        ComboBoxFontNamesInitItemSizes();
        // Every row as tall as the tallest: the list shows sixteen of them when dropped down,
        // which is the row count computed from the tallest item for rows of the standard height.
        if (MaxFontItemHeight > 0)
            ComboBoxFontNames->setMaxVisibleItems(16);
    }
    {
        // For a missing font the row selected is the family drawn in its place. Unblocked,
        // ComboBoxFontNamesChange would write that family over the name the user had chosen.
        const QSignalBlocker block(ComboBoxFontNames);
        ComboBoxFontNames->setCurrentIndex(ComboBoxFontNames->findText(catalogueFamily(t.POLNAME_ALL)));
    }
    ComboBoxFontSizesInit(ComboBoxFontSizes, t.POLSIZE_ALL, t.POLNAME_ALL);
    // A font missing here offers the scripts of the family drawn in its place.
    ComboBoxFontScriptsInit(ComboBoxFontScripts, TextOptionsCharset(), catalogueFamily(t.POLNAME_ALL));

    const std::pair<QCheckBox *, int> boxes[] = {{CheckBoxUnderLine, fsUnderline},
                                                 {CheckBoxStrikeOut, fsStrikeOut},
                                                 {CheckBoxGras, fsBold},
                                                 {CheckBoxItalique, fsItalic}};
    // The style is a set of bits and each box shows one of them: with bold and underline set, two
    // boxes are ticked.
    for (const auto &[box, bit] : boxes)
        box->setChecked(t.POLSTYLE_ALL & bit);
    TBItemSouligne->setChecked(t.POLSTYLE_SUPERPO & fsUnderline);
    TBItemColFunctions->setChecked(t.BCOLFUNCTION_SUPERPO);

    // Emptied first so that a second run replaces the thirteen colours instead of adding to them.
    // The colours enter the shared palette before MakeTToolBarColors runs below.
    TextColors.clear();
    TColorsContainer &palette = ColorsContainer();
    for (int i = 0; i < ColorCount; ++i) {
        TextColors.append(OptionColor(i));
        palette.AddColor(OptionColor(i));
    }
    RichEditUpdate();
    MakeTToolBarColors();
    for (int i = 0; i < ColorCount; ++i)
        TBToolBarColorsBeforePopup(ColorButtons[size_t(i)], OptionColor(i));
    RichEditUpdate();
}

// ---------------------------------------------------------------- previews

void TFTextOptions::RichEditUpdate()
{
    // Rewrites the five previews from the current options, then refreshes the entry windows.
    // Nothing is kept between calls, so it can be called after any change.
    const TextOptions &t = textOptions();
    TRichCharFormat format;
    format.Name = t.POLNAME_ALL;
    format.Charset = TextOptionsCharset();
    format.Size = t.POLSIZE_ALL;
    format.Style = t.POLSTYLE_ALL;
    // Writes one preview from coloured pieces laid end to end. Style bits in extraStyle are added
    // to a copy of the format, so they do not reach the next preview.
    auto fill = [&](TEntryRichEdit *edit, TColor back,
                    std::initializer_list<std::pair<QString, TColor>> pieces, int extraStyle = 0) {
        edit->Clear();
        edit->SetBackColor(back);
        TRichCharFormat f = format;
        f.Style |= extraStyle;
        int at = 0;
        for (const auto &[text, color] : pieces) {
            f.Color = color;
            edit->InsertText(at, text, f);
            // The next piece starts where this one ends. In the analysed sample the first piece
            // has 15 characters and "0,150987" has 8, so "+" goes in at 23.
            at += int(text.size());
        }
    };
    fill(RichEditFRAPPE, t.COLBKG_FRAPPE, {{TypedSample, t.COLTXT_FRAPPE}});
    const TColor op = t.COLTXT_ANAOPVAL, re = t.COLTXT_ANAREVAL;
    // One piece per colour, so that operators, real parts, the imaginary part and the error text
    // are all visible at once. The imaginary unit comes from the evaluation state, so the sample
    // uses the symbol in force.
    fill(RichEditANA, t.COLBKG_ANA,
         {{QStringLiteral("(exp(0)*sin(x/("), op},
          {QStringLiteral("0,150987"), re},
          {QStringLiteral("+"), op},
          {QStringLiteral("3,458") + evalState().ComplexNumberString, t.COLTXT_ANAIMVAL},
          {QStringLiteral(")))*phermite("), op},
          {QStringLiteral("0"), re},
          {QStringLiteral(";"), op},
          {QStringLiteral("0"), re},
          {QStringLiteral(")^(x-"), op},
          {QStringLiteral("1"), re},
          {QStringLiteral(")"), op},
          {QStringLiteral("@erreur"), t.COLTXT_ANAERR}});
    fill(RichEditPAJOUT, t.COLBKG_PAJOUT, {{AddedSample, t.COLTXT_PAJOUT}});
    fill(RichEditRAPPEL, t.COLBKG_RAPPEL, {{AddedSample, t.COLTXT_RAPPEL}});
    // With "f(x)" checked, three fixed colours stand in for those of plotted functions;
    // COLTXT_SUPERPO is left out but not lost.
    const bool own = t.BCOLFUNCTION_SUPERPO;
    // Each piece begins with a line break, so the first line stays empty and the three functions
    // fill the next ones: four lines in all.
    fill(RichEditSUPERPO, t.COLBKG_SUPERPO,
         {{QStringLiteral("\rasin(x)"), own ? TColor(0x0000FF) : t.COLTXT_SUPERPO},
          {QStringLiteral("\rsin(x)/x"), own ? TColor(0x33CC33) : t.COLTXT_SUPERPO},
          {QStringLiteral("\rcos(x)"), own ? TColor(0xFF0000) : t.COLTXT_SUPERPO}},
         t.POLSTYLE_SUPERPO);
    // Inserting leaves no promise about the caret; this puts it at the start of each sample.
    for (TEntryRichEdit *e : {RichEditFRAPPE, RichEditANA, RichEditPAJOUT, RichEditRAPPEL, RichEditSUPERPO})
        e->SetCaretPosition(0);

    // The caret displays of the entry windows show the new look as well.
    if (TForm1 *calculator = Form1(); calculator && calculator->isVisible())
        calculator->UpdateCursorAndBlockPos(false);
    // Either graph window may not exist. Unlike the calculator, an existing one is refreshed even
    // while hidden.
    for (TFGraphiques *graph : {FGraphiques(), FGraphiquesClone()})
        if (graph)
            graph->UpdateCursorAndBlockPos(false);
}

// ---------------------------------------------------------------- colours

void TFTextOptions::MakeTToolBarColors()
{
    TBSubmenuItem1->MakeTToolBarColors();
}

void TFTextOptions::TBToolBarColorsBeforePopup(TColorMenuButton *button, TColor color)
{
    TBSubmenuItem1->TBToolBarColorsBeforePopup(button, color);
}

// Stores a colour in the option of the button whose menu is in use, and marks that button with it.
// Does nothing when the menu has no current button of this dialog. Redrawing is left to the
// caller.
void TFTextOptions::storeCurrentColor(TColor color)
{
    TColorMenuButton *button = CurrentColorItem();
    const int index = ColorIndexOf(button);
    if (index < 0)
        return;
    TBToolBarColorsBeforePopup(button, color);
    TextOptions &t = textOptions();
    t.*(colorOptions[index].Member) = color;
    // Three of the colours also have a copy among the shared entry and recall fields, which must
    // change with the option. The other options have no such copy here.
    switch (index) {
    case iCOLTXT_FRAPPE:
        t.EntryFontColor = color;
        break;
    case iCOLTXT_RAPPEL:
        t.RecallFontColor = color;
        break;
    case iCOLBKG_RAPPEL:
        t.RecallBackColor = color;
        break;
    case iCOLTXT_SUPERPO:
        // A colour of its own for that text: the functions' colours no longer apply.
        t.BCOLFUNCTION_SUPERPO = false;
        TBItemColFunctions->setChecked(false);
        break;
    default:
        break;
    }
}

// A swatch is already in the palette, so storing it and refreshing is enough; the swatches need no
// rebuilding as they do after the colour dialog.
void TFTextOptions::TToolBarSubColorItemClick(TColor color)
{
    storeCurrentColor(color);
    afterChange();
}

void TFTextOptions::TBItemAutresCouleursClick()
{
    TColorMenuButton *button = CurrentColorItem();
    const int index = ColorIndexOf(button);
    if (index < 0)
        return;
    // The dialog starts from the option's colour, which is also what remains in it if the user
    // cancels.
    ColorDialog.Color = OptionColor(index);
    ColorDialog.execute();
    // The old colour comes back when the user cancels; it is stored all the same.
    const TColor color = ColorDialog.Color;
    storeCurrentColor(color);
    CanSaveDefault();
    IsToBeReInitialized();
    RichEditUpdate();
    // The colour joins the shared palette before the toolbars are rebuilt, so that they can offer
    // it. The loop below then gives each button its own option's colour again.
    ColorsContainer().AddColor(color);
    UpdateAllToolBarColors();
    MakeTToolBarColors();
    for (int i = 0; i < ColorCount; ++i)
        TBToolBarColorsBeforePopup(ColorButtons[size_t(i)], OptionColor(i));
}

// ---------------------------------------------------------------- font

void TFTextOptions::ComboBoxFontNamesInitCharSets()
{
    // Fills FontCharsets with one entry per row, in row order; the delegate and the row heights
    // look them up by row. It must run again if the list is ever refilled.
    const TMyFontList &list = SystemFontList();
    FontCharsets.clear();
    for (int i = 0; i < ComboBoxFontNames->count(); ++i) {
        const QString name = ComboBoxFontNames->itemText(i);
        QStringList scripts;
        list.GetScripts(name, scripts);
        int charset;
        // 0 for a font without scripts, and -1 for one whose single script is "autre" or "other"
        // in any case, so that its name is written in the list font. A font having that script
        // among several takes the catalogue's value.
        if (scripts.isEmpty())
            charset = 0;
        else if (scripts.size() == 1 && (scripts.first().toLower() == QLatin1String("autre")
                                         || scripts.first().toLower() == QLatin1String("other")))
            charset = -1;
        else
            charset = list.GetFontCharset(name);
        FontCharsets.append(charset);
    }
}

int TFTextOptions::ComboBoxFontNamesItemHeight(int index) const
{
    // A row outside the list gets the height of a plain line in the box's own font.
    if (index < 0 || index >= ComboBoxFontNames->count())
        return QFontMetrics(ComboBoxFontNames->font()).height() + 2;
    const QString name = ComboBoxFontNames->itemText(index);
    const int charset = FontCharsets.value(index, 0);
    const QFont own = FontNameDelegate::fontNamed(ComboBoxFontNames->font(), name);
    // The row must hold both pieces: a name 13 high and a sample 18 high give 20, the larger one
    // plus a margin of 2.
    if (charset == 1 || charset == 2) {
        const QFont listFont = FontNameDelegate::fontNamed(ComboBoxFontNames->font(), ListFontName);
        return std::max(QFontMetrics(listFont).boundingRect(name).height(),
                        QFontMetrics(own).boundingRect(SymbolSample).height())
               + 2;
    }
    const QFont drawn = charset == -1 ? FontNameDelegate::fontNamed(ComboBoxFontNames->font(), ListFontName)
                                      : own;
    return QFontMetrics(drawn).boundingRect(name).height() + 2;
}

// Only raises MaxFontItemHeight, so the caller sets it to -1 first; otherwise an earlier, taller
// list would keep its height.
void TFTextOptions::ComboBoxFontNamesInitItemSizes()
{
    for (int i = 0; i < ComboBoxFontNames->count(); ++i)
        MaxFontItemHeight = std::max(MaxFontItemHeight, ComboBoxFontNamesItemHeight(i));
}

void TFTextOptions::ComboBoxFontNamesChange()
{
    TextOptions &t = textOptions();
    // No row is selected while the list is emptied or when a name is not found; the font in use is
    // then kept.
    if (ComboBoxFontNames->currentIndex() < 0)
        return;
    // The character set stays as it is with the new name.
    const int charset = TextOptionsCharset();
    // The character set had to be read before this line: with none chosen, TextOptionsCharset
    // derives it from the name replaced here. Storing it next turns it into a chosen one, which no
    // longer follows the font.
    t.POLNAME_ALL = ComboBoxFontNames->currentText();
    TextOptionsChosenCharset() = charset;
    applyFontsToShared();
    // The size and the script stay; the lists offer the new font's.
    ComboBoxFontSizesInit(ComboBoxFontSizes, t.POLSIZE_ALL, t.POLNAME_ALL);
    ComboBoxFontScriptsInit(ComboBoxFontScripts, TextOptionsCharset(), catalogueFamily(t.POLNAME_ALL));
    afterChange();
}

void TFTextOptions::ComboBoxFontSizesChange(const QString &text)
{
    TextOptions &t = textOptions();
    int size = t.POLSIZE_ALL;
    // Text that is not a number, which a program or a paste might bring, is replaced by the size
    // in use. The block keeps setEditText from calling this handler again.
    if (!TextOptionsSizeFromText(text, size)) {
        const QSignalBlocker block(ComboBoxFontSizes);
        ComboBoxFontSizes->setEditText(FormatInteger(t.POLSIZE_ALL));
        return;
    }
    t.POLSIZE_ALL = size;
    // "007" is taken as 7 and the box rewritten to match. An empty box is left empty although the
    // size becomes 1, or a 1 would appear under the user's hands.
    if (!text.isEmpty() && text != FormatInteger(size)) {
        // A size beyond the range is shown as the size taken.
        const QSignalBlocker block(ComboBoxFontSizes);
        ComboBoxFontSizes->setEditText(FormatInteger(size));
    }
    applyFontsToShared();
    afterChange();
}

void TFTextOptions::ComboBoxFontScriptsChange()
{
    const QString script = ComboBoxFontScripts->currentText();
    // No selected row, as with a font that has no scripts, leaves the chosen character set as it
    // was.
    if (script.isEmpty())
        return;
    // The shared fonts need no update here, since ApplyFontStyle is given name, size and style but
    // no character set.
    TextOptionsChosenCharset() = SystemFontList().CharsetOfScript(script);
    afterChange();
}

// ---------------------------------------------------------------- styles

void TFTextOptions::CheckBoxUnderLineClick(QCheckBox *box)
{
    // Serves the four style boxes. An unknown box leaves bit at 0 and changes nothing.
    int bit = 0;
    if (box == CheckBoxUnderLine)
        bit = fsUnderline;
    else if (box == CheckBoxStrikeOut)
        bit = fsStrikeOut;
    else if (box == CheckBoxGras)
        bit = fsBold;
    else if (box == CheckBoxItalique)
        bit = fsItalic;
    if (!bit)
        return;
    TextOptions &t = textOptions();
    // Only the box's own bit changes: with bold and underline set, unticking underline leaves
    // bold.
    t.POLSTYLE_ALL = box->isChecked() ? (t.POLSTYLE_ALL | bit) : (t.POLSTYLE_ALL & ~bit);
    applyFontsToShared();
    afterChange();
}

void TFTextOptions::TBItemSouligneClick()
{
    TextOptions &t = textOptions();
    // This style is added to the general one in the preview, so clearing it here still shows an
    // underline when the general "Souligné" box is ticked.
    t.POLSTYLE_SUPERPO = TBItemSouligne->isChecked() ? (t.POLSTYLE_SUPERPO | fsUnderline)
                                                     : (t.POLSTYLE_SUPERPO & ~fsUnderline);
    afterChange();
}

void TFTextOptions::TBItemColFunctionsClick()
{
    TextOptions &t = textOptions();
    t.BCOLFUNCTION_SUPERPO = TBItemColFunctions->isChecked();
    // The button shows the stored colour again. It was kept while the functions' own colours
    // applied, and it is used once more as soon as "f(x)" is unchecked.
    TBToolBarColorsBeforePopup(ColorButtons[iCOLTXT_SUPERPO], t.COLTXT_SUPERPO);
    afterChange();
}

// ---------------------------------------------------------------- buttons

void TFTextOptions::tousparametresdefautClick()
{
    // Disabled at once, so that after a successful save it stays so until a later change calls
    // CanSaveDefault.
    tousparametresdefaut->setEnabled(false);
    if (!SaveTextOptions()) {
        // Nothing was kept: the button stays available for another try.
        tousparametresdefaut->setEnabled(true);
        ShowMessageReset(SettingsErrorText());
    }
}

void TFTextOptions::reinitialisertousClick()
{
    // The design values, the script being the default font's and the shared fonts and colours
    // following them.
    textOptions().reset();
    // Dropping the chosen script must come before AllInit, which selects the script row and draws
    // the previews from TextOptionsCharset.
    TextOptionsChosenCharset() = -1;
    AllInit();
    // CanSaveDefault would not do this, as nothing differs from the design values now. The user
    // must still be able to save them over the options kept earlier.
    tousparametresdefaut->setEnabled(true);
    reinitialisertous->setEnabled(false);
}

void TFTextOptions::cmdExitClick()
{
    // A visible dialog gets there through closeEvent; one that is not shown has its closing step
    // run directly.
    if (isVisible())
        close();
    else
        FormCloseQuery();
}

// ---------------------------------------------------------------- life

void TFTextOptions::RestoreOpenerCursor()
{
    // An ordinary run comes here twice, from showEvent and from RunTextOptions after the dialog
    // has ended, so releasing an already released guard has to be harmless.
    OpenerBusy.release();
}

void TFTextOptions::showEvent(QShowEvent *event)
{
    // Each showing arms FormCloseQuery again; otherwise a dialog shown a second time would end
    // without passing on its fonts.
    closed_ = false;
    RichEditUpdate();
    RestoreOpenerCursor();
    TModalForm::showEvent(event);
}

// The closing step, reached from closeEvent, done, cmdExitClick and RunTextOptions. One closing
// can pass through several of these, and closed_ lets the first do the work. The flag is set
// before the call so that coming back here meanwhile does nothing.
void TFTextOptions::FormCloseQuery()
{
    if (closed_)
        return;
    closed_ = true;
    // Without the main window there is nothing to pass the font on to, but the dialog still counts
    // as closed.
    if (Form1())
        ApplyEntryFontToAll(this);
}

void TFTextOptions::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    TModalForm::closeEvent(event);
}

// Covers an end that does not start with a close event, such as Escape, which a Qt dialog turns
// into a call of done.
void TFTextOptions::done(int result)
{
    FormCloseQuery();
    TModalForm::done(result);
}

void RunTextOptions(QWidget *owner)
{
    // The busy state covers the creation, which has to read and measure every font of the list.
    BusyGuard opening;
    TFTextOptions *form = nullptr;
    // Any standard exception thrown while the dialog is built ends in the memory message below,
    // and the caller sees none of it.
    try {
        form = new TFTextOptions(owner);
    } catch (const std::exception &) {
        form = nullptr;
    }
    if (!form) {
        // Released before the message, so that the user does not answer it under a busy cursor.
        opening.release();
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        return;
    }
    // The guard moves into the form so that the busy state lasts until showEvent ends it, not
    // until this function returns.
    form->OpenerBusy = std::move(opening);
    form->ShowModal();
    // The cursor comes back when the dialog shows; a run that never showed it ends it here.
    form->RestoreOpenerCursor();
    // Does nothing if closing the dialog has already done the work. It has to come before the
    // delete, as it hands the form to ApplyEntryFontToAll.
    form->FormCloseQuery();
    // Deleted here rather than left to the owner, so that the destructor withdraws the colour
    // toolbar callback as soon as the run is over.
    delete form;
}

} // namespace jorvane
