#pragma once
// The operator-name completion list of the expression editors: each name with the picture of
// its operator family, the chosen name inserted with its bracket after the part already typed,
// and the operator's help shown when the mouse rests on an item.
#include <utility>

#include "controls/popups/popupdowncombolist.h"
#include "language/engine/commondecl.h"

namespace jorvane {

// The normal and selected picture of an operator of this code and result kind; (-1, -1) for
// none.
std::pair<int, int> OperatorPictureIndexes(int code, TObjetRes result);

class TOpPopupDownComboList : public TPopupDownComboList {
    Q_OBJECT
public:
    // images: the operator pictures of the shared data window (its creator hands them over).
    TOpPopupDownComboList(QWidget *owner, const QList<QPixmap> &images,
                          const TDropListLook &look = TDropListLook());

    void AddItems(const QStringList &texts) override;
    void SelectItem(const QString &text) override;
    void ShowItemHint(QPoint p) override;
    bool InfoWindowShown() const { return infoShown_; }

    QList<int> FImageIndex;
    QList<int> FSelectedImageIndex;

protected:
    void DrawItem(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) override;

private:
    int imageWidth() const;
    bool infoShown_ = false;
};

} // namespace jorvane
