/*
 * Specialises the drop-down list for operator names. Filling the list works out a normal and a
 * selected picture index per row, and painting later reads them by row number. Choosing an item
 * inserts the part of its template not yet typed, and resting on an item's text opens the help
 * window through the installed factory. The picture width plus a 3-pixel gap is used alike for the
 * list's width, the painting and the hover test, so these must change together.
 */
#include "controls/entries/oppopupdowncombolist.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>

#include "controls/entries/infohover.h"
#include "language/optable/helptables.h"
#include "language/optable/oplookup.h"
#include "language/entry/opnametext.h"
#include "language/optable/operatortable.h"
#include "platform/qtcolor.h"

namespace jorvane {

// Maps code ranges to picture pairs; the selected index is the normal one plus 13 throughout. The
// result kind matters only from 5024 to 6000, where kinds other than or_Cons and or_Tab get no
// picture.
std::pair<int, int> OperatorPictureIndexes(int code, TObjetRes result)
{
    if (code >= 1 && code <= 53)
        return {10, 23}; // the built-in basic operators
    if (code >= 54 && code <= 1000)
        return {7, 20};
    if (code >= 1001 && code <= 5000) {
        // Subtracting 1 keeps each block's last code in its block: 2000 gives 1 (pictures 2 and
        // 15), 2001 gives 2 (pictures 3 and 16).
        const int family = (code - 1) / 1000; // 1 to 4
        return {family + 1, family + 14};
    }
    if (code >= 5001 && code <= 5023)
        return {11, 24}; // the physical constants
    if (code >= 5024 && code <= 6000) {
        if (result == or_Cons)
            return {8, 21};
        if (result == or_Tab)
            return {9, 22};
    }
    return {-1, -1};
}

TOpPopupDownComboList::TOpPopupDownComboList(QWidget *owner, const QList<QPixmap> &images,
                                             const TDropListLook &look)
    : TPopupDownComboList(owner, look)
{
    FImages = images;
    SetItemHeight(13);
    SetListStyle(lbOwnerDrawFixed);
    FExtraWidth += imageWidth() + 3;
    FCloseChars = QStringLiteral("()[];\"'\u00AB\u00BB");
}

int TOpPopupDownComboList::imageWidth() const
{
    return FImages.isEmpty() ? 0 : FImages.first().width();
}

// Calls the base first because the loop reads the items back from ListBox. Both index lists are
// rebuilt for the whole list, so entry i belongs to row i even when items were there before.
void TOpPopupDownComboList::AddItems(const QStringList &texts)
{
    TPopupDownComboList::AddItems(texts);
    const TOperatorTable &t = operatorTable();
    const int count = ListBox->count();
    FImageIndex.clear();
    FSelectedImageIndex.clear();
    for (int i = 0; i < count; ++i) {
        const int row = SearchOperatorIndex(ListBox->item(i)->text());
        std::pair<int, int> pictures{-1, -1};
        // A name that is not found, or a row outside either table, keeps -1 and is drawn without a
        // picture.
        if (row >= 0 && row < int(t.OpPos.size()) && row < int(t.OpResult.size()))
            pictures = OperatorPictureIndexes(t.OpPos[std::size_t(row)], t.OpResult[std::size_t(row)]);
        FImageIndex.append(pictures.first);
        FSelectedImageIndex.append(pictures.second);
    }
}

void TOpPopupDownComboList::SelectItem(const QString &text)
{
    TPopupDownComboList::SelectItem(text);
    if (!FEdit)
        return;
    FLastSelected = text;
    const TInsertTexts t = OperatorTemplateToSymbol(text);
    const int typed = std::max(0, FTypedLength);
    // Drops the typed characters from both texts: with 2 typed, an insert text of "sinh(" leaves
    // "nh(". A text no longer than the typed part becomes empty.
    InsertTextInRichEdit(*FEdit, Look.Entry, t.InsertText.mid(typed), t.HeadText.mid(typed), typed);
    // The key-up that refreshes the edit's hints.
    if (QWidget *edit = EditWidget())
        QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_unknown,
                                                        Qt::NoModifier));
}

// Passes a series of tests before it opens a window: none is open yet, the mouse has left the last
// info point, it lies on an item's text, and that item has a help entry.
void TOpPopupDownComboList::ShowItemHint(QPoint p)
{
    if (infoShown_ || !FarFromLastOperatorInfo(p))
        return;
    const QPoint v = ListBox->viewport()->mapFromGlobal(p);
    QListWidgetItem *item = ListBox->itemAt(v);
    if (!item)
        return;
    const int row = ListBox->row(item);
    const QRect r = ListBox->visualItemRect(item);
    const int textLeft = r.left() + imageWidth() + 3;
    const int textWidth = FItemWidths.value(row, 0);
    // The picture and the blank space right of the text do not count as the item; only the
    // measured text width does.
    if (v.y() < r.top() || v.y() > r.bottom() || v.x() < textLeft || v.x() > textLeft + textWidth)
        return;
    const QString name = item->text();
    if (name.isEmpty())
        return;
    int offset = 0;
    const int h = SearchOperatorName(name, 0, offset);
    const QStringList &help = helpLists().ShortHelpList;
    // The operator's index is used directly in the help list, so it is checked against that list's
    // size too.
    if (h < 0 || h >= help.size())
        return;
    const TOperatorInfoFactory &show = operatorInfoFactory();
    if (!show)
        return;
    TOperatorInfoRequest request;
    request.Owner = this;
    request.AlphaBlend = Look.OPHINT_BLENDING;
    request.Text = StrAfterBar(help.at(h));
    request.Title = StrBeforeBar(help.at(h));
    request.LineHeight = QFontMetrics(ListBox->font()).height() + 2;
    request.HintPause = 1;
    // The window goes to the right end of the item's text, one pixel below the row's top.
    request.At = ListBox->viewport()->mapToGlobal(QPoint(textLeft + textWidth, r.top() + 1));
    request.Cursor = p;
    // The factory runs the window until it closes, and the list may be destroyed meanwhile. The
    // guarded pointer tells whether members may still be touched afterwards.
    QPointer<TOpPopupDownComboList> self(this);
    // Set before the call so that hover events handled while the window runs do not open a second
    // one.
    infoShown_ = true;
    const QPoint last = show(request);
    if (!self)
        return;
    infoShown_ = false;
    // Remembering this point keeps the window from reopening at once under a mouse that has hardly
    // moved.
    LastOperatorInfoPosition() = last;
}

void TOpPopupDownComboList::DrawItem(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    // Spans the viewport's full width rather than the item's, so the highlight reaches the right
    // edge.
    const QRect r(0, option.rect.top(), ListBox->viewport()->width(), option.rect.height());
    const int row = index.row();
    const bool current = row == ListBox->currentRow();
    const bool selected = (option.state & QStyle::State_Selected) || (FOwnColours && current);
    QColor back;
    if (FOwnColours)
        back = current ? QColorOf(clHighlight) : QColorOf(FListColor);
    else
        back = selected ? ListBox->palette().color(QPalette::Active, QPalette::Highlight)
                        : QColorOf(FListColor);
    painter->fillRect(r, back);
    // The default of -1 covers rows without an index entry; the range test below then skips the
    // picture.
    const int picture = selected ? FSelectedImageIndex.value(row, -1) : FImageIndex.value(row, -1);
    const int iw = imageWidth();
    if (picture >= 0 && picture < FImages.size()) {
        const QPixmap &pm = FImages.at(picture);
        painter->drawPixmap(r.left() + 1, r.top() + (r.height() - pm.height()) / 2, pm);
    }
    painter->setFont(ListBox->font());
    painter->setPen(QColorOf(selected ? FSelectedTextColor : FListTextColor));
    // With 25-pixel pictures the text starts at x = 28. The width is held at 0 or more for a very
    // narrow list.
    painter->drawText(QRect(r.left() + iw + 3, r.top(), std::max(0, r.width() - iw - 3), r.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
}

} // namespace jorvane
