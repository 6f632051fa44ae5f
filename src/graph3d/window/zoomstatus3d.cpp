// The zoom of a 3D window and its status rows. Zooming scales the camera and, with it, the
// range of the plane that the drawing objects over the picture use, always from the reference
// (100 %) range; the picture is drawn again from the cached surfaces. Under the picture three
// bars show the reference range, the zoomed range (or the frames of a recording) and the
// viewpoint (or the place of a surface being moved); under the entry three bars show the entry
// number, the caret and the entry's state. Each row shares its width among its bars by the
// widths their texts need.
#include "graph3d/window/tfgraphiques3d.h"
#include "graph3d/window/zoomstatus3d.h"

#include "common/text/numberformat.h"
#include "controls/entries/entryrichedit.h"
#include "controls/popups/toolbaritem.h"
#include "language/compiled/cfcomposite.h"
#include "platform/qtcolor.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace jorvane {

const TStatusRowRule GraphStatusRow3D{3, {{10, 10, 10, 0}}, {{2, 1, 0, 0}}, {{2, 1, 0, 0}}, false, true};

namespace {

constexpr int Zoom3DIconWidth = 16, Zoom3DIconHeight = 14;

struct TZoomItem3D {
    int Index;
    const char *Name, *Caption;
    float K;
    double B;
};

// The fixed zooms: the camera scale k and the share b of the reference range taken off each
// side (1 - 2b = 1/k).
const TZoomItem3D ZoomItems3D[] = {
    {0, "TBItemZoom100", "100 % (1x1)", 1.0f, 0},
    {2, "TBItemZoom800", "12,5 % (8x8)", 0.125f, -3.5},
    {3, "TBItemZoom400", "25 % (4x4)", 0.25f, -1.5},
    {4, "TBItemZoom300", "33 % (3x3)", float(1.0 / 3.0), -1},
    {5, "TBItemZoom200", "50 % (2x2)", 0.5f, -0.5},
    {6, "TBItemZoom50", "200 % (1/2x1/2)", 2.0f, 0.25},
    {7, "TBItemZoom25", "400 % (1/4x1/4)", 4.0f, 0.375},
    {8, "TBItemZoom125", "800 % (1/8x1/8)", 8.0f, 0.4375},
    {9, "TBItemZoom625", "1600 % (1/16x1/16)", 16.0f, 0.46875},
};

QString zoomStatusJoined(std::initializer_list<double> values, const char16_t *pattern, const QString &between)
{
    QStringList parts;
    for (double v : values)
        parts << FormatPattern(v, pattern, 0, 0);
    return parts.join(between);
}

QPixmap zoomStatusBlank()
{
    QPixmap p(Zoom3DIconWidth, Zoom3DIconHeight);
    p.fill(Qt::transparent);
    return p;
}

// 9 the viewpoint (an eye), 10 a surface being moved (a grid with an arrow), 11 a recording
// (a red dot).
QPixmap zoomStatusEye()
{
    QPixmap p = zoomStatusBlank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 40, 40), 1));
    g.setBrush(Qt::white);
    g.drawEllipse(QRectF(1, 3, 14, 8));
    g.setBrush(QColor(30, 90, 200));
    g.drawEllipse(QRectF(5, 4, 6, 6));
    return p;
}

QPixmap zoomStatusMovedSurface()
{
    QPixmap p = zoomStatusBlank();
    QPainter g(&p);
    g.setPen(QPen(QColor(0, 120, 0), 1));
    for (int k = 1; k <= 9; k += 4) {
        g.drawLine(k, 5, k + 4, 13);
        g.drawLine(1 + k / 2, 5 + k, 9 + k / 2, 5 + k);
    }
    g.setPen(QPen(QColor(200, 0, 0), 2));
    g.drawLine(8, 4, 14, 1);
    return p;
}

// A switch of a grid: a small grid drawn in its plane as the frame shows it, the XY plane lying
// flat, YZ and ZX standing to the right and to the left of the Z axis.
QPixmap zoomStatusGrid(int plane)
{
    QPixmap p = zoomStatusBlank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 90, 90), 1));
    // The corner and the two edges of the plane's parallelogram.
    const QPointF o = plane == 2 ? QPointF(1.5, 9.5) : plane == 0 ? QPointF(7.5, 12.5) : QPointF(1.5, 9.5);
    const QPointF u = plane == 2 ? QPointF(7, 4) : plane == 0 ? QPointF(7, -4) : QPointF(6, 3);
    const QPointF v = plane == 2 ? QPointF(6, -6) : QPointF(0, -9);
    for (int k = 0; k <= 2; ++k) {
        g.drawLine(o + u * (k / 2.0), o + u * (k / 2.0) + v);
        g.drawLine(o + v * (k / 2.0), o + v * (k / 2.0) + u);
    }
    return p;
}

// The frame switch: three axes from one corner, in the axes' colours.
QPixmap zoomStatusFrame()
{
    QPixmap p = zoomStatusBlank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QPointF o(7.5, 9.5);
    g.setPen(QPen(QColor(220, 0, 0), 1.5));
    g.drawLine(o, QPointF(1.5, 12.5));
    g.setPen(QPen(QColor(0, 170, 0), 1.5));
    g.drawLine(o, QPointF(14.5, 12.5));
    g.setPen(QPen(QColor(0, 0, 220), 1.5));
    g.drawLine(o, QPointF(7.5, 1.5));
    return p;
}

QPixmap zoomStatusRecording()
{
    QPixmap p = zoomStatusBlank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(220, 0, 0));
    g.drawEllipse(QRectF(2, 1, 12, 12));
    return p;
}

} // namespace

// The 2D window's pictures first (0 and 1 among them), then those of this window.
const QList<QPixmap> &StatusBarIcons3D()
{
    static const QList<QPixmap> icons = [] {
        QList<QPixmap> list = GraphStatusIcons();
        while (list.size() < 9)
            list.append(zoomStatusBlank());
        list[8] = list[3]; // the reference range: the 2D window's framed domain
        list.append(zoomStatusEye());
        list.append(zoomStatusMovedSurface());
        list.append(zoomStatusRecording());
        return list;
    }();
    return icons;
}

// ---------------------------------------------------------------- zoom

int ZoomItemIndexOf3D(double factor)
{
    for (const TZoomItem3D &z : ZoomItems3D)
        if (1.0 - 2.0 * z.B == factor)
            return z.Index;
    return 11;
}

void TFGraphiques3D::buildZoomStatus(QMenu *graph)
{
    TBSubmenuItemZoom = NamedMenu(QStringLiteral("TBSubmenuItemZoom"), QStringLiteral("Zoom"), this);
    for (int i = 0; i < 13; ++i) {
        if (i == 1 || i == 10) {
            TBSubmenuItemZoom->addSeparator();
            continue;
        }
        auto *a = new QAction(TBSubmenuItemZoom);
        a->setCheckable(true);
        ZoomItems[std::size_t(i)] = a;
        TBSubmenuItemZoom->addAction(a);
    }
    for (const TZoomItem3D &z : ZoomItems3D) {
        QAction *a = ZoomItems[std::size_t(z.Index)];
        a->setObjectName(QLatin1String(z.Name));
        a->setText(QString::fromUtf8(z.Caption));
        connect(a, &QAction::triggered, this, [this, a] { TBItemZoom100Click(a); });
    }
    ZoomItems[11]->setObjectName(QStringLiteral("TBItemZoomPerso"));
    ZoomItems[11]->setText(QStringLiteral("Personnalisé..."));
    // The custom factor comes from its dialog.
    connect(ZoomItems[11], &QAction::triggered, this, [this] { TBItemZoomPersoClick(); });
    ZoomItems[12]->setObjectName(QStringLiteral("TBItemZoomAuto"));
    ZoomItems[12]->setText(QStringLiteral("Automatique"));
    ZoomItems[12]->setVisible(false);
    // The submenu ticks its item again from the zoom factor when it opens.
    connect(TBSubmenuItemZoom, &QMenu::aboutToShow, this, [this] { TBSubmenuItemZoomPopup(); });
    if (graph)
        graph->addMenu(TBSubmenuItemZoom);

    // The graph row under the picture.
    BuildGraphStatusFrame(PanelHaut, PanelStatusGraphique, PanelSubStatusGraphique,
                          QStringLiteral("SpeedButtonExitPanelStatusGraphique"),
                          [this] { SpeedButtonExitPanelStatusGraphiqueClick(); });
    // The third hint is one text over two lines, hence its brackets.
    const char *hints[3] = {"Min et max des coordonnées à l'écran", "Min et max des coordonnées du zoom",
                            ("Angles teta, phi et psi du point de vue et position suivant X,Y et Z de la cible du "
                             "point de vue")};
    const int designed[3] = {200, 200, 250};
    for (int i = 0; i < 3; ++i) {
        auto *bar = NewStatusRowBar(QStringLiteral("StatusBarGraphique%1").arg(i), hints[i], designed[i],
                                    PanelSubStatusGraphique);
        bar->OnDrawPanel = [this, i](QPainter &p, const QRect &r) {
            const QPixmap &icon = StatusBarIcons3D()[StatusGraphIcon(i)];
            p.drawPixmap(r.left() + 1, r.bottom() - icon.height() - 1, icon);
            p.setPen(QColorOf(StatusGraphGrey(i) ? clGray : clBlack));
            const QString text = StatusBarGraphique[std::size_t(i)]->PanelText;
            p.drawText(QRect(r.left() + icon.width() + 5, r.top(), r.width(), r.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, text);
        };
        // The row refits as soon as a text asks for another width, whether or not it was drawn.
        bar->OnNeededWidth = [this, i](int needed) {
            if (needed == StatusGraphNeededWidths[std::size_t(i)])
                return;
            StatusGraphNeededWidths[std::size_t(i)] = needed;
            AdjustStatusBarsGraphique(-1);
        };
        StatusBarGraphique[std::size_t(i)] = bar;
    }
    for (int i = 0; i < 2; ++i)
        SplitterSBG[std::size_t(i)] =
            StatusRowSplitter(QStringLiteral("SplitterSBG%1").arg(i), PanelSubStatusGraphique,
                              StatusBarGraphique[std::size_t(i)], GraphStatusRow3D.Min[std::size_t(i)], [this] {
                                  placeGraphStatusRow({StatusBarGraphique[0]->width(), StatusBarGraphique[1]->width(),
                                                       StatusBarGraphique[2]->width(), 0});
                              });
    TBToolbarSBG1 = NewZoomStatusToolBar(PanelSubStatusGraphique, QSize(Zoom3DIconWidth, Zoom3DIconHeight),
                                         StatusBarIcons3D()[0], TBSubmenuItemZoom,
                                         QStringLiteral("TBSubmenuItemZoomStatusBar"));
    OnStatusRowResized(PanelSubStatusGraphique, [this](int n, int before) { AdjustStatusBarsGraphique(n, before); });
    if (auto *column = qobject_cast<QVBoxLayout *>(PanelHaut->layout()))
        column->addWidget(PanelStatusGraphique);

    // The rows shown or hidden from the "&Afficher" menu.
    if (QMenu *show = findChild<QMenu *>(QStringLiteral("TBSubMenuItemShow"))) {
        auto toggle = [show](const char *name, const QString &caption, QWidget *row) {
            QAction *a = show->addAction(caption);
            a->setObjectName(QLatin1String(name));
            a->setCheckable(true);
            a->setChecked(true);
            connect(a, &QAction::toggled, row, &QWidget::setVisible);
            return a;
        };
        TBVisibilityToggleItemStatusBarGraphique = toggle("TBVisibilityToggleItemStatusBarGraphique",
                                                          QStringLiteral("Barre d'état du gr&aphique"),
                                                          PanelStatusGraphique);
        if (PanelSubStatusRichEdit)
            TBVisibilityToggleItemStatusBarRichEdit = toggle("TBVisibilityToggleItemStatusBarRichEdit",
                                                             QStringLiteral("Barre d'état des &entrées"),
                                                             PanelSubStatusRichEdit);
    }
}

void TFGraphiques3D::TickZoomItem()
{
    for (std::size_t i = 0; i < ZoomItems.size(); ++i)
        if (ZoomItems[i])
            ZoomItems[i]->setChecked(int(i) == Params.ZoomItemIndex);
}

void TFGraphiques3D::TBItemZoom100Click(QAction *sender)
{
    const TZoomItem3D *zoom = nullptr;
    for (const TZoomItem3D &z : ZoomItems3D)
        if (sender && sender == ZoomItems[std::size_t(z.Index)])
            zoom = &z;
    if (!zoom)
        return;
    TGraph3DState &p = Params;
    const double w = p.XMaxRef - p.XMinRef, h = p.YMaxRef - p.YMinRef;
    const double xMin = p.XMinRef, xMax = p.XMaxRef, yMin = p.YMinRef, yMax = p.YMaxRef;
    p.SetCameraScale(zoom->K);
    p.SetXMin(xMin + w * zoom->B);
    p.SetXMax(xMax - w * zoom->B);
    p.SetYMin(yMin + h * zoom->B);
    p.SetYMax(yMax - h * zoom->B);
    CameraZoomed = p.CameraZoomed = zoom->Index != 0;
    QuickBmpDrawing();
    OnPaint();
    p.ZoomFactor = 1.0 - 2.0 * zoom->B;
    p.ZoomItemIndex = zoom->Index;
    TickZoomItem();
    UpdateStatusBarGraphiques();
}

void TFGraphiques3D::ZoomPerso(QObject *sender, double x)
{
    // A factor that is no positive number, or whose camera scale is none, would leave the
    // picture without a range.
    const float scale = float(1.0 / x);
    if (!(x > 0) || !std::isfinite(x) || !std::isfinite(scale) || scale == 0)
        return;
    TGraph3DState &p = Params;
    const double w = p.XMaxRef - p.XMinRef, h = p.YMaxRef - p.YMinRef;
    const double xMin = p.XMinRef, xMax = p.XMaxRef, yMin = p.YMinRef, yMax = p.YMaxRef;
    const bool custom = x != 1.0;
    const double b = custom ? 0.5 - 0.5 * x : 0.0;
    p.SetCameraScale(custom ? scale : 1.0f);
    p.SetXMin(xMin + w * b);
    p.SetXMax(xMax - w * b);
    p.SetYMin(yMin + h * b);
    p.SetYMax(yMax - h * b);
    CameraZoomed = p.CameraZoomed = custom;
    if (sender) {
        QuickBmpDrawing();
        OnPaint();
    }
    p.ZoomFactor = custom ? x : 1.0;
    p.ZoomItemIndex = custom ? 11 : 0;
    TickZoomItem();
    if (sender)
        UpdateStatusBarGraphiques();
}

// ---------------------------------------------------------------- graph row

void TFGraphiques3D::ShowStatusRowPictures()
{
    if (!TBToolbarSBG1)
        return;
    // Pictures, not captions: the row keeps its width for the bars' numbers.
    for (int a = 0; a < 3; ++a)
        if (QAction *item = TBItemGrilleStatusBarreGraphique[std::size_t(a)])
            item->setIcon(zoomStatusGrid(a));
    if (TBItemStatusShowRepere)
        TBItemStatusShowRepere->setIcon(zoomStatusFrame());
    TBToolbarSBG1->adjustSize();
}

void TFGraphiques3D::UpdateStatusBarGraphiques()
{
    if (!StatusBarGraphique[0])
        return;
    const TGraph3DState &p = Params;
    const QString two = QStringLiteral("  ");
    StatusBarGraphique[0]->SetPanelText(zoomStatusJoined({p.XMinRef, p.XMaxRef, p.YMinRef, p.YMaxRef}, u"%.4g", two));
    if (AviRecording) {
        const double seconds = AviFramesPerSecond > 0 ? double(AviFrameCount) / AviFramesPerSecond : 0.0;
        StatusBarGraphique[1]->SetPanelText(FormatInteger(AviFrameCount) + QStringLiteral(" images  ")
                                            + FormatPattern(seconds, u"%.2f", 0, 0) + QStringLiteral(" s"));
    } else {
        StatusBarGraphique[1]->SetPanelText(zoomStatusJoined({p.XMin, p.XMax, p.YMin, p.YMax}, u"%.4g", two));
    }
    constexpr double degrees = 180.0 / std::numbers::pi;
    if (MouseToolMode >= 3 && MouseToolMode <= 6 && FunctionUnderMouse >= 0) {
        const int index = FunctionUnderMouse;
        // A surface no longer in the list leaves the bar as it was.
        if (index < NbFComposite()) {
            const CFcomposite &f = *Functions.Functions[std::size_t(index)];
            QString text;
            switch (MouseToolMode) {
            case 3: text = QStringLiteral("Xorig=") + FormatPattern(f.XOrigine, u"%.4g", 0, 0); break;
            case 4: text = QStringLiteral("Yorig=") + FormatPattern(f.YOrigine, u"%.4g", 0, 0); break;
            case 5: text = QStringLiteral("Zorig=") + FormatPattern(f.ZOrigine, u"%.4g", 0, 0); break;
            default:
                text = QStringLiteral("teta=") + FormatPattern(f.TetaAngle * degrees, u"%.1f", 0, 0)
                       + QStringLiteral(" °  phi=") + FormatPattern(f.PhiAngle * degrees, u"%.1f", 0, 0)
                       + QStringLiteral(" °  psi=") + FormatPattern(f.PsiAngle * degrees, u"%.1f", 0, 0);
            }
            StatusBarGraphique[2]->SetPanelText(text);
        }
    } else {
        StatusBarGraphique[2]->SetPanelText(
            zoomStatusJoined({p.CameraAnglesTeta * degrees, p.CameraAnglesPhi * degrees, p.CameraAnglesPsi * degrees},
                             u"%.1f", QStringLiteral(" °  "))
            + QStringLiteral(" °  ")
            + zoomStatusJoined({p.TargetPositionX, p.TargetPositionY, p.TargetPositionZ}, u"%.1f", two));
    }
    for (TEntryStatusBar *bar : StatusBarGraphique)
        bar->update();
}

int TFGraphiques3D::StatusGraphIcon(int bar) const
{
    if (bar == 0)
        return 8;
    if (bar == 1) {
        if (AviRecording)
            return 11;
        return StatusBarGraphique[1]->PanelText != StatusBarGraphique[0]->PanelText ? 0 : 1;
    }
    return MouseToolMode >= 3 && MouseToolMode <= 6 && FunctionUnderMouse >= 0 ? 10 : 9;
}

bool TFGraphiques3D::StatusGraphGrey(int bar) const
{
    return bar == 1 && StatusBarGraphique[1]->PanelText != StatusBarGraphique[0]->PanelText;
}

void TFGraphiques3D::SpeedButtonExitPanelStatusGraphiqueClick()
{
    if (PanelStatusGraphique)
        PanelStatusGraphique->hide();
    if (TBVisibilityToggleItemStatusBarGraphique)
        TBVisibilityToggleItemStatusBarGraphique->setChecked(false);
}

void TFGraphiques3D::AdjustStatusBarsGraphique(int newWidth, int previousWidth)
{
    // Nothing to lay out before the row is whole.
    if (!PanelSubStatusGraphique || !TBToolbarSBG1)
        return;
    // The tool bar at the width of all its buttons (the style's sizes are known once shown).
    if (TBToolbarSBG1->width() != TBToolbarSBG1->sizeHint().width())
        TBToolbarSBG1->adjustSize();
    const int fixed = TBToolbarSBG1->width() + SplitterSBG[0]->width() + SplitterSBG[1]->width();
    std::array<int, 4> need{}, current{};
    for (std::size_t i = 0; i < 3; ++i) {
        need[i] = StatusGraphNeededWidths[i];
        current[i] = StatusBarGraphique[i]->width();
    }
    const int panelWidth = previousWidth < 0 || newWidth < 0 ? PanelSubStatusGraphique->width() : previousWidth;
    placeGraphStatusRow(DistributeStatusRow(GraphStatusRow3D, newWidth, fixed, need, current, panelWidth));
}

void TFGraphiques3D::placeGraphStatusRow(const std::array<int, 4> &w)
{
    const int h = PanelSubStatusGraphique->height();
    int x = 0;
    auto put = [&](QWidget *widget, int width) {
        widget->setGeometry(x, (h - widget->height()) / 2, width, widget->height());
        x += width;
    };
    // Bar 2 is written first, then 1 and 0; it ends at the row's tool bar.
    StatusBarGraphique[2]->resize(w[2], StatusBarGraphique[2]->height());
    put(StatusBarGraphique[0], w[0]);
    put(SplitterSBG[0], SplitterSBG[0]->width());
    put(StatusBarGraphique[1], w[1]);
    put(SplitterSBG[1], SplitterSBG[1]->width());
    StatusBarGraphique[2]->move(x, (h - StatusBarGraphique[2]->height()) / 2);
    TBToolbarSBG1->move(PanelSubStatusGraphique->width() - TBToolbarSBG1->width(), (h - TBToolbarSBG1->height()) / 2);
}

// ---------------------------------------------------------------- entry row

QWidget *TFGraphiques3D::buildEntryStatusRow(QWidget *parent)
{
    StatusBarRichEditFonction = BuildEntryStatusBars(
        parent, PanelSubStatusRichEdit, [this] { return ShownAnalysisState; },
        [this](int i, int needed) {
            if (needed == StatusEntryNeededWidths[std::size_t(i)])
                return;
            StatusEntryNeededWidths[std::size_t(i)] = needed;
            AdjustStatusBarsRichEdit(-1);
        });
    for (int i = 0; i < 2; ++i)
        SplitterRE[std::size_t(i)] =
            StatusRowSplitter(QStringLiteral("SplitterRE%1").arg(i), PanelSubStatusRichEdit,
                              StatusBarRichEditFonction[std::size_t(i)], EditorStatusRow.Min[std::size_t(i)], [this] {
                                  placeEntryStatusRow({StatusBarRichEditFonction[0]->width(),
                                                       StatusBarRichEditFonction[1]->width(),
                                                       StatusBarRichEditFonction[2]->width(), 0});
                              });
    OnStatusRowResized(PanelSubStatusRichEdit, [this](int n, int before) { AdjustStatusBarsRichEdit(n, before); });
    return PanelSubStatusRichEdit;
}

void TFGraphiques3D::AdjustStatusBarsRichEdit(int newWidth, int previousWidth)
{
    if (!PanelSubStatusRichEdit || !SplitterRE[1])
        return;
    const int fixed = SplitterRE[0]->width() + SplitterRE[1]->width();
    std::array<int, 4> need{}, current{};
    for (std::size_t i = 0; i < 3; ++i) {
        need[i] = StatusEntryNeededWidths[i];
        current[i] = StatusBarRichEditFonction[i]->width();
    }
    const int panelWidth = previousWidth < 0 || newWidth < 0 ? PanelSubStatusRichEdit->width() : previousWidth;
    placeEntryStatusRow(DistributeStatusRow(EditorStatusRow, newWidth, fixed, need, current, panelWidth));
}

void TFGraphiques3D::placeEntryStatusRow(const std::array<int, 4> &w)
{
    PlaceEntryStatusBars(StatusBarRichEditFonction, SplitterRE, PanelSubStatusRichEdit->height(), {w[0], w[1], w[2]});
}

void TFGraphiques3D::InitStatusBars()
{
    for (std::size_t i = 0; i < 3; ++i) {
        StatusGraphNeededWidths[i] = StatusBarGraphique[i]->width();
        StatusEntryNeededWidths[i] = StatusBarRichEditFonction[i]->width();
    }
}

} // namespace jorvane
