// The 2D graph window as a top-level window: its two panes, resizes, maximise and restore, full
// screen, show and close, the two info panels over the picture, and the caption.
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "graphwidgets/panels/floatingpanel.h"
#include "common/program/options.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/textfit.h"
#include "graph2d/window/tfgraphiques.h"
#include "platform/windowplacement.h"
#include "graphwidgets/objects/toolpictures.h"
#include "language/compiled/cfcompositehost.h"
#include "platform/eventhook.h"
#include "values/evalstate.h"

namespace jorvane {

namespace {

// A resize is over when no other comes within this time.
constexpr int SizeMoveSettleMs = 200;

// The width of the widest readout a coordinates label shows: "x=" or "y=" with twelve
// characters at most (CoordinateText), "i=" or "j=" with a pixel of the largest picture.
int widestReadout(const QFontMetrics &fm, bool pixels)
{
    const QStringList axes = pixels ? QStringList{QStringLiteral("i"), QStringLiteral("j")}
                                    : QStringList{QStringLiteral("x"), QStringLiteral("y")};
    const QStringList bodies = pixels ? QStringList{QStringLiteral("=-00000"), QStringLiteral("=00000")}
                                      : QStringList{QStringLiteral("=-0.0000000"), QStringLiteral("=+0.0000000"),
                                                    QStringLiteral("=-0.00E-000"), QStringLiteral("=+0.00E+000")};
    int widest = 0;
    for (const QString &axis : axes)
        for (const QString &body : bodies)
            widest = std::max(widest, fm.horizontalAdvance(WidestDigitsText(fm, axis + body)));
    return widest;
}

// A panel placed inside the picture: against its edges when it lies partly outside.
void keepInside(QWidget *panel, QSize image)
{
    panel->move(FloatingPanelInside(panel->pos(), panel->size(), image));
}

} // namespace

void TFGraphiques::buildInfoPanels(QMenu *view)
{
    Coordonnesdupointeur1 = view->addAction(QStringLiteral("C&oordonnées du curseur"));
    Coordonnesdupointeur1->setObjectName(QStringLiteral("Coordonnesdupointeur1"));
    Coordonnesdupointeur1->setCheckable(true);
    connect(Coordonnesdupointeur1, &QAction::triggered, this, [this] {
        // The item checks itself when clicked: the command decides from the state before.
        Coordonnesdupointeur1->setChecked(!PanelCoordonnees->isHidden());
        PanelCoordonneesQuitClick();
    });
    TBItemPanelFunctionNews =
        view->addAction(QStringLiteral("&Informations dernière fonction tracée (si hors domaine ou indéfinie)"));
    TBItemPanelFunctionNews->setObjectName(QStringLiteral("TBItemPanelFunctionNews"));
    TBItemPanelFunctionNews->setCheckable(true);
    TBItemPanelFunctionNews->setChecked(Core.BPanelFunctionNewsShown);
    connect(TBItemPanelFunctionNews, &QAction::triggered, this, [this] {
        TBItemPanelFunctionNews->setChecked(Core.BPanelFunctionNewsShown);
        PanelFunctionNewsQuitClick();
    });
    // Their twins on the graph tool bar, ticked alike.
    if (auto *bar = findChild<QToolBar *>(QStringLiteral("TBToolbarGraphique"))) {
        cmdVisuPanelCoordonnees = bar->addAction(QStringLiteral("Coordonnées du pointeur"));
        cmdVisuPanelCoordonnees->setObjectName(QStringLiteral("cmdVisuPanelCoordonnees"));
        TBItemToolsPanelFunctionNews = bar->addAction(QStringLiteral("Informations dernière fonction tracée"));
        TBItemToolsPanelFunctionNews->setObjectName(QStringLiteral("TBItemToolsPanelFunctionNews"));
        for (QAction *twin : {cmdVisuPanelCoordonnees, TBItemToolsPanelFunctionNews})
            twin->setCheckable(true);
        TBItemToolsPanelFunctionNews->setChecked(Core.BPanelFunctionNewsShown);
        connect(cmdVisuPanelCoordonnees, &QAction::triggered, Coordonnesdupointeur1, &QAction::trigger);
        connect(TBItemToolsPanelFunctionNews, &QAction::triggered, TBItemPanelFunctionNews, &QAction::trigger);
        connect(Coordonnesdupointeur1, &QAction::toggled, cmdVisuPanelCoordonnees, &QAction::setChecked);
        connect(TBItemPanelFunctionNews, &QAction::toggled, TBItemToolsPanelFunctionNews, &QAction::setChecked);
    }
    TBItemPleinEcran = view->addAction(QStringLiteral("Plei&n écran"));
    TBItemPleinEcran->setObjectName(QStringLiteral("TBItemPleinEcran"));
    connect(TBItemPleinEcran, &QAction::triggered, this, [this] { TBItemPleinEcranClick(); });
    TBVisibilityToggleItemStatusBarGraphique = view->addAction(QStringLiteral("Barre d'état du gr&aphique"));
    TBVisibilityToggleItemStatusBarGraphique->setObjectName(QStringLiteral("TBVisibilityToggleItemStatusBarGraphique"));
    TBVisibilityToggleItemStatusBarRichEdit = view->addAction(QStringLiteral("Barre d'état des &entrées"));
    TBVisibilityToggleItemStatusBarRichEdit->setObjectName(QStringLiteral("TBVisibilityToggleItemStatusBarRichEdit"));
    const std::pair<QAction *, QWidget *> toggles[] = {
        {TBVisibilityToggleItemStatusBarGraphique, PanelStatusGraphique},
        {TBVisibilityToggleItemStatusBarRichEdit, PanelSubStatusRichEdit}};
    for (const auto &[item, panel] : toggles) {
        item->setCheckable(true);
        item->setChecked(true);
        connect(item, &QAction::toggled, panel, &QWidget::setVisible);
    }

    PanelCoordonnees = new QWidget(ImageGraphique);
    PanelCoordonnees->setObjectName(QStringLiteral("PanelCoordonnees"));
    PanelCoordonnees->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(PanelCoordonnees);
    row->setContentsMargins(2, 2, 2, 2);
    QWidget *coordGrip = FloatingPanelGrip(PanelCoordonnees, QStringLiteral("ShapePanelCoordonnees"));
    row->addWidget(coordGrip);
    auto *labels = new QGridLayout;
    Editx = new QLabel(PanelCoordonnees);
    Edity = new QLabel(PanelCoordonnees);
    Editi = new QLabel(PanelCoordonnees);
    editj = new QLabel(PanelCoordonnees);
    QLabel *const all[] = {Editx, Edity, Editi, editj};
    const char *names[] = {"Editx", "Edity", "Editi", "editj"};
    for (int i = 0; i < 4; ++i) {
        QLabel *l = all[i];
        l->setObjectName(QString::fromLatin1(names[i]));
        // Wide enough for every value it may show: a cut readout could drop a digit or a sign.
        l->setMinimumWidth(widestReadout(l->fontMetrics(), i >= 2) + 2 * l->margin() + 2);
        labels->addWidget(l, i / 2, i % 2);
    }
    row->addLayout(labels);
    QToolButton *coordQuit = FloatingPanelButton(PanelCoordonnees, QStringLiteral("PanelCoordonneesQuit"),
                                         QStringLiteral("×"), QStringLiteral("Fermer"));
    row->addWidget(coordQuit, 0, Qt::AlignTop);
    connect(coordQuit, &QToolButton::clicked, this, [this] { PanelCoordonneesQuitClick(); });
    PanelCoordonnees->adjustSize();
    PanelCoordonnees->hide();

    // The news panel gets its grip, pin and close button above its labels.
    auto *newsLayout = static_cast<QVBoxLayout *>(PanelFunctionNews->layout());
    auto *head = new QHBoxLayout;
    QWidget *newsGrip = FloatingPanelGrip(PanelFunctionNews, QStringLiteral("ShapePanelFunctionNews"));
    head->addWidget(newsGrip);
    head->addStretch(1);
    SpeedButtonPunaise = FloatingPanelButton(PanelFunctionNews, QStringLiteral("SpeedButtonPunaise"), QString(),
                                     QStringLiteral("Maintenir affiché/ne pas maintenir affiché"));
    SpeedButtonPunaise->setIcon(PinPicture(Core.BPanelFunctionNewsPinned));
    connect(SpeedButtonPunaise, &QToolButton::clicked, this, [this] { SpeedButtonPunaiseClick(); });
    head->addWidget(SpeedButtonPunaise);
    QToolButton *newsQuit = FloatingPanelButton(PanelFunctionNews, QStringLiteral("PanelFunctionNewsQuit"),
                                        QStringLiteral("×"), QStringLiteral("Fermer"));
    connect(newsQuit, &QToolButton::clicked, this, [this] { PanelFunctionNewsQuitClick(); });
    head->addWidget(newsQuit);
    newsLayout->insertLayout(0, head);

    QWidget *grips[2] = {coordGrip, newsGrip};
    for (int k = 0; k < 2; ++k)
        new TEventHook(grips[k], [this, k, g = grips[k]](QEvent *e) {
            if (e->type() != QEvent::MouseButtonPress)
                return false;
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() != Qt::LeftButton)
                return false;
            PanelDrag[size_t(k)].GripOrigin = g->mapToGlobal(QPoint(0, 0));
            InfoPanelMouseDown(k, int(m->position().x()), int(m->position().y()));
            // The panel hides while it is dragged: the picture follows the mouse for it.
            ImageGraphique->grabMouse();
            return true;
        });
    new TEventHook(ImageGraphique, [this](QEvent *e) {
        const int k = PanelDrag[0].Dragging ? 0 : PanelDrag[1].Dragging ? 1 : -1;
        if (k < 0 || (e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonRelease))
            return false;
        auto *m = static_cast<QMouseEvent *>(e);
        const QPoint inGrip = m->globalPosition().toPoint() - PanelDrag[size_t(k)].GripOrigin;
        if (e->type() == QEvent::MouseMove) {
            InfoPanelMouseMove(k, inGrip.x(), inGrip.y());
        } else {
            ImageGraphique->releaseMouse();
            InfoPanelMouseUp(k);
        }
        return true;
    });

    SizeMoveTimer = new QTimer(this);
    SizeMoveTimer->setSingleShot(true);
    SizeMoveTimer->setInterval(SizeMoveSettleMs);
    connect(SizeMoveTimer, &QTimer::timeout, this, [this] { SizeMoveEnded(); });
}

// ---------------------------------------------------------------- info panels

void TFGraphiques::PanelCoordonneesQuitClick()
{
    if (!Coordonnesdupointeur1->isChecked()) {
        keepInside(PanelCoordonnees, ImageGraphique->size());
        PanelCoordonnees->show();
        PanelCoordonnees->raise();
    } else {
        PanelCoordonnees->hide();
    }
    Coordonnesdupointeur1->setChecked(!PanelCoordonnees->isHidden());
}

void TFGraphiques::PanelFunctionNewsQuitClick()
{
    if (TBItemPanelFunctionNews->isChecked()) {
        Core.BPanelFunctionNewsShown = false;
        PanelFunctionNews->hide();
    } else {
        affichePanelFunctionNews();
        keepInside(PanelFunctionNews, ImageGraphique->size());
        Core.BPanelFunctionNewsShown = true;
    }
    TBItemPanelFunctionNews->setChecked(Core.BPanelFunctionNewsShown);
}

void TFGraphiques::SpeedButtonPunaiseClick()
{
    Core.BPanelFunctionNewsPinned = !Core.BPanelFunctionNewsPinned;
    SpeedButtonPunaise->setIcon(PinPicture(Core.BPanelFunctionNewsPinned));
}

void TFGraphiques::InfoPanelMouseDown(int k, int x, int y)
{
    TPanelDragState &d = PanelDrag[size_t(k)];
    if (d.Dragging)
        return;
    QWidget *panel = k == 0 ? PanelCoordonnees : PanelFunctionNews;
    d.FocusRect = QRect();
    d.Dragging = true;
    d.StartLeft = panel->x();
    d.StartTop = panel->y();
    d.NewLeft = d.StartLeft;
    d.NewTop = d.StartTop;
    d.MouseX = x;
    d.MouseY = y;
    panel->hide();
}

void TFGraphiques::InfoPanelMouseMove(int k, int x, int y)
{
    TPanelDragState &d = PanelDrag[size_t(k)];
    if (!d.Dragging)
        return;
    const QWidget *panel = k == 0 ? PanelCoordonnees : PanelFunctionNews;
    const QPoint at = FloatingPanelInside(QPoint(d.StartLeft + x - d.MouseX, d.StartTop + y - d.MouseY),
                                          panel->size(), ImageGraphique->size());
    d.NewLeft = at.x();
    d.NewTop = at.y();
    // The outline of the panel at its new place.
    d.FocusRect = QRect(at, panel->size());
    ImageGraphique->FocusRect = d.FocusRect;
    ImageGraphique->update();
}

void TFGraphiques::InfoPanelMouseUp(int k)
{
    TPanelDragState &d = PanelDrag[size_t(k)];
    if (!d.Dragging)
        return;
    d.Dragging = false;
    d.FocusRect = QRect();
    ImageGraphique->FocusRect = QRect();
    ImageGraphique->update();
    QWidget *panel = k == 0 ? PanelCoordonnees : PanelFunctionNews;
    panel->move(d.NewLeft, d.NewTop);
    panel->show();
}

// ---------------------------------------------------------------- show, close, caption

void TFGraphiques::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TFGraphiques::FormShow()
{
    Core.Closing = false;
    RichEditFonction->setFocus();
    // A plot cut short (stopped, or the window closed during it) goes on where it stopped.
    if (Core.Plot.PictureIncomplete)
        QTimer::singleShot(0, this, [this] { completePicture(); });
    if (Sizing.HasLayoutForShow()) {
        // Once the window is laid out, the sizes of the document read while it was hidden.
        QTimer::singleShot(0, this, [this] {
            if (const std::optional<TGraphWindowLayout> l = Sizing.TakeForShow()) {
                RestoreDocumentSizes(*l);
                Redraw();
            }
        });
    }
    if (BFirstShow) {
        // Once the first layout has given the picture its size.
        QTimer::singleShot(0, this, [this] {
            const QSize image = ImageGraphique->size();
            PanelCoordonnees->adjustSize();
            PanelCoordonnees->move(image.width() - PanelCoordonnees->width(),
                                   image.height() - PanelCoordonnees->height());
            PanelFunctionNews->move(0, 0);
            Sizing.Settle(size());
            BFirstShow = false;
        });
    }
}

bool TFGraphiques::FormCloseQuery()
{
    Core.Closing = true;
    if (options().BSAVEGRAPHPARAM)
        UpdateGraphParam();
    return true;
}

QString TFGraphiques::GetCaptionText() const
{
    ICalculatorLink *calculator = calculatorLink();
    const QString prefix = calculator ? calculator->DocumentCaptionPrefix() : QString();
    return prefix + (IsClone() ? QStringLiteral("Clône graphique 2D") : QStringLiteral("Graphique 2D")) +
           QStringLiteral(" (") + QString::number(ImageGraphique->width()) + QChar(0x00D7) +
           QString::number(ImageGraphique->height()) + QStringLiteral(" pixels") + QChar(0x00B2) +
           QStringLiteral(")") +
           (evalState().BNumberModeReal ? QStringLiteral(" [réel]") : QStringLiteral(" [complexe]"));
}

void TFGraphiques::RefreshCaption()
{
    setWindowTitle(GetCaptionText());
}

// ---------------------------------------------------------------- sizes and states

void TFGraphiques::graphResized()
{
    // A stored layout being restored: the picture follows once it is done.
    if (LayoutRestoring)
        return;
    // Hidden (being built, or driven headless): the picture follows at once.
    if (!isVisible() || !BCreated) {
        PanelGraphique_OnResize();
        RefreshCaption();
        return;
    }
    // A size or move begins: the picture is stretched until it ends.
    if (!BSuspendResizeRedraw) {
        BSuspendResizeRedraw = true;
        ImageGraphique->Stretch = true;
        // The sizes of the first show are no change of the work.
        if (!BFirstShow && !SizeMoveStartImage.isValid() &&
            !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            SizeMoveStartImage = QSize(Core.ImageWidth, Core.ImageHeight);
    }
    ImageGraphique->update();
    RefreshCaption();
    SizeMoveTimer->start();
}

void TFGraphiques::SizeMoveEnded()
{
    SizeMoveTimer->stop();
    const QSize now = ImageGraphique->size();
    // The user sized the window; a picture that changed with the window's size unchanged
    // followed its layout (a tool window docked, shown or closed, a splitter), and the
    // window's own restore of a document's sizes, or the size the window placement gave it on
    // the screen, is no change of the work either.
    const bool sizedByUser = Sizing.EndOfChange(size()) && size() != SizeGivenByPlacement(*this);
    const bool userResize = SizeMoveStartImage.isValid() && sizedByUser;
    SizeMoveStartImage = QSize();
    if (windowState() & Qt::WindowMinimized)
        return; // stretched until it comes back
    if (now != QSize(Core.ImageWidth, Core.ImageHeight)) {
        PrintLayout.RemoveLayout();
        Core.ImageWidth = now.width();
        Core.ImageHeight = now.height();
        Core.ObjectsRedrawing = true;
        bmpDrawing();
        Core.ObjectsRedrawing = false;
        if (userResize)
            cfcompositeHost().SetDocumentModified();
    }
    ImageGraphique->Stretch = false;
    OnPaint();
    BSuspendResizeRedraw = false;
    PanelFunctionNewsRepositionning();
    keepInside(PanelCoordonnees, now);
    RefreshCaption();
}

void TFGraphiques::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !SizeMoveTimer)
        return;
    const Qt::WindowStates now = windowState();
    const Qt::WindowStates before = StateBeforeChange;
    StateBeforeChange = now;
    if (now & Qt::WindowMinimized) {
        BSuspendResizeRedraw = true;
        ImageGraphique->Stretch = true;
        return;
    }
    if (now & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        TBItemPleinEcran->setText(QStringLiteral("Taille &normale"));
        PleinEcranImage = 16;
        if (!(before & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            const QRect normal = normalGeometry();
            RestoreLayout = {normal.height(), normal.width(), PanelHaut->height(), PanelHaut->width()};
        }
    } else {
        TBItemPleinEcran->setText(QStringLiteral("Plei&n écran"));
        PleinEcranImage = 15;
    }
    // The panes follow through their layout (the editor keeps its height); the picture is
    // drawn again once, when the sizes have settled.
    SizeMoveStartImage = QSize();
    BSuspendResizeRedraw = true;
    ImageGraphique->Stretch = true;
    SizeMoveTimer->start();
}

void TFGraphiques::TBItemPleinEcranClick()
{
    if (TBItemPleinEcran->text() == QStringLiteral("Plei&n écran")) {
        showMaximized();
        TBItemPleinEcran->setText(QStringLiteral("Taille &normale"));
        PleinEcranImage = 16;
    } else {
        showNormal();
        TBItemPleinEcran->setText(QStringLiteral("Plei&n écran"));
        PleinEcranImage = 15;
    }
}

} // namespace jorvane
