#pragma once
// A control painting a colour gradient in one of six styles from a cached picture, drawn again
// only when the control's size changed or a property was set.
#include <QImage>
#include <QWidget>

namespace jorvane {

class TGradientShape : public QWidget {
    Q_OBJECT
public:
    enum TGradStyle { grFilled, grEllipse, grHorizontal, grVertical, grPyramid, grMount };
    explicit TGradientShape(QWidget *parent = nullptr);

    TGradStyle Style() const { return style_; }
    void SetStyle(TGradStyle style);
    QColor StartColor() const { return start_; }
    void SetStartColor(const QColor &color);
    QColor EndColor() const { return end_; }
    void SetEndColor(const QColor &color);
    // Lowered to what the size allows when the picture is drawn.
    int Steps() const { return steps_; }
    void SetSteps(int steps);
    // The colour of step i of N steps from StartColor to EndColor.
    static QColor StepColor(const QColor &start, const QColor &end, int n, int i);
    // The cached picture (drawn for the current size when needed).
    const QImage &Picture();
    // How many times the picture was drawn.
    int Draws() const { return draws_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void changed();
    void draw(int w, int h);

    TGradStyle style_ = grHorizontal;
    QColor start_ = QColor(0, 0, 255);
    QColor end_ = QColor(0, 0, 0);
    quint16 steps_ = 100;
    QImage cache_;
    int draws_ = 0;
};

} // namespace jorvane
