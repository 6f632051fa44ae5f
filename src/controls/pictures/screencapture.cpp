/*
 * Turns a capture key into a picture and shows it in a modal form that can save it. RunCapture
 * calls TakeCapture, which fills Picture either straight from the screen or from the window
 * pictures that ComposeWindowsCapture lays together, then gives Image1 a copy and opens the form.
 * PictureTransparent tells the two kinds apart: when it is set, the transparent colour is made
 * see-through on display, while Picture keeps it for saving. CaptureTargetWindow is shared state,
 * set by the pop-up hook before the key is passed on and cleared after the run.
 */
#include "controls/pictures/screencapture.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/canvas/floodfill.h"
#include "controls/popups/popupwindow.h"
#include "platform/qtcolor.h"

namespace jorvane {

namespace {

QRgb transparentRgb()
{
    return QColorOf(CaptureTransparentColor).rgb();
}

// The screen can be read (X11, xvfb included); elsewhere the windows are rendered.
bool screenReadable()
{
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

QImage screenPart(const QRect &rect)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QSize screenSize()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(0, 0);
}

// The program's windows that count for a capture: visible forms, not menus nor hints.
bool isCapturedWindow(const QWidget *w, const QWidget *capture)
{
    if (!w || w == capture || !w->isWindow() || !w->isVisible())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

// Rect and Picture have to agree: a picture read from the screen includes the window frame, so
// frameGeometry goes with it, while grab renders only the widget, so geometry does.
TCapturedWindow captureWindow(QWidget *w)
{
    TCapturedWindow c;
    if (screenReadable()) {
        c.Rect = w->frameGeometry();
        c.Picture = screenPart(c.Rect);
    } else {
        c.Rect = w->geometry();
        c.Picture = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // On a scaled display grab can give more pixels than the widget's logical size.
        // ComposeWindowsCapture cuts its source rectangles in Rect's units, so the picture is
        // brought to that size.
        if (c.Picture.size() != c.Rect.size())
            c.Picture = c.Picture.scaled(c.Rect.size());
    }
    return c;
}

} // namespace

QPointer<QWidget> &CaptureTargetWindow()
{
    // Callers set and clear the target through the returned reference. A QPointer turns null when
    // its window is destroyed, so a stale target reads as none.
    static QPointer<QWidget> target;
    return target;
}

void DrawCaptureCursor(QImage &capture, QPoint tip)
{
    // Our own arrow on a red ground; red stays transparent when it is laid on the capture.
    QImage cursor(32, 32, QImage::Format_RGB32);
    const QRgb ground = qRgb(255, 0, 0);
    cursor.fill(ground);
    {
        // The inner block ends the painter before the pixels are read back below.
        QPainter p(&cursor);
        const QPoint arrow[] = {{10, 10}, {10, 26}, {14, 22}, {17, 29}, {19, 28}, {16, 21}, {21, 21}};
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawPolygon(arrow, 7);
    }
    // The arrow's tip is at (10, 10) in the cursor picture: for a tip at (100, 50) the origin is
    // (90, 40), and pixel (10, 10) lands on (100, 50).
    const QPoint origin = tip - QPoint(10, 10);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QPoint at = origin + QPoint(x, y);
            // Ground pixels are skipped, and so are those beyond the capture's edge, as setPixel
            // needs a valid position.
            if (cursor.pixel(x, y) != ground && capture.rect().contains(at))
                capture.setPixel(at, cursor.pixel(x, y));
        }
}

QImage ComposeWindowsCapture(const std::vector<TCapturedWindow> &windows, QSize screen,
                             bool fillCorners, bool drawCursor, QPoint cursor)
{
    const QRect screenRect(QPoint(0, 0), screen);
    std::vector<QRect> clipped;
    std::vector<const TCapturedWindow *> kept;
    int left = 32000, top = 32000, right = -32000, bottom = -32000;
    for (const TCapturedWindow &w : windows) {
        const QRect r = w.Rect.intersected(screenRect);
        if (r.isEmpty())
            continue;
        clipped.push_back(r);
        // Points into the caller's vector. kept and clipped grow together, so index i names the
        // same window in both.
        kept.push_back(&w);
        left = std::min(left, r.left());
        top = std::min(top, r.top());
        right = std::max(right, r.right());
        bottom = std::max(bottom, r.bottom());
    }
    if (clipped.empty())
        return {};
    const QPoint origin(left, top);
    // QRect::right() is the last column inside: for a single window from 10 to 109, 100 pixels
    // wide, 109 - 10 + 2 gives 101 columns, one of them spare.
    QImage out(right - left + 2, bottom - top + 2, QImage::Format_RGB32);
    out.fill(transparentRgb());
    {
        QPainter p(&out);
        for (size_t i = 0; i < clipped.size(); ++i) {
            // The part of the picture that survived the cut: a window at x = -20 is clipped to x =
            // 0, so its picture is read from column 20. Later windows paint over earlier ones.
            const QRect source(clipped[i].topLeft() - kept[i]->Rect.topLeft(), clipped[i].size());
            p.drawImage(clipped[i].topLeft() - origin, kept[i]->Picture, source);
        }
    }
    if (drawCursor)
        DrawCaptureCursor(out, cursor - origin);
    if (fillCorners) {
        QImage brush(1, 1, QImage::Format_RGB32);
        brush.fill(transparentRgb());
        for (size_t i = 0; i < clipped.size(); ++i) {
            const QRect &r = clipped[i];
            // A corner inside another window's rectangle is left alone, since the fill would start
            // on that window's content.
            for (const QPoint &corner : {r.topLeft(), r.bottomLeft(), r.bottomRight(), r.topRight()}) {
                bool inOther = false;
                for (size_t j = 0; j < clipped.size() && !inOther; ++j)
                    inOther = j != i && clipped[j].contains(corner);
                if (!inOther) {
                    const QPoint at = corner - origin;
                    ExtFloodFill(out, TPoint{at.x(), at.y()}, brush, TPoint{0, 0});
                }
            }
        }
    }
    return out;
}

TFormCapture::TFormCapture(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FormCapture"));
    resize(696, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QToolBar(this);
    SavePicture1 = new QAction(QStringLiteral("&Enregistrer l'image..."), this);
    SavePicture1->setObjectName(QStringLiteral("TBItemSave"));
    SavePicture1->setToolTip(QStringLiteral("Enregistrer l'image"));
    SavePicture1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    bar->addAction(SavePicture1);
    QAction *close = bar->addAction(QStringLiteral("Fermer cette fenêtre"));
    close->setObjectName(QStringLiteral("TBItem1"));
    addAction(SavePicture1);
    layout->addWidget(bar);
    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    auto *inner = new QVBoxLayout(panel);
    inner->setContentsMargins(2, 2, 2, 2);
    Image1 = new QLabel(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    inner->addWidget(Image1);
    layout->addWidget(panel, 1);
    connect(SavePicture1, &QAction::triggered, this, [this] { SavePicture1Accept(); });
    connect(close, &QAction::triggered, this, [this] { TBItem1Click(); });
}

bool TFormCapture::TakeCapture(int qtKey)
{
    const QSize screen = screenSize();
    const QPoint cursor = QCursor::pos();
    // Reset first, so a key that fails does not leave the previous capture behind.
    Picture = QImage();
    PictureTransparent = false;
    if (qtKey == Qt::Key_F9) {
        if (!screenReadable()) {
            dialogs().ShowMessage(
                QStringLiteral("L'écran entier ne peut pas être capturé : cet affichage ne permet "
                               "pas de lire l'écran."),
                QStringLiteral("Capture de l'écran"));
            return false;
        }
        Picture = screenPart(QRect(QPoint(0, 0), screen));
        if (Picture.isNull())
            return false;
        DrawCaptureCursor(Picture, cursor);
        setWindowTitle(QStringLiteral("Capture de l'écran"));
        return true;
    }
    std::vector<TCapturedWindow> windows;
    if (qtKey == Qt::Key_F7) {
        QWidget *w = CaptureTargetWindow() ? CaptureTargetWindow()->window() : QApplication::activeWindow();
        if (!isCapturedWindow(w, this))
            return false;
        windows.push_back(captureWindow(w));
        setWindowTitle(QStringLiteral("Capture de la fenêtre active précédente"));
    } else if (qtKey == Qt::Key_F8) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (isCapturedWindow(w, this))
                windows.push_back(captureWindow(w));
        setWindowTitle(QStringLiteral("Capture de toutes les fenêtres actives"));
    } else {
        return false;
    }
    // Corners are filled only for pictures read from the screen; rendered windows have no frame.
    // An empty list, or windows wholly off the screen, gives a null picture and so false.
    Picture = ComposeWindowsCapture(windows, screen, screenReadable(), true, cursor);
    PictureTransparent = true;
    return !Picture.isNull();
}

void TFormCapture::RunCapture(int qtKey)
{
    if (TakeCapture(qtKey)) {
        QImage shown = Picture;
        if (PictureTransparent) {
            // What belongs to no window shows the form behind it.
            shown = Picture.convertToFormat(QImage::Format_ARGB32);
            const QRgb clear = transparentRgb();
            // transparentRgb is opaque, so the alpha byte is forced to 255 before the comparison;
            // a match becomes 0, which is fully clear. A window pixel of exactly that colour turns
            // clear too.
            for (int y = 0; y < shown.height(); ++y) {
                auto *row = reinterpret_cast<QRgb *>(shown.scanLine(y));
                for (int x = 0; x < shown.width(); ++x)
                    if ((row[x] | 0xFF000000u) == clear)
                        row[x] = 0;
            }
        }
        Image1->setPixmap(QPixmap::fromImage(shown));
        ShowModal();
    }
    // Cleared after a failed capture as well, so that the target does not carry over to a later
    // key.
    CaptureTargetWindow() = nullptr;
}

void TFormCapture::CaptureForKey(int qtKey)
{
    RunCapture(qtKey);
}

void TFormCapture::SavePicture1Accept()
{
    TSavePictureDialog dialog;
    dialog.Title = QStringLiteral("Enregistrer l'image");
    dialog.Filter = QStringLiteral("Bitmap (*.bmp)|*.bmp|Fichier image JPEG (*.jpg)|*.jpg|Fichier image "
                                   "JPEG (*.jpeg)|*.jpeg|Fichier image GIF (*.gif)|*.gif|Fichier GIF "
                                   "transparent(*.gif)|*.gif");
    // The filter index is later passed on as the picture type, so the order of the filters above
    // must follow the pt constants.
    dialog.FilterIndex = ptBmp;
    if (!dialog.execute(this))
        return;
    QString name = dialog.FileName;
    const QColor window = palette().color(QPalette::Window);
    WritePictureOfType(this, Picture, name, dialog.FilterIndex,
                       RGBColor(window.red(), window.green(), window.blue()));
}

void InstallScreenCapture()
{
    captureState().MakeCaptureWindow = [] { return std::make_unique<TFormCapture>(nullptr); };
    popupHooks().CaptureKeysEnabled = [] { return CaptureKeysEnabled(); };
    popupHooks().CaptureScreenKey = [](QWidget *source, int key) {
        // Must be set before CaptureScreenKey, because TakeCapture reads it for F7. A null source
        // leaves it empty, and the active window is taken.
        CaptureTargetWindow() = source ? source->window() : nullptr;
        CaptureScreenKey(key);
        CaptureTargetWindow() = nullptr;
    };
}

} // namespace jorvane
