/*
 * Lets the user change the entry font held in the shared text options, and carries each change out
 * to the windows. A handler first writes its value into textOptions() and then calls the function
 * given to BuildEntryFontBar. ApplyEntryFontToAll reads those options back, restyles the shared
 * fonts and the calculator's editors, then runs the registered followers. A follower made by
 * FollowEntryFont restyles one editor and refreshes its bar from the same options. The handlers
 * use the controls and apply_ untested, so BuildEntryFontBar must run before them.
 */
#include "graphwidgets/menus/entryfontbar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolBar>

#include <vector>

#include "common/text/fontstyles.h"
#include "common/text/numberformat.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/fontcombos.h"
#include "platform/fontlist.h"
#include "graphwidgets/links/calculatorlinks.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

class EntryFontNameDelegate final : public QStyledItemDelegate {
public:
    // The bar is only pointed to, not owned, so it must outlive the list that paints through it.
    EntryFontNameDelegate(TEntryFontBar *bar, QObject *parent) : QStyledItemDelegate(parent), bar_(bar) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class's painting is not called, so what the bar draws here is the whole item.
        bar_->ComboBoxFontNamesDrawItem(*painter, option.rect, index.row());
    }

private:
    TEntryFontBar *bar_;
};

// Only digits, Enter and Backspace reach the size box.
class EntryFontSizeKeyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(event);
            const QString text = k->text();
            // Enter and Backspace carry control characters as their text, so they are let through
            // before the character test; without Enter the line edit would never emit
            // returnPressed.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Backspace)
                return false;
            // Keys without text, such as the arrows, pass on; a key with text is judged by its
            // first character. Returning true swallows the event.
            if (!text.isEmpty() && !FontSizeKeyAllowed(text.at(0)))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

struct EntryFontFollower {
    // Becomes null by itself when the owner is destroyed, so no call is needed to unregister.
    QPointer<QObject> Owner;
    std::function<void(QObject *)> Follow;
};

std::vector<EntryFontFollower> &entryFontFollowers()
{
    static std::vector<EntryFontFollower> list;
    return list;
}

} // namespace

void TEntryFontBar::BuildEntryFontBar(QMainWindow *window, const QList<QPixmap> &kindImages,
                                      std::function<void(QObject *sender)> apply)
{
    apply_ = std::move(apply);
    // The handlers' connections go with this object, made before the bar's controls: it is
    // destroyed (and they are cut) before the window destroys the controls.
    auto *context = new QObject(window);
    TBToolbarFont = window->addToolBar(QStringLiteral("Police"));
    TBToolbarFont->setObjectName(QStringLiteral("TBToolbarFont"));
    ComboBoxFontNames = new QComboBox(TBToolbarFont);
    ComboBoxFontNames->setObjectName(QStringLiteral("ComboBoxFontNames"));
    ComboBoxFontNames->setMinimumContentsLength(16);
    ComboBoxFontNames->setItemDelegate(new EntryFontNameDelegate(this, ComboBoxFontNames));
    ComboBoxFontSizes = new QComboBox(TBToolbarFont);
    ComboBoxFontSizes->setObjectName(QStringLiteral("ComboBoxFontSizes"));
    ComboBoxFontSizes->setEditable(true);
    // Keeps a size typed by hand from being added to the list on Enter.
    ComboBoxFontSizes->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxFontSizes->setMinimumContentsLength(3);
    // Typed keys go to the line edit, not to the combo box, and lineEdit() is null until
    // setEditable(true) has run.
    ComboBoxFontSizes->lineEdit()->installEventFilter(new EntryFontSizeKeyFilter(ComboBoxFontSizes));
    TBToolbarFont->addWidget(ComboBoxFontNames);
    TBToolbarFont->addWidget(ComboBoxFontSizes);
    AddBoldItalicItems(TBToolbarFont, TBItemGras, TBItemItalique);
    TBItemGras->setToolTip(QStringLiteral("Texte en gras"));
    for (QAction *a : {TBItemGras, TBItemItalique}) {
        // The handler toggles the tick itself.
        QObject::connect(a, &QAction::triggered, context, [this, a](bool checked) {
            // Qt has already flipped a checkable action when triggered arrives. Off, then clicked:
            // checked is true, this line puts it back to false, and TBItemGrasClick turns it to
            // true again.
            a->setChecked(!checked);
            TBItemGrasClick(a);
        });
    }
    FillFontNameCombo(ComboBoxFontNames, textOptions().POLNAME_ALL, kindImages);
    UpdateFontToolBar();
    // textActivated comes only from a choice by the user, so setting the index in
    // UpdateFontToolBar does not apply the font again.
    QObject::connect(ComboBoxFontNames, &QComboBox::textActivated, context, [this] { ComboBoxFontNamesChange(); });
    // With NoInsert, a typed size that is not in the list emits no textActivated, so Enter is
    // listened to as well.
    QObject::connect(ComboBoxFontSizes->lineEdit(), &QLineEdit::returnPressed, context,
                     [this] { ComboBoxFontSizesChange(ComboBoxFontSizes->currentText()); });
    QObject::connect(ComboBoxFontSizes, &QComboBox::textActivated, context,
                     [this](const QString &text) { ComboBoxFontSizesChange(text); });
}

void TEntryFontBar::UpdateFontToolBar()
{
    if (!ComboBoxFontNames)
        return;
    const TextOptions &t = textOptions();
    {
        const QSignalBlocker block(ComboBoxFontNames);
        // findText gives -1 for a family that is not in the list, which leaves the box with no
        // choice.
        ComboBoxFontNames->setCurrentIndex(ComboBoxFontNames->findText(ShownFontFamily(t.POLNAME_ALL)));
    }
    FillFontSizeCombo(ComboBoxFontSizes, t.POLSIZE_ALL, t.POLNAME_ALL);
    // setChecked does not emit triggered, so showing the style does not run TBItemGrasClick.
    TBItemGras->setChecked(t.POLSTYLE_ALL & fsBold);
    TBItemItalique->setChecked(t.POLSTYLE_ALL & fsItalic);
}

void TEntryFontBar::ComboBoxFontNamesChange()
{
    textOptions().POLNAME_ALL = ComboBoxFontNames->currentText();
    apply_(ComboBoxFontNames);
}

void TEntryFontBar::ComboBoxFontSizesChange(const QString &text)
{
    TextOptions &t = textOptions();
    // The option itself receives the size read, so it is already stored when apply_ runs; on
    // failure apply_ is not called.
    if (!ReadFontSizeText(text, t.POLSIZE_ALL)) {
        // Not a whole number: the previous size stays and is shown again.
        ComboBoxFontSizes->setEditText(FormatInteger(t.POLSIZE_ALL));
        return;
    }
    apply_(ComboBoxFontSizes);
}

void TEntryFontBar::TBItemGrasClick(QAction *sender)
{
    // Any sender other than the italic item counts as bold.
    const int bit = sender == TBItemItalique ? fsItalic : fsBold;
    sender->setChecked(!sender->isChecked());
    TextOptions &t = textOptions();
    // Only the sender's bit changes: with bold set, ticking italic gives both, and unticking bold
    // then leaves italic.
    t.POLSTYLE_ALL = sender->isChecked() ? (t.POLSTYLE_ALL | bit) : (t.POLSTYLE_ALL & ~bit);
    apply_(sender);
}

void TEntryFontBar::ComboBoxFontNamesDrawItem(QPainter &painter, const QRect &rect, int index)
{
    if (index < 0 || index >= ComboBoxFontNames->count())
        return;
    painter.fillRect(rect, ComboBoxFontNames->view() ? ComboBoxFontNames->view()->palette().base()
                                                     : ComboBoxFontNames->palette().base());
    painter.setPen(ComboBoxFontNames->palette().color(QPalette::Text));
    painter.setFont(ComboBoxFontNames->font());
    const QFontMetrics fm(painter.font());
    // drawText takes the baseline, so the ascent is added: with a top of 40 and an ascent of 11
    // the baseline is 52.
    painter.drawText(rect.left() + 17, rect.top() + 1 + fm.ascent(), ComboBoxFontNames->itemText(index));
    // The picture fills 14 pixels from left + 1, so names starting at left + 17 line up with or
    // without one.
    const QIcon icon = ComboBoxFontNames->itemIcon(index);
    if (!icon.isNull())
        painter.drawPixmap(QRect(rect.left() + 1, rect.top() + 2, 14, 12), icon.pixmap(14, 12));
}

void AddEntryFontFollower(QObject *owner, std::function<void(QObject *sender)> follow)
{
    std::vector<EntryFontFollower> &list = entryFontFollowers();
    // Dead entries are removed only here; TellEntryFontFollowers merely skips them.
    std::erase_if(list, [](const EntryFontFollower &f) { return !f.Owner; });
    list.push_back({owner, std::move(follow)});
}

void TellEntryFontFollowers(QObject *sender)
{
    // A copy: a follower may add another.
    const std::vector<EntryFontFollower> list = entryFontFollowers();
    // The owner is tested at its turn, because an earlier follower may have destroyed it.
    for (const EntryFontFollower &f : list)
        if (f.Owner)
            f.Follow(sender);
}

void TEntryFontBar::FollowEntryFont(QObject *owner, TEntryRichEdit *const *editor)
{
    // The lambda keeps this and the address of the editor pointer, so both must stay valid as long
    // as owner lives.
    AddEntryFontFollower(owner, [this, editor](QObject *sender) {
        const TextOptions &t = textOptions();
        if (TEntryRichEdit *e = *editor)
            e->SetAllFont(t.POLNAME_ALL, SystemFontList().GetFontCharset(t.POLNAME_ALL), t.POLSTYLE_ALL, t.POLSIZE_ALL);
        // The box being typed in keeps its text.
        if (sender != ComboBoxFontSizes)
            UpdateFontToolBar();
    });
}

// The shared entry font applied: both shared font objects, the calculator's editors, then every
// window that follows the font.
void ApplyEntryFontToAll(QObject *sender)
{
    // Nothing is taken from the sender's value: the new font must be in the options before this
    // call.
    TextOptions &t = textOptions();
    ApplyFontStyle(t.EntryFont, t.POLNAME_ALL, t.POLSIZE_ALL, t.POLSTYLE_ALL);
    ApplyFontStyle(t.RecallFont, t.POLNAME_ALL, t.POLSIZE_ALL, t.POLSTYLE_ALL);
    if (ICalculatorCommands *c = calculatorCommands())
        c->ApplyEditFonts(sender);
    TellEntryFontFollowers(sender);
}

} // namespace jorvane
