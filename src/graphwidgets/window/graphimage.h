#pragma once
// The picture of a graph window: shows the last copy of the window's picture and hands its
// mouse to the window.
#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>

class QObject;

namespace jorvane {

// What the window does with the mouse on its picture.
class IGraphImageMouse {
public:
    virtual ~IGraphImageMouse() = default;
    virtual void ImageMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int X,
                                int Y) = 0;
    virtual void ImageMouseMove(QObject *sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int X,
                                int Y) = 0;
    virtual void ImageMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int X,
                              int Y) = 0;
    // The second press of a double-click, before that press itself.
    virtual void ImageDoubleClick(QObject *sender, int X, int Y) = 0;
};

class TGraphImage : public QWidget {
    Q_OBJECT
public:
    explicit TGraphImage(QWidget *parent);
    QImage Picture; // what the screen shows
    bool Stretch = false; // the picture fills the image (while a resize goes on)
    QRect FocusRect;      // an outline drawn over the picture (empty: none)
    std::function<void()> OnResized;
    // Gets the presses, moves and releases (none: the image keeps them, as the 3D window's does).
    IGraphImageMouse *Mouse = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace jorvane
