// The life of a 3D window: the clone opened, brought back or closed, the caption, the show and
// the close; the picture's size changes, which keep the scale in units per pixel; the splitter
// under the picture; the arrow keys on the selected drawing objects.
#include "graph3d/window/tfgraphiques3d.h"
#include "graph3d/window/graph3dlink.h"

#include "controls/entries/entryrichedit.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "documents/documentcommands.h"
#include "graphwidgets/window/splitrules.h"
#include "graphwidgets/links/graphlinks.h"
#include "graphwidgets/links/calculatorlinks.h"
#include "graphwidgets/objects/objectnudge.h"
#include "language/compiled/cfcompositehost.h"
#include "common/program/options.h"
#include "platform/windowplacement.h"
#include "values/evalstate.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QSplitter>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <tuple>

namespace jorvane {

TRange3D RescaleReferenceRange(TRange3D &reference, double ratio, double zoomFactor)
{
    const double d = (reference.Max - reference.Min) * (1.0 - ratio) / 2.0;
    reference.Min += d;
    reference.Max -= d;
    const double f = (1.0 - zoomFactor) / 2.0;
    const double span = reference.Max - reference.Min;
    return {reference.Min + span * f, reference.Max - span * f};
}

void TFGraphiques3D::RescaleReference(double rx, double ry)
{
    TGraph3DState &p = Params;
    TRange3D x{p.XMinRef, p.XMaxRef}, y{p.YMinRef, p.YMaxRef};
    const TRange3D shownX = RescaleReferenceRange(x, rx, p.ZoomFactor);
    const TRange3D shownY = RescaleReferenceRange(y, ry, p.ZoomFactor);
    p.XMinRef = x.Min;
    p.XMaxRef = x.Max;
    p.YMinRef = y.Min;
    p.YMaxRef = y.Max;
    p.SetXMin(shownX.Min);
    p.SetXMax(shownX.Max);
    p.SetYMin(shownY.Min);
    p.SetYMax(shownY.Max);
}

// ---------------------------------------------------------------- the clone

void TFGraphiques3D::cmdClone_Click()
{
    TFGraphiques3D *c = FGraphiques3DClone();
    if (!c)
        c = CreateFGraphiques3DClone();
    if (!c)
        return;
    if (c->isVisible()) {
        if (!c->isMinimized())
            c->close();
        else if (c->WindowStateBeforeMinimize & Qt::WindowMaximized)
            c->showMaximized();
        else
            c->showNormal();
    } else {
        c->UpdateCaption();
        for (QAction *a : {c->OcmdClone, c->Clnedelafentregraphique1}) {
            a->setVisible(false);
            a->setEnabled(false);
        }
        c->Resizing = true;
        c->ShowAtTopRight(0);
        c->Resizing = false;
    }
}

void TFGraphiques3D::ShowAtTopRight(int margin)
{
    // Placed when it shows: its size is settled only once its layout has run.
    PlaceAtTopRight(*this, margin);
    show();
    raise();
}

void TFGraphiques3D::UpdateCaption()
{
    setWindowTitle(MakeGraph3DCaption(GetDocumentCaptionPrefix(), clone_, PictureSize(),
                                      evalState().BNumberModeReal));
}

void TFGraphiques3D::showEvent(QShowEvent *event)
{
    Closing = false;
    RichEditFonction->setFocus();
    // A sampling cut short (stopped) is done again once the window is shown.
    if (PictureIncomplete())
        QTimer::singleShot(0, this, [this] { completePicture(); });
    if (FirstShow) {
        FirstShow = false;
        // Once the first layout has settled, a new size of the picture keeps the scale.
        QTimer::singleShot(0, this, [this] {
            lastPictureSize_ = PictureSize();
            sizeTracking_ = true;
            Sizing.Settle(size());
        });
    }
    if (Sizing.HasLayoutForShow()) {
        // Once the window is laid out, the sizes of the document read while it was hidden.
        QTimer::singleShot(0, this, [this] {
            if (const std::optional<TGraphLayout3D> l = Sizing.TakeForShow())
                RestoreDocumentSizes(*l);
        });
    }
    QMainWindow::showEvent(event);
}

void TFGraphiques3D::closeEvent(QCloseEvent *event)
{
    Closing = true;
    // A recording ends with its window, its file kept.
    if (AviRecording)
        TBItemEndVideoRecClick();
    if (options().BSAVEGRAPHPARAM)
        Params.UpdateGraphParam3D();
    // The value table of this window's functions goes with it; the next one is made anew.
    if (QWidget *table = ViewTab3D.data()) {
        if (table->isVisible())
            table->close();
        ViewTab3D = nullptr;
        table->deleteLater();
    }
    // The palettes this window opened go with it: the mode is turned off, then the pad closed;
    // the standard panel goes back to the calculator, whose caption says so again.
    static_assert(OperatorModeCount == std::tuple_size_v<decltype(PadModes)>);
    for (int mode : {omEtendues, omElliptiques, omConstantes, omTableaux})
        if (PadModes[size_t(mode)]) {
            cmdModeStandard_Click(mode);
            operatorPads().Close(mode);
        }
    // The mode command refreshes the calculator's caption.
    if (PadModes[omStandard])
        cmdModeStandard_Click(omStandard);
    TFGraphiques3D *main = FGraphiques3D();
    TFGraphiques3D *cloneWindow = FGraphiques3DClone();
    // The print preview of this window closes with it.
    if (Apercu3D)
        Apercu3D->close();
    if (clone_) {
        if (main) {
            for (QAction *a : {main->OcmdClone, main->Clnedelafentregraphique1})
                a->setChecked(false);
            main->OcmdClone->setData(0);
        }
    } else {
        // The "Graphique 3D" items of the calculator and of the 2D windows no longer show it.
        if (const auto &notify = graph3DClosedNotifier())
            notify();
        if (IGraph2DLink *link = graph2DLink())
            link->SetGraph3DItemsChecked(false);
        if (cloneWindow && cloneWindow != this && cloneWindow->isVisible())
            cloneWindow->close();
    }
    event->accept();
}

void TFGraphiques3D::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto *e = static_cast<QWindowStateChangeEvent *>(event);
    const Qt::WindowStates now = windowState();
    if (now & Qt::WindowMinimized) {
        if (e->oldState() & Qt::WindowMinimized)
            return;
        // Brought back later in this state; meanwhile the old picture is only stretched.
        WindowStateBeforeMinimize = e->oldState();
        if (!Resizing && sizeTracking_) {
            Resizing = true;
            sizeAtResizeStart_ = lastPictureSize_.isValid() ? lastPictureSize_ : PictureSize();
            ImageGraphique->Stretch = true;
        }
        return;
    }
    const bool full = now & (Qt::WindowMaximized | Qt::WindowFullScreen);
    TBItemPleinEcran->setText(full ? QStringLiteral("Taille &normale") : QStringLiteral("Plei&n écran"));
    PleinEcranImage = full ? 16 : 15;
    // Back from the task bar, maximised or restored: the sizes settle through the layout (the
    // floors of the panels are its minima) and the scale is kept once they have.
    if (Resizing)
        startResizeEndTimer();
}

void TFGraphiques3D::TBItemPleinEcranClick()
{
    if (TBItemPleinEcran->text() != QStringLiteral("Plei&n écran"))
        showNormal();
    else
        showMaximized();
}

// ---------------------------------------------------------------- size

void TFGraphiques3D::pictureResized()
{
    const QSize now = PictureSize();
    if (!created_ || fixedImageSize_.isValid()) {
        lastPictureSize_ = now;
        return;
    }
    // The page layout follows no longer.
    PrintWidthCm = PrintHeightCm = PrintLeftCm = PrintTopCm = -1.0;
    if (isMinimized())
        return; // stretched until the window comes back
    if (!sizeTracking_) {
        // The layout of the first show: the picture is only drawn at its size.
        lastPictureSize_ = now;
        QuickBmpDrawing();
        OnPaint();
        UpdateCaption();
        return;
    }
    if (!Resizing) {
        // A move or size starts: the old picture is stretched until it ends.
        Resizing = true;
        sizeAtResizeStart_ = lastPictureSize_.isValid() ? lastPictureSize_ : now;
        ImageGraphique->Stretch = true;
    }
    lastPictureSize_ = now;
    startResizeEndTimer();
}

void TFGraphiques3D::startResizeEndTimer()
{
    if (!resizeEnd_) {
        resizeEnd_ = new QTimer(this);
        resizeEnd_->setSingleShot(true);
        resizeEnd_->setInterval(120);
        connect(resizeEnd_, &QTimer::timeout, this, [this] { endOfResize(); });
    }
    resizeEnd_->start();
}

void TFGraphiques3D::endOfResize()
{
    if (isMinimized())
        return; // ended when the window comes back
    // Given back however the end goes.
    struct Done {
        TFGraphiques3D &w;
        ~Done()
        {
            w.ImageGraphique->Stretch = false;
            w.Resizing = false;
        }
    } done{*this};
    const QSize now = PictureSize();
    const QSize start = sizeAtResizeStart_;
    // Only the user sizing the window changes the work: a picture that followed its layout (a
    // tool window docked or closed), the window's own restore of a document's sizes, or the
    // size the window placement gave it on the screen does not.
    const bool sizedByUser = Sizing.EndOfChange(size()) && size() != SizeGivenByPlacement(*this);
    const bool rescaled = now != start && start.width() > 0 && start.height() > 0;
    if (rescaled) {
        // The bounds that keep the overlay's scale across a picture size the user did not
        // choose change no work: their setters' notices are kept.
        std::optional<TDocumentChangeWatch> quiet;
        if (!sizedByUser)
            quiet.emplace(false);
        RescaleReference(double(now.width()) / start.width(), double(now.height()) / start.height());
    }
    // A picture drawn for another size is drawn again, also when the scale stays.
    if (rescaled || GraphBitmapImage.size() != now)
        QuickBmpDrawing();
    if (rescaled && sizedByUser)
        cfcompositeHost().SetDocumentModified();
    OnPaint();
    UpdateCaption();
}

void TFGraphiques3D::MySplitterHautBasEndMoving(int n)
{
    if (n == 0)
        return;
    TSplitHeights in;
    in.Haut = PanelHaut->height();
    in.HautMin = PanelHaut->minimumHeight();
    in.Bas = PanelBas->height();
    const TSplitResult r = SplitHautBas(in, n);
    const int total = in.Haut + in.Bas;
    if (auto *splitter = qobject_cast<QSplitter *>(PanelHaut->parentWidget())) {
        const QSignalBlocker block(splitter);
        splitter->setSizes({r.Haut, std::max(0, total - r.Haut)});
    }
    PanelHaut->resize(PanelHaut->width(), r.Haut);
    PanelBas->resize(PanelBas->width(), std::max(0, total - r.Haut));
}

// ---------------------------------------------------------------- keys

void TFGraphiques3D::NudgeSelectedObject(int dx, int dy)
{
    const int key = dx < 0 ? Qt::Key_Left : dx > 0 ? Qt::Key_Right : dy > 0 ? Qt::Key_Up : Qt::Key_Down;
    EditKeyReceiverKeyDown(key);
}

bool TFGraphiques3D::EditKeyReceiverKeyDown(int key)
{
    bool lineMoved = false;
    if (IsArrowKey(key) && NudgeSelectedObjects(Objects.Tables, key, lineMoved)) {
        QuickBmpDrawing();
        OnPaint();
    }
    // The key never goes further.
    return true;
}

void TFGraphiques3D::UnSelectGraph()
{
    TGraphObjectTables &t = Objects.Tables;
    bool any = GraphSelected;
    const auto clear = [&any](auto &list) {
        for (auto &o : list)
            if (o && o->IsSelect) {
                o->IsSelect = false;
                any = true;
            }
    };
    clear(t.TextObjects);
    clear(t.ArrowObjects);
    clear(t.BitMapObjects);
    clear(t.GroupObjects);
    if (t.SelectObject) {
        t.SelectObject.reset();
        UpdateTabBaseGraphObject();
        any = true;
    }
    if (any) {
        GraphSelected = false;
        QuickBmpDrawing();
        OnPaint();
    }
}

void TFGraphiques3D::SetAviRecording(bool on)
{
    AviRecording = on;
    if (on) {
        setFixedSize(size());
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    ApplyVideoItemStates();
}

void TFGraphiques3D::keyPressEvent(QKeyEvent *event)
{
    if (IsArrowKey(event->key()) && !RichEditFonction->hasFocus()) {
        EditKeyReceiverKeyDown(event->key());
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace jorvane
