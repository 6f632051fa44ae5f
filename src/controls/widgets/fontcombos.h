#pragma once
// The combos of an entry font shared by the windows' font tool bars: the family list (sorted,
// each with the picture of its kind) and the size list, the reading of a typed size, and the
// bold and italic items.
#include <QList>
#include <QPixmap>
#include <QString>

class QAction;
class QComboBox;
class QToolBar;

namespace jorvane {

// The family a font name shows as: the name itself when the catalogue holds it, else the family
// the font system substitutes for it.
QString ShownFontFamily(const QString &name);
// The catalogue's families, sorted, the name selected; an item's data is the kind of its font,
// whose picture (when kindImages holds one) it shows.
void FillFontNameCombo(QComboBox *combo, const QString &name, const QList<QPixmap> &kindImages);
// A bitmap family's own sizes, else the standard list; the size as text.
void FillFontSizeCombo(QComboBox *combo, int size, const QString &name);
// A size typed in a size combo: empty gives 1; false (size unchanged) for anything but a
// whole number above 0.
bool ReadFontSizeText(const QString &text, int &size);
// The key filter of a size combo: digits, Enter (13) and Backspace (8) pass.
bool FontSizeKeyAllowed(QChar key);

// The "G" (bold) and "I" (italic) check items of a font tool bar, named TBItemGras and
// TBItemItalique, each caption drawn in its own style.
void AddBoldItalicItems(QToolBar *bar, QAction *&bold, QAction *&italic);

} // namespace jorvane
