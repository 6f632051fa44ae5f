// "Domaine du graphique" of a 3D window: the graduated range of each axis and its increment,
// typed into the edits of its submenus. A typed value that cannot be kept is refused without a
// message: the edit shows the value in force again.
#include "graph3d/window/tfgraphiques3d.h"

#include "controls/popups/toolbaritem.h"
#include "graph3d/tools/labelswindow3d.h"
#include "graph3d/window/zoomstatus3d.h"
#include "language/compiled/cfcompositehost.h"
#include "common/text/numberformat.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <optional>

namespace jorvane {

namespace {

// The real part of a typed number as the single the range stores; none for a text that is no
// number, or whose single is not finite (a range bound at infinity would leave no graduations).
std::optional<float> boundsTypedSingle(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const TComplexData v = StrToNumberVariant(text, evalState().ComplexNumberString, ok);
    const auto single = float(v.Real);
    if (!ok || !std::isfinite(v.Real) || !std::isfinite(single))
        return std::nullopt;
    return single;
}

} // namespace

void TFGraphiques3D::buildBoundItems3D(QToolBar *tools, QMenu *)
{
    TBSubmenuItemToolsAxesGraph = NamedMenu(QStringLiteral("TBSubmenuItemToolsAxesGraph"),
                                            QStringLiteral("Domaine du graphique"), this);
    struct Bound {
        const char *Menu, *Edit, *Caption, *Hint;
    };
    static const Bound bounds[6] = {
        {"TBSubmenuItemXmin", "TBEditItemXmin", "Xmin", "Minimum de l'axe X"},
        {"TBSubmenuItemXmax", "TBEditItemXmax", "Xmax", "Maximum de l'axe X"},
        {"TBSubmenuItemYmin", "TBEditItemYmin", "Ymin", "Minimum de l'axe Y"},
        {"TBSubmenuItemYmax", "TBEditItemYmax", "Ymax", "Maximum de l'axe Y"},
        {"TBSubmenuItemZMin", "TBEditItemZmin", "Zmin", "Minimum de l'axe Z"},
        {"TBSubmenuItemZMax", "TBEditItemZmax", "Zmax", "Maximum de l'axe Z"},
    };
    for (int i = 0; i < 6; ++i) {
        const Bound &b = bounds[i];
        QMenu *m = NamedMenu(QLatin1String(b.Menu), QLatin1String(b.Caption), TBSubmenuItemToolsAxesGraph);
        m->menuAction()->setToolTip(QString::fromUtf8(b.Hint));
        // Enter, or leaving the edit after a change, accepts its text.
        QLineEdit *edit = AddEditItem(m, QLatin1String(b.Edit), QString::fromUtf8(b.Hint), 90);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, i] {
            if (!edit->isModified())
                return;
            edit->setModified(false);
            QString text = edit->text();
            TBEditItemBoundAcceptText(i, text);
            edit->setText(text);
        });
        connect(m, &QMenu::aboutToShow, this, [this] { TBSubmenuItemXYZminXYZmaxPopup(); });
        TBSubmenuItemToolsAxesGraph->addMenu(m);
        TBSubmenuItemBounds[std::size_t(i)] = m;
        TBEditItemBounds[std::size_t(i)] = edit;
    }
    TBSubmenuItemToolsAxesGraph->addSeparator();
    for (int a = 0; a < 3; ++a) {
        const QString letter = QString(QChar(u'X' + a));
        QMenu *m = NamedMenu(QStringLiteral("TBSubmenuItemD") + letter, QStringLiteral("Delta") + letter,
                             TBSubmenuItemToolsAxesGraph);
        QLineEdit *edit = AddEditItem(m, QStringLiteral("TBEditItemD") + letter, QString(), 90);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, a] {
            if (!edit->isModified())
                return;
            edit->setModified(false);
            QString text = edit->text();
            TBEditItemIncrementAcceptText(a, text);
            edit->setText(text);
        });
        connect(m, &QMenu::aboutToShow, this, [this] { TBSubmenuItemDXDYDZPopup(); });
        TBSubmenuItemToolsAxesGraph->addMenu(m);
        TBSubmenuItemIncrements[std::size_t(a)] = m;
        TBEditItemIncrements[std::size_t(a)] = edit;
    }
    if (tools) {
        tools->addAction(TBSubmenuItemToolsAxesGraph->menuAction());
        if (auto *b = qobject_cast<QToolButton *>(tools->widgetForAction(TBSubmenuItemToolsAxesGraph->menuAction())))
            b->setPopupMode(QToolButton::InstantPopup);
    }
    // The same items from the graph's status row, its picture the reference range's.
    if (TBToolbarSBG1) {
        auto *domain = new QToolButton(TBToolbarSBG1);
        domain->setObjectName(QStringLiteral("TBSubmenuItemToolsAxesGraph2"));
        domain->setText(QStringLiteral("domaine du graphique"));
        domain->setToolTip(QStringLiteral("domaine du graphique"));
        domain->setIcon(StatusBarIcons3D()[8]);
        domain->setMenu(TBSubmenuItemToolsAxesGraph);
        domain->setPopupMode(QToolButton::InstantPopup);
        TBToolbarSBG1->insertWidget(TBToolbarSBG1->actions().value(0), domain);
        TBToolbarSBG1->adjustSize();
    }
}

void TFGraphiques3D::TBEditItemBoundAcceptText(int bound, QString &newText)
{
    if (bound < 0 || bound > 5)
        return;
    const int axis = bound / 2;
    const bool maximum = bound % 2 == 1;
    const TAxisGraduations3D &g = Params.GradAxes[std::size_t(axis)];
    TDocumentChangeWatch watch;
    // Strictly on its side of the other bound, as stored: a value that rounds to the other
    // bound would leave an empty range.
    if (const std::optional<float> v = boundsTypedSingle(newText); v && (maximum ? *v > g.Min : *v < g.Max)) {
        if (maximum)
            Params.SetGradAxeMax(axis, *v);
        else
            Params.SetGradAxeMin(axis, *v);
    }
    newText = VariantToDisplayText(TComplexData(double(maximum ? g.Max : g.Min), 0),
                                   evalState().ComplexNumberString);
    Params.SetAxeVisible(axis, true);
    if (watch.Changed)
        UpdateBmpAfterAcceptedText();
}

void TFGraphiques3D::TBEditItemIncrementAcceptText(int axis, QString &newText)
{
    if (axis < 0 || axis > 2)
        return;
    TDocumentChangeWatch watch;
    Params.SetGradAxeVisible(axis, true);
    TFLabelsGraph3D *labels = LabelsToolWindow3D(true);
    if (!labels)
        return;
    // The tool window's own check of an increment, which redraws while the window is shown.
    QLineEdit *own = labels->EditIncrement[std::size_t(axis)];
    own->setText(newText);
    labels->Edit_OnExit(own);
    newText = own->text();
    // Hidden, it does not: the picture would keep the old graduations.
    if (!labels->ToolWindowShown && watch.Changed)
        RedrawFromCacheNow();
}

void TFGraphiques3D::TBSubmenuItemXYZminXYZmaxPopup()
{
    for (int i = 0; i < 6; ++i) {
        const TAxisGraduations3D &g = Params.GradAxes[std::size_t(i / 2)];
        TBEditItemBounds[std::size_t(i)]->setText(FormatPattern(double(i % 2 ? g.Max : g.Min), u"%.4g", 0, 0));
    }
}

void TFGraphiques3D::TBSubmenuItemDXDYDZPopup()
{
    for (int a = 0; a < 3; ++a)
        TBEditItemIncrements[std::size_t(a)]->setText(
            FormatPattern(double(Params.GradAxes[std::size_t(a)].Step), u"%.4g", 0, 0));
}

} // namespace jorvane
