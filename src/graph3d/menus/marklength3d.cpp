// The length of the graduation marks of an axis, from the graduation submenus of the scene
// menu: the small mark-length pop-up opened where the menu was opened; the hint options and
// settings dialogs.
#include "graph3d/window/tfgraphiques3d.h"

#include "catalogue/hintoptionswindow.h"
#include "graphwidgets/links/graphlinks.h"
#include "graphwidgets/links/calculatorlinks.h"
#include "graphwidgets/tools/marklength.h"

#include <QAction>
#include <QMenu>

namespace jorvane {

void TFGraphiques3D::AddGraduationLengthItems(QMenu *popup)
{
    if (!popup || TBItemLabelXLength)
        return;
    QAction **items[3] = {&TBItemLabelXLength, &TBItemLabelYLength, &TBItemLabelZLength};
    for (int a = 0; a < 3; ++a) {
        const QString letter = QString(QChar(u'X' + a));
        QMenu *marks = nullptr;
        for (QAction *item : popup->actions())
            if (item->objectName() == QStringLiteral("TBSubmenuItemReperesAxe") + letter)
                marks = item->menu();
        if (!marks)
            continue;
        QAction *length = marks->addAction(QStringLiteral("longeur des graduations"));
        length->setObjectName(QStringLiteral("TBItemLabel%1Length").arg(letter));
        length->setToolTip(QStringLiteral("longeur des graduations"));
        *items[a] = length;
        connect(length, &QAction::triggered, this, [this, length] { TBItemLabelXYZLengthClick(length); });
    }
}

void TFGraphiques3D::TBItemLabelXYZLengthClick(QAction *sender)
{
    const TPopupWindowStyle style = sender == TBItemLabelYLength   ? pwsLabelAxeY
                                    : sender == TBItemLabelZLength ? pwsLabelAxeZ
                                                                   : pwsLabelAxeX;
    const auto axisOf = [](TPopupWindowStyle s) { return s == pwsLabelAxeY ? 1 : s == pwsLabelAxeZ ? 2 : 0; };
    TMarkLengthTarget target;
    target.Value = [this, axisOf](TPopupWindowStyle s) { return int(Params.GradAxes[std::size_t(axisOf(s))].Length); };
    target.SetValue = [this, axisOf](TPopupWindowStyle s, int v) { Params.SetGradAxeLength(axisOf(s), v); };
    target.Redraw = [this] {
        RedrawFromCacheNow();
        if (IGraph2DLink *link = graph2DLink())
            link->RefreshLabelsToolWindows();
    };
    auto *popup = new TPopupReperesXY(this, style, std::move(target), true);
    // Where the scene menu was opened, not where the mouse is now.
    const QPoint at(Overlay.PopupPointX, Overlay.PopupPointY);
    if (RunMarkLengthPopup) {
        popup->UpdateImageAndEdit();
        RunMarkLengthPopup(popup, at);
        delete popup;
        return;
    }
    popup->Popup(at);
}

void TFGraphiques3D::BuildOptionDialogItems()
{
    TBItemHintOptions = new QAction(QStringLiteral("Options des &bulles d'aide..."), this);
    TBItemHintOptions->setObjectName(QStringLiteral("TBItemHintOptions"));
    connect(TBItemHintOptions, &QAction::triggered, this, [this] { TBItemHintOptionsClick(); });
    TBItemConfiguration = new QAction(QStringLiteral("&Autres options..."), this);
    TBItemConfiguration->setObjectName(QStringLiteral("TBItemConfiguration"));
    connect(TBItemConfiguration, &QAction::triggered, this, [this] { TBItemConfigurationClick(); });
}

void TFGraphiques3D::TBItemHintOptionsClick()
{
    // One dialog at a time; a failure to make it is reported by the dialog's runner.
    RunHintOptions(this);
}

void TFGraphiques3D::TBItemConfigurationClick()
{
    if (ICalculatorCommands *c = calculatorCommands())
        c->RunConfiguration(this);
}

} // namespace jorvane
