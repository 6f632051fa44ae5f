#pragma once
// Items of the pop-up lists of the tool bars (the pattern lists among them): an action with a
// tag, an image index and the two options that make it look like a tool-bar button.
#include <QAction>
#include <QtGui/qrgb.h>
#include <functional>

class QImage;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QWidget;
class QToolBar;

namespace jorvane {

enum TTBItemOption : int {
    tboToolbarStyle = 1, // drawn like a tool-bar button (image only) inside the list
    tboToolbarSize = 2   // sized like a tool-bar button
};

class TToolbarItem : public QAction {
public:
    explicit TToolbarItem(QObject *owner);
    int Tag = 0;
    int ImageIndex = -1;
    int Options = 0; // TTBItemOption bits
};

// Creates an item owned by submenu with the tag and image index and adds it at the end of
// the submenu. Mode 0 adds both options, 2 adds tboToolbarStyle and removes tboToolbarSize,
// 1 removes both; other modes leave the options as created.
TToolbarItem *AddToolbarItem(QMenu *submenu, int tag, int imageIndex, int mode);

// The tag and image index of any item: the fields of a TToolbarItem, else properties of the
// action (a submenu's item is its menuAction()). Unset: tag 0, image index -1.
// A menu named for the code that finds it: the menu and its item carry the name.
QMenu *NamedMenu(const QString &name, const QString &caption, QWidget *parent);

// An edit item at the end of menu: a line edit held by the menu (named name, with hint as its
// hint, width pixels wide when width > 0).
QLineEdit *AddEditItem(QMenu *menu, const QString &name, const QString &hint = {}, int width = 0);

int ItemTag(const QAction *item);
void SetItemTag(QAction *item, int tag);
int ItemImageIndex(const QAction *item);
void SetItemImageIndex(QAction *item, int imageIndex);

// An item's icon from an image list's picture: the pixels of the transparent colour (RGB,
// alpha ignored) are clear.
QIcon MaskedIcon(const QImage &image, QRgb transparent);

// A text shown as it is in a menu: "&" doubled so that it is no mnemonic.
QString MenuText(const QString &text);
// A menu caption without its "&" marks: a lone "&" goes, "&&" is one "&".
QString PlainMenuCaption(const QString &caption);

// The "Mémoriser" item of an "Opérateurs" menu: while the memorise button is offered, enabled
// and captioned as the button without its last two characters, its first letter in upper case
// ("mémoriser f(x)?" gives "Mémoriser f(x"); otherwise "Mémoriser un opérateur", disabled.
void SetMemoriseItem(QAction *item, bool offered, const QString &buttonCaption);
// The memorise item of an entry's pop-up menu: while the memorise button is offered, shown and
// captioned as the button without its last two characters, its first letter in lower case
// ("mémoriser cette fonction ?" gives "mémoriser cette fonction"); otherwise "Mémoriser un
// opérateur", hidden.
void SetMemorisePopupItem(QAction *item, bool offered, const QString &buttonCaption);
// The offer shown with the caption: the button and the item take it, the tool bar shows, the
// item is enabled. An empty caption hides the tool bar and resets the item ("Mémoriser un
// opérateur", disabled).
void ShowMemoriseToolBar(QToolBar *bar, QPushButton *button, QAction *item, const QString &caption);

// The definition the entry window Window offers (see MemoriseCandidate) stored, as its memorise
// button or item asks; where it is stored or redefined, the memorise animation runs from Entry to
// MenuBar while the option asks for it and no document is loading.
void MemoriseOfferedDefinition(int window, QWidget *entry, QWidget *menuBar);

// The memorise offer of a window: a hidden tool bar "Mémoriser" at the bottom of the window
// holding the button "Mémoriser un opérateur" (returned in button), whose hint is "Mémoriser
// l'opérateur  en cours".
QToolBar *MakeMemoriseToolBar(QMainWindow *window, QPushButton *&button);
// The same offer of a graph window, under the prompt `label` of its entry (in the row that holds
// the label): shown or hidden, it leaves the height of the row, and so the graph, as it is.
QToolBar *MakeEntryMemoriseToolBar(QWidget *label, QPushButton *&button);

// A menu item that shows the items of a template menu as its own sub-items: the same actions,
// so check marks, visibility and handlers are shared by every item linked to the template.
// The new submenu is added to parent (captioned caption, named name); each time it opens,
// onPopup runs first (it may rebuild the template and record the item as its target), then the
// submenu takes the template's current items. Returns the item's own submenu.
QMenu *LinkSubitems(QMenu *parent, const QString &name, const QString &caption, QMenu *templ,
                    std::function<void(QMenu *item)> onPopup = {});
// The same for a submenu that exists already (it is emptied at each opening).
void LinkSubitems(QMenu *item, QMenu *templ, std::function<void(QMenu *item)> onPopup = {});

// A twin of menu `source` (captioned caption, named name, owned by owner): each time it opens,
// source's own opening runs first, then the twin shows source's items as they are then; its
// closing runs source's too. It starts with source's present items.
QMenu *MakeMenuTwin(QWidget *owner, QMenu *source, const QString &name, const QString &caption);
// The twin of `source` as a drop-down button on tool bar `bar`.
QMenu *AddToolBarMenuTwin(QWidget *owner, QToolBar *bar, QMenu *source, const QString &name, const QString &caption);

} // namespace jorvane
