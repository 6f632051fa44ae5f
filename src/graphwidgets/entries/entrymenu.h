#pragma once
// What the context menu of a graph window's entry offers for the operator name under the
// click: the description and illustrations of a built-in operator, the memory commands of a
// stored function, constant or table.
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace jorvane {

class TEntryRichEdit;

struct TEntryMenuOffer {
    int Kind = -1;                   // 7 stored function, 8 stored constant, 9 stored table
    QString Description;             // "description de sin", or "description de..." disabled
    bool DescriptionEnabled = false; // the description and both illustrations
    // Empty: the item is hidden.
    QString Erase, Describe, TableSave, TableView, ModifyConstant;
    bool Stored() const { return Kind == 7 || Kind == 8 || Kind == 9; }
};

// The offer for the name under the click ("" when none).
TEntryMenuOffer EntryMenuOffer(const QString &name);

// The items of the context menu of a graph window's entry.
struct TEntryMenuItems {
    QMenu *Menu = nullptr;
    QAction *Cut = nullptr, *Copy = nullptr, *Paste = nullptr, *Suppr = nullptr, *AllSelect = nullptr;
    QAction *Description = nullptr, *NumericExample = nullptr, *GraphicExample = nullptr;
    QAction *Erase = nullptr, *Describe = nullptr, *TableSave = nullptr, *TableView = nullptr,
            *ModifyConstant = nullptr;
};

// Builds the menu "TBSubmenuItemRichEditFonction" of box, owned by owner: the clipboard items
// acting on the box, a separator, what beforeDescription adds, the description and the two
// illustrations, a separator, what beforeStored adds, then the items of a stored operator.
// The items are owner's children under their names.
TEntryMenuItems BuildEntryMenu(QWidget *owner, TEntryRichEdit *box,
                               const std::function<void(QMenu *)> &beforeDescription,
                               const std::function<void(QMenu *)> &beforeStored);
// The clipboard items as the box allows them now.
void ShowEntryMenuEditState(const TEntryMenuItems &items, const TEntryRichEdit &box);
// The description, illustration and stored-operator items for the offer.
void ShowEntryMenuOffer(const TEntryMenuItems &items, const TEntryMenuOffer &offer);

// The operator pattern of the description item's caption: cut before "(", in lower case,
// after "description de " (empty when the caption names none).
QString DescribedOperatorPattern(const QString &caption);

} // namespace jorvane
