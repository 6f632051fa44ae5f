// The Edit items of a graph window: their commands, the clipboard formats of the drawing
// objects, the standard edit commands and the refresh of the items.
#include "graphwidgets/menus/editcommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "common/files/pictures.h"
#include "controls/entries/editfocuswatch.h"
#include "controls/entries/entryrichedit.h"
#include "controls/pictures/picturesave.h"
#include "controls/widgets/recentfilelist.h"
#include "platform/messagedialog.h"
#include "platform/objectclipboard.h"

#include <QApplication>
#include <QPalette>
#include <QPixmap>
#include <memory>
#include <new>
#include <vector>

namespace jorvane {

namespace {

const char CommandProperty[] = "jorvaneEditCommand";

// Each pair lists the two forms in which one kind of object may be found; either is enough for the
// object to count as present. editHoldsFormat takes arrays of exactly two names, so adding a form
// means changing its parameter too.
const char *const GroupFormats[] = {"CF_MYGROUPOBJECTVS1P1", "CF_MYGROUPOBJECTVS1P0"};
const char *const BitmapFormats[] = {"CF_MYBITMAPOBJECTVS1P1", "CF_MYBITMAPOBJECTVS1P0"};
const char *const TextFormats[] = {"CF_MYTEXTOBJECTVS1P1", "CF_MYTEXTOBJECTVS1P0"};
const char *const ArrowFormats[] = {"CF_MYARROWOBJECTVS1P1", "CF_MYARROWOBJECTVS1P0"};

} // namespace

const QMimeData *ClipboardMimeData()
{
    // Qt's clipboard needs a GUI application. With a core application, or none, the answer is
    // null, which the object and picture tests read as holding nothing. The data remains the
    // clipboard's and may be replaced, so it is fetched again for each use.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard()->mimeData();
}

namespace {

bool editHoldsFormat(const QMimeData *data, const char *const (&formats)[2])
{
    if (!data)
        return false;
    for (const char *f : formats)
        if (data->hasFormat(PrivateClipboardMimeType(QString::fromLatin1(f))))
            return true;
    return false;
}

} // namespace

// Text is pasted as the entries paste it: an empty text is nothing to paste.
bool ClipboardHoldsText(const QMimeData *data) { return MimeHoldsEntryText(data); }
bool ClipboardHoldsPicture(const QMimeData *data) { return data && data->hasImage(); }

bool ClipboardHoldsObject(const QMimeData *data, TObjectFormat kind)
{
    switch (kind) {
    case TObjectFormat::Group: return editHoldsFormat(data, GroupFormats);
    case TObjectFormat::Bitmap: return editHoldsFormat(data, BitmapFormats);
    case TObjectFormat::Text: return editHoldsFormat(data, TextFormats);
    case TObjectFormat::Arrow: return editHoldsFormat(data, ArrowFormats);
    }
    return false;
}

void SetEditCommand(QAction *item, EditCommand command) { item->setProperty(CommandProperty, int(command)); }

// An item that was never given a command has no such property; the invalid QVariant converts to 0,
// which is ecNone.
EditCommand EditCommandOf(const QAction *item) { return EditCommand(item->property(CommandProperty).toInt()); }

// The order of the tests settles what is pasted when several forms are present. Data holding a
// text object and plain text gives Text; plain text beside an arrow gives PlainText; a bitmap
// object accompanied by an ordinary image gives Shape, because the picture test comes last.
TPasteKind ClipboardPasteKind(const QMimeData *data)
{
    if (ClipboardHoldsObject(data, TObjectFormat::Group))
        return TPasteKind::Group;
    if (ClipboardHoldsObject(data, TObjectFormat::Bitmap))
        return TPasteKind::Shape;
    if (ClipboardHoldsObject(data, TObjectFormat::Text))
        return TPasteKind::Text;
    if (ClipboardHoldsText(data))
        return TPasteKind::PlainText;
    if (ClipboardHoldsObject(data, TObjectFormat::Arrow))
        return TPasteKind::Arrow;
    if (ClipboardHoldsPicture(data))
        return TPasteKind::Picture;
    return TPasteKind::None;
}

// Appends a new object of the kind, lets it read the clipboard, then either takes it out again or
// makes it the selection. PlainText, Picture and None have no object to read and return false
// before any list is touched.
bool PasteObjectFromClipboard(IDrawingHost *owner, QImage *bitmap, TGraphObjectTables &t,
                              TPasteKind kind, double xMin, double xMax, double yMin, double yMax)
{
    // The selection before the read: unselected only once the read succeeded.
    std::vector<bool *> selected;
    // The addresses point into the objects, not into the lists, so they stay valid when a list
    // grows during the read. They would dangle if an object were destroyed before the flags are
    // cleared.
    const auto keep = [&selected](auto &list) {
        for (const auto &o : list)
            if (o->IsSelect)
                selected.push_back(&o->IsSelect);
    };
    keep(t.GroupObjects);
    keep(t.BitMapObjects);
    keep(t.TextObjects);
    keep(t.ArrowObjects);
    if (t.SelectObject && t.SelectObject->IsSelect)
        selected.push_back(&t.SelectObject->IsSelect);
    bool failed = false;
    const auto read = [&](auto &list, auto object) {
        auto *o = object.get();
        // The object is in its list before it reads, and the read may take it out again, as a
        // group does that only carried others. The plain pointer o is kept to look for it
        // afterwards.
        list.push_back(std::move(object));
        o->SetWorldWindow(xMin, xMax, yMin, yMax);
        try {
            o->PasteFromClipboard(failed);
        } catch (const std::bad_alloc &) {
            // Running out of memory ends like any other failed read: the half-read object is
            // erased below.
            failed = true;
        }
        // Searched for by address because the read may have added or removed entries, so the last
        // one need not be this object. Until it is found, o is only compared and not dereferenced.
        const auto at = std::find_if(list.begin(), list.end(), [o](const auto &p) { return p.get() == o; });
        if (failed) {
            if (at != list.end())
                list.erase(at);
        } else {
            // Only flags noted before the read are cleared. Objects that a group released during
            // the read are not among them and so remain selected.
            for (bool *flag : selected)
                *flag = false;
            // A group that only carried several objects has given them to the window, selected.
            if (at != list.end())
                o->IsSelect = true;
        }
    };
    switch (kind) {
    case TPasteKind::Group: read(t.GroupObjects, std::make_unique<TGroupObject>(owner, bitmap)); break;
    case TPasteKind::Shape:
        read(t.BitMapObjects, std::make_unique<TBitMapObject>(owner, bitmap, botFromClipBoard));
        break;
    case TPasteKind::Text: read(t.TextObjects, std::make_unique<TTextObject>(owner, bitmap, QString())); break;
    case TPasteKind::Arrow: read(t.ArrowObjects, std::make_unique<TArrowObject>(owner, bitmap)); break;
    default: return false;
    }
    // Reached after a failed read as well as a successful one, since the list has changed in
    // between either way.
    t.RebuildTabBaseGraphObject();
    return !failed;
}

void LoadObjectPicture(const QString &path, QImage &picture, bool &failed, TRecentFileList *recent)
{
    failed = false;
    bool read = false;
    try {
        read = LoadPictureFile(path, picture);
    } catch (...) {
        // An exception of whatever type counts as an unreadable file and leads to the message
        // below, so none from the reader gets past this point.
        read = false;
    }
    // A reader that reports success but leaves a null image is treated as a failure too.
    if (read && !picture.isNull()) {
        if (picture.width() > 0 || picture.height() > 0) {
            if (recent)
                recent->Add(path);
            // The recent-files button of each window's standard tool bar shows once a list
            // holds a file.
            for (QWidget *window : QApplication::topLevelWidgets())
                ShowRecentFilesButton(window);
        }
        return;
    }
    // The failed read may have left something in the picture, so it is emptied. The path is also
    // dropped from the recent files, even if an earlier successful load had put it there.
    picture = QImage();
    if (recent)
        recent->Remove(path);
    const QColor window = QApplication::palette().color(QPalette::Window);
    ShowPictureMessage(QStringLiteral("Le fichier") + QLatin1Char(' ') + path + QLatin1Char('\r') +
                           QStringLiteral("ne peut être ouvert.") + QStringLiteral("\r\r") +
                           QStringLiteral("Le fichier est endommagé ou n'a pas un format d'image reconnu."),
                       QStringLiteral("Chargement de l'image impossible!"), TMsgDlgType::mtCustom, mbOK,
                       QPixmap::fromImage(CannotReadFilePicture(RGBColor(window.red(), window.green(), window.blue()))));
    failed = true;
}

// ---------------------------------------------------------------- standard edit commands

namespace {

// The edit control that has the keyboard focus (the one that had it while a menu has the keys),
// when it is one.
QWidget *editFocusedControl()
{
    QWidget *w = FocusOutsideMenus();
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
        return w;
    return nullptr;
}

// Whether the standard command applies to the focused edit control now.
} // namespace

// Each edit class is first reduced to the same three flags, then the command is judged once for
// all of them. For a read-only field with selected text, Copy and Select All are enabled while
// Cut, Delete and Paste are not. Commands that act on the graph fall to the default and give
// false.
bool StandardEditCommandEnabled(EditCommand command)
{
    QWidget *w = editFocusedControl();
    if (!w)
        return false;
    bool readOnly = false, selection = false, empty = true;
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        readOnly = e->isReadOnly();
        selection = e->hasSelectedText();
        empty = e->text().isEmpty();
    } else if (auto *e = qobject_cast<QTextEdit *>(w)) {
        readOnly = e->isReadOnly();
        selection = e->textCursor().hasSelection();
        empty = e->document()->isEmpty();
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
        readOnly = e->isReadOnly();
        selection = e->textCursor().hasSelection();
        empty = e->document()->isEmpty();
    }
    switch (command) {
    case ecStdCopy: return selection;
    case ecStdCut:
    case ecStdDelete: return selection && !readOnly;
    case ecStdPaste: return !readOnly && ClipboardHoldsText(ClipboardMimeData());
    case ecStdSelectAll: return !empty;
    default: return false;
    }
}

void RunStandardEditCommand(EditCommand command)
{
    // Tested again at the moment of running, because the focus, the selection or the clipboard may
    // have changed since the item was enabled. Passing the test also guarantees that the focused
    // control below is not null and that Cut, Copy and Delete have a selection.
    if (!StandardEditCommandEnabled(command))
        return;
    QWidget *w = editFocusedControl();
    // Delete is the one command the edit classes do not offer under a common name, so each caller
    // passes its own way of doing it.
    const auto run = [command](auto *e, auto &&removeSelection) {
        switch (command) {
        case ecStdCut: e->cut(); break;
        case ecStdCopy: e->copy(); break;
        case ecStdPaste: e->paste(); break;
        case ecStdDelete: removeSelection(); break;
        case ecStdSelectAll: e->selectAll(); break;
        default: break;
        }
    };
    // QLineEdit::del removes the selection when there is one, and otherwise the character after
    // the cursor; the test above ensures the first case.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        run(e, [e] { e->del(); });
    else if (auto *e = qobject_cast<QTextEdit *>(w))
        run(e, [e] {
            // textCursor returns a copy: removing the text through it changes the document, and
            // setTextCursor then gives the control the resulting position.
            QTextCursor c = e->textCursor();
            c.removeSelectedText();
            e->setTextCursor(c);
        });
    else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        run(e, [e] {
            QTextCursor c = e->textCursor();
            c.removeSelectedText();
            e->setTextCursor(c);
        });
}

// ---------------------------------------------------------------- the items

void RefreshEditItems(const TEditMenuItems &items, TGraphObjectTables &t, bool graphFocused,
                      bool hasFunctions, bool graphSelected)
{
    // A tells whether there is anything to select, B whether there is anything to erase. Fill
    // zones count only in B: a graph holding nothing else can be cut or deleted as a whole, yet
    // Select All stays disabled.
    const bool A = !t.BitMapObjects.empty() || !t.TextObjects.empty() || !t.ArrowObjects.empty() ||
                   !t.GroupObjects.empty() || t.SelectObject != nullptr;
    const bool B = A || hasFunctions || !t.FillZoneObjects.empty();
    const std::array<QAction *, 2> &cut = items.Cut, &copy = items.Copy, &paste = items.Paste,
                                   &del = items.Delete, &all = items.SelectAll;
    // n counts the selected objects, groups included, and g the selected groups alone. Both stay 0
    // when the graph lacks the focus, which disables grouping, ungrouping and Modify at the end.
    int n = 0, g = 0;
    if (graphFocused) {
        // 1. Paste.
        const QMimeData *data = ClipboardMimeData();
        const bool group = ClipboardHoldsObject(data, TObjectFormat::Group);
        const bool shape = ClipboardHoldsObject(data, TObjectFormat::Bitmap);
        // True exactly when ClipboardPasteKind would give something other than None; a new kind of
        // paste must be added in both places.
        const bool canPaste = (ClipboardHoldsPicture(data) && !shape && !group) || group || shape ||
                              ClipboardHoldsObject(data, TObjectFormat::Text) ||
                              ClipboardHoldsObject(data, TObjectFormat::Arrow) ||
                              ClipboardHoldsText(data);
        for (QAction *a : paste) {
            a->setEnabled(canPaste);
            SetEditCommand(a, canPaste ? ecPaste : ecNone);
        }
        // 2. What is selected.
        for (QAction *a : cut)
            a->setEnabled(false);
        for (QAction *a : del)
            a->setEnabled(false);
        // With three text objects of which two are selected, something becomes true, everything
        // false and n 2: Select All and grouping are then enabled, Modify is not.
        bool something = false, band = false, everything = true;
        const auto walk = [&](bool selected) {
            if (selected) {
                something = true;
                // The braces copy the arrays, but the copies hold the same QAction pointers, so
                // the real items are enabled.
                for (auto &items : {cut, copy, del})
                    for (QAction *a : items)
                        a->setEnabled(true);
            } else {
                everything = false;
            }
        };
        for (const auto &o : t.GroupObjects) {
            // A group without members counts neither as selected nor as unselected, so it cannot
            // keep Select All enabled by itself.
            if (!o->HasMembers())
                continue;
            walk(o->IsSelect);
            n += o->IsSelect ? 1 : 0;
            g += o->IsSelect ? 1 : 0;
        }
        const auto simple = [&](const auto &list) {
            for (const auto &o : list) {
                walk(o->IsSelect);
                n += o->IsSelect ? 1 : 0;
            }
        };
        simple(t.TextObjects);
        simple(t.ArrowObjects);
        simple(t.BitMapObjects);
        // The selection object enables Cut, Copy and Delete like the others but is left out of n,
        // so on its own it does not enable Modify.
        if (t.SelectObject) {
            walk(t.SelectObject->IsSelect);
            band = t.SelectObject->IsSelect;
        }
        // 3., 4.
        for (QAction *a : all) {
            a->setEnabled(A && !everything);
            SetEditCommand(a, ecSelectAll);
        }
        // A selected graph can be copied even when it is empty, while cutting or deleting it needs
        // something to erase.
        if (graphSelected) {
            for (QAction *a : copy)
                a->setEnabled(true);
            if (B)
                for (auto &items : {cut, del})
                    for (QAction *a : items)
                        a->setEnabled(true);
        }
        // 5. Captions, hints and commands.
        const auto set = [](QAction *a, const QString &caption, const QString &hint, EditCommand c) {
            // A disabled item keeps its earlier caption and command, so the command stored on it
            // may be out of date until it is enabled again.
            if (!a->isEnabled())
                return;
            a->setText(caption);
            a->setToolTip(hint);
            SetEditCommand(a, c);
        };
        // Selected objects take precedence over a selected graph: when both are selected, the
        // items act on the objects. Only the first item of each pair gets the suffix for the
        // selection object; the second keeps the short caption.
        if (something) {
            const QString tail = band ? QStringLiteral(" (la sélection)") : QString();
            set(items.Delete[0], QStringLiteral("S&upprimer") + tail,
                band ? QStringLiteral("S&upprimer (la sélection)") : QStringLiteral("Supprimer"), ecDelete);
            set(items.Copy[0], QStringLiteral("&Copier") + tail, QStringLiteral("Copier") + tail, ecCopy);
            set(items.Cut[0], QStringLiteral("Cou&per") + tail, QStringLiteral("Couper") + tail, ecCut);
            set(items.Delete[1], QStringLiteral("S&upprimer"), QStringLiteral("Supprimer"), ecDelete);
            set(items.Copy[1], QStringLiteral("&Copier"), QStringLiteral("Copier"), ecCopy);
            set(items.Cut[1], QStringLiteral("Cou&per"), QStringLiteral("Couper"), ecCut);
        } else {
            for (QAction *a : del)
                set(a, QStringLiteral("S&upprimer (effacer le graphique)"),
                    QStringLiteral("Supprimer (effacer le graphique)"), ecDeleteGraph);
            for (QAction *a : copy)
                set(a, QStringLiteral("&Copier (le graphique)"), QStringLiteral("Copier (le graphique)"),
                    ecCopyGraph);
            for (QAction *a : cut)
                set(a, QStringLiteral("Cou&per (copier puis effacer le graphique)"),
                    QStringLiteral("Couper (copier puis effacer le graphique)"), ecCutGraph);
        }
    } else {
        // The items serve the focused edit control.
        const auto standard = [](QAction *a, const QString &caption, EditCommand c) {
            // An empty caption leaves the item's text alone. Paste and Select All pass one because
            // the graph case does not change their captions, whereas Copy, Cut and Delete must
            // lose the wording about the graph or the selection. The ampersand marks the menu
            // shortcut and has no place in a hint.
            if (!caption.isEmpty()) {
                a->setText(caption);
                a->setToolTip(QString(caption).remove(QLatin1Char('&')));
            }
            SetEditCommand(a, c);
            a->setEnabled(StandardEditCommandEnabled(c));
        };
        for (QAction *a : copy)
            standard(a, QStringLiteral("&Copier"), ecStdCopy);
        for (QAction *a : cut)
            standard(a, QStringLiteral("Cou&per"), ecStdCut);
        for (QAction *a : del)
            standard(a, QStringLiteral("S&upprimer"), ecStdDelete);
        for (QAction *a : all)
            standard(a, QString(), ecStdSelectAll);
        for (QAction *a : paste)
            standard(a, QString(), ecStdPaste);
    }
    // Both cases.
    for (QAction *a : items.Grouping)
        if (a)
            a->setEnabled(n > 1);
    // A selected group beside a selected text gives n = 2 and g = 1: both grouping and ungrouping
    // are enabled, Modify is not. These three pairs may hold null entries; the pairs for Cut,
    // Copy, Paste, Delete and Select All are used without a test and must be filled.
    for (QAction *a : items.Ungrouping)
        if (a)
            a->setEnabled(g > 0);
    for (QAction *a : items.Modify)
        if (a)
            a->setEnabled(n == 1);
}

} // namespace jorvane
