/*
 * Fills the family and size combos of a font tool bar from the system font list, checks what is
 * typed in the size combo and makes the bold and italic items. Both fill functions block the
 * combo's signals while they rebuild it, so refilling from code does not run the window's change
 * handlers. No state is kept between calls: the caller passes the combo and the current font each
 * time.
 */
#include "controls/widgets/fontcombos.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolBar>

#include <algorithm>

#include "common/text/numberformat.h"
#include "platform/fontlist.h"

namespace jorvane {

QString ShownFontFamily(const QString &name)
{
    return DrawnFontFamily(name);
}

void FillFontNameCombo(QComboBox *combo, const QString &name, const QList<QPixmap> &kindImages)
{
    const QSignalBlocker block(combo);
    combo->clear();
    const TMyFontList &list = SystemFontList();
    QList<std::pair<QString, int>> items;
    for (int i = 0; i < list.Count(); ++i)
        items.append({list.Name(i), list.Kind(i)});
    // Pairs compare by name first and by kind only for equal names. The order of QString is by
    // character code, so "Zeta" comes before "alpha".
    std::sort(items.begin(), items.end());
    for (const auto &it : items) {
        if (it.second >= 0 && it.second < kindImages.size())
            combo->addItem(QIcon(kindImages.at(it.second)), it.first, it.second);
        else
            combo->addItem(it.first, it.second);
    }
    // findText gives -1 for a family that is not in the list, which leaves the combo without a
    // current item.
    combo->setCurrentIndex(combo->findText(ShownFontFamily(name)));
}

void FillFontSizeCombo(QComboBox *combo, int size, const QString &name)
{
    const QSignalBlocker block(combo);
    combo->clear();
    const TMyFontList &list = SystemFontList();
    if (list.Contains(name) && !list.IsTrueType(name) && !list.IsVectorFont(name)) {
        QList<int> sizes;
        list.GetSizes(name, sizes);
        for (int s : sizes)
            combo->addItem(FormatInteger(s));
    } else {
        for (int s : {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
            combo->addItem(FormatInteger(s));
    }
    // Set last: adding the first item to an empty combo makes it current, which would replace the
    // text of the edit.
    combo->setEditText(FormatInteger(size));
}

bool ReadFontSizeText(const QString &text, int &size)
{
    if (text.isEmpty()) {
        size = 1;
        return true;
    }
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v <= 0)
        return false;
    size = v;
    return true;
}

bool FontSizeKeyAllowed(QChar key)
{
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key.unicode() == 13 || key.unicode() == 8;
}

void AddBoldItalicItems(QToolBar *bar, QAction *&bold, QAction *&italic)
{
    bold = bar->addAction(QStringLiteral("G"));
    bold->setObjectName(QStringLiteral("TBItemGras"));
    italic = bar->addAction(QStringLiteral("I"));
    italic->setObjectName(QStringLiteral("TBItemItalique"));
    for (QAction *a : {bold, italic}) {
        a->setCheckable(true);
        QFont f = a->font();
        (a == bold) ? f.setBold(true) : f.setItalic(true);
        a->setFont(f);
    }
}

} // namespace jorvane
