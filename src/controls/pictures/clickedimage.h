#pragma once
// Picture controls used as selectable thumbnails: a picture per interaction state (normal,
// pointed at, selected, pressed), the selected one shown once clicked; TNewClickedImage draws
// a 3D bevel around its picture.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPalette>
#include <QRect>
#include <QWidget>
#include <functional>

#include "common/canvas/colors.h"

namespace jorvane {

enum TPicState { stDefault, stEntered, stClicked1, stClicked2, stDown };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TImageAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The destination of a w x h picture in a cw x ch client (stretch, proportional, centre).
QRect ImageDestRect(int w, int h, int cw, int ch, bool stretch, bool proportional, bool center);

// The colour a bitmap takes as transparent: its bottom-left pixel (RGB only).
QRgb BitmapTransparentColor(const QImage &image);

// The extra pictures of an image button: pointed at, selected (two), pressed. The setters
// raise OnChange; changing an inner picture by hand does not.
class TMyPictures {
public:
    const QImage &PicEnter() const { return m_enter; }
    const QImage &PicClicked1() const { return m_clicked1; }
    const QImage &PicClicked2() const { return m_clicked2; }
    const QImage &PicDown() const { return m_down; }
    void SetPicEnter(const QImage &p);
    void SetPicClicked1(const QImage &p);
    void SetPicClicked2(const QImage &p);
    void SetPicDown(const QImage &p);
    QImage &EnterRef() { return m_enter; }
    QImage &Clicked1Ref() { return m_clicked1; }
    QImage &Clicked2Ref() { return m_clicked2; }
    QImage &DownRef() { return m_down; }
    std::function<void()> OnChange;
    // The picture of a state other than stDefault (nullptr for stDefault).
    const QImage *PictureOf(TPicState state) const;

private:
    void Changed();
    QImage m_enter, m_clicked1, m_clicked2, m_down;
};

// A picture control: the picture drawn into its destination rectangle (stretched,
// proportional, centred as asked), optionally transparent (the bitmap's bottom-left colour).
class TMyImage : public QWidget {
    Q_OBJECT
public:
    explicit TMyImage(QWidget *parent = nullptr); // 105 x 105

    const QImage &Picture() const { return m_picture; }
    void SetPicture(const QImage &picture);
    bool Center() const { return m_center; }
    void SetCenter(bool v);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool v);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool v);
    bool Proportional() const { return m_proportional; }
    void SetProportional(bool v);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool v);
    bool IncrementalDisplay = false;
    TImageAlign Align = alNone;

    // Where the picture is drawn in the client.
    virtual QRect DestRect() const;
    // Proposes the size that shows the whole picture (true).
    virtual bool CanAutoSize(int &newWidth, int &newHeight) const;
    // Draws the control into an image of its size (what paintEvent shows), on a transparent
    // background.
    QImage Render();

    std::function<void(TMyImage *)> OnClick;
    std::function<void(TMyImage *)> OnDblClick;
    std::function<void(TMyImage *, QMouseEvent *)> OnMouseDown;
    std::function<void(TMyImage *, QMouseEvent *)> OnMouseMove;
    std::function<void(TMyImage *, QMouseEvent *)> OnMouseUp;

protected:
    virtual void PictureChanged();
    virtual void PaintTo(QPainter &painter);
    // The picture the transparent hit test looks at.
    virtual const QImage &HitPicture() const { return m_picture; }
    // False where a transparent picture's pixel lets the point through.
    bool HitTest(const QPoint &pos) const;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    virtual void Click();

    QImage m_picture;
    bool m_center = false, m_stretch = false, m_transparent = false, m_proportional = false;
    bool m_autoSize = false;
    bool m_drawing = false;
    bool m_pressed = false; // a press of the left button reached the control

    // The picture as painted: with Transparent, its transparent colour made clear.
    const QImage &ShownPicture();
    QImage m_shown;
};

// The behaviour both image buttons share: the state pictures, clicks that select, the
// application's hint colour while the pointer is inside.
class TClickedImageBehaviour {
public:
    TColor HintColor = clInfoBk;
    std::function<void(QWidget *)> OnMouseEnter;
    std::function<void(QWidget *)> OnMouseLeave;
    std::function<void(QWidget *)> OnStateChanged;
    bool PointerInside() const { return m_pointerInside; }

protected:
    // The pointer entered or left: the application's hint colour becomes HintColor, and is
    // put back on leaving (or when the control goes away with the pointer inside).
    void PointerEntered(QWidget *self);
    void PointerLeft(QWidget *self);
    void ReleaseHintColor();
    QPalette m_savedHintPalette;
    bool m_pointerInside = false;
};

// An image button: Picture is the normal picture (stDefault), Pictures those of the other
// states. Pressing any button selects (stClicked1 when that picture exists) and clicks; the
// left button's release clicks again, so one left click fires OnClick twice.
class TMyClickedImage : public TMyImage, public TClickedImageBehaviour {
    Q_OBJECT
public:
    explicit TMyClickedImage(QWidget *parent = nullptr);
    ~TMyClickedImage() override;

    const QImage &NormalPicture() const { return m_normal; }
    void SetNormalPicture(const QImage &picture); // also shown at once
    TMyPictures &Pictures() { return m_pictures; }
    TPicState State() const { return m_state; }
    void SetState(TPicState state);
    // After the control was set up in one go: shows the normal picture.
    void Loaded();

protected:
    const QImage &HitPicture() const override { return m_normal; }
    void Click() override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QImage m_normal;
    TMyPictures m_pictures;
    TPicState m_state = stDefault;
};

// The image button with a 3D bevel of BevelWidth around its picture; its pointer hits the
// picture shown (whatever its state), not only the normal one.
class TNewClickedImage : public TMyClickedImage {
    Q_OBJECT
public:
    explicit TNewClickedImage(QWidget *parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor c);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut b);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int w); // 0 or less becomes 1

    const QImage &DefaultPicture() const { return NormalPicture(); }
    void SetDefaultPicture(const QImage &picture) { SetNormalPicture(picture); } // shown at once

    QRect DestRect() const override;
    bool CanAutoSize(int &newWidth, int &newHeight) const override;

protected:
    const QImage &HitPicture() const override { return TMyImage::HitPicture(); }
    void PaintTo(QPainter &painter) override;

private:
    TColor m_color = clBtnFace;
    TBevelCut m_bevelOuter = bvNone;
    int m_bevelWidth = 1;
};

} // namespace jorvane
