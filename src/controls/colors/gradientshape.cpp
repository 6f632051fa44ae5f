/*
 * Paints a gradient into a cached image and copies that image to the screen at each paint. The
 * setters store a property, then changed drops the cache and asks for a repaint. paintEvent goes
 * through Picture, which calls draw only when the cache is null or no longer has the control's
 * size.
 */
#include "controls/colors/gradientshape.h"

#include <QPainter>

#include "common/maths/rounding.h"

namespace jorvane {

TGradientShape::TGradientShape(QWidget *parent) : QWidget(parent)
{
    resize(50, 10);
    // The picture covers the whole control, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGradientShape::changed()
{
    cache_ = QImage(); // drawn again at the next paint
    update();
}

void TGradientShape::SetStyle(TGradStyle style)
{
    style_ = style;
    changed();
}
void TGradientShape::SetStartColor(const QColor &color)
{
    start_ = color;
    changed();
}
void TGradientShape::SetEndColor(const QColor &color)
{
    end_ = color;
    changed();
}
void TGradientShape::SetSteps(int steps)
{
    steps_ = quint16(qBound(0, steps, 65535));
    changed();
}

QColor TGradientShape::StepColor(const QColor &s, const QColor &e, int n, int i)
{
    // The test keeps the division below from a zero count. With n = 100, a blue falling from 255
    // to 0 is 255 - 2.55 * 20 = 204 at step 20.
    if (n <= 0)
        return s;
    auto channel = [n, i](int a, int b) {
        return qBound(0, int(RoundHalfEven(a + double(b - a) / n * i)), 255);
    };
    return QColor(channel(s.red(), e.red()), channel(s.green(), e.green()), channel(s.blue(), e.blue()));
}

void TGradientShape::draw(int w, int h)
{
    ++draws_;
    QImage image(qMax(1, w), qMax(1, h), QImage::Format_RGB32);
    image.fill(start_);
    QPainter p(&image);
    int n = steps_;
    auto round = [](double x) { return int(RoundHalfEven(x)); };
    switch (style_) {
    case grFilled: break;
    case grHorizontal:
        // A width of 50 lowers 100 steps to 50, so a strip does not get thinner than a pixel. The
        // pass i == n starts at the right edge.
        if (w < n)
            n = w;
        for (int i = 0; n > 0 && i <= n; ++i) {
            const int x0 = round(double(w) / n * i), x1 = round(double(w) / n * (i + 1));
            p.fillRect(QRect(x0, 0, x1 - x0, h), StepColor(start_, end_, n, i));
        }
        break;
    case grVertical:
        if (h < n)
            n = h;
        for (int i = 0; n > 0 && i <= n; ++i) {
            const int y0 = round(double(h) / n * i), y1 = round(double(h) / n * (i + 1));
            p.fillRect(QRect(0, y0, w, y1 - y0), StepColor(start_, end_, n, i));
        }
        break;
    case grEllipse:
    case grPyramid:
    case grMount:
        if (w / 2 < n)
            n = w / 2;
        if (h / 2 < n)
            n = h / 2;
        // Shapes go from the outside in, each painted over the one before. At i == n the size is
        // zero or below, and a negative one is skipped.
        for (int i = 0; n > 0 && i <= n; ++i) {
            const int x = round(double(w) / n / 2 * i), y = round(double(h) / n / 2 * i);
            const QColor c = StepColor(start_, end_, n, i);
            p.setPen(c);
            p.setBrush(c);
            const QRect r(x, y, w - 2 * x - 1, h - 2 * y - 1);
            if (r.width() < 0 || r.height() < 0)
                continue;
            if (style_ == grEllipse)
                p.drawEllipse(r);
            else if (style_ == grPyramid)
                p.drawRect(r);
            else
                p.drawRoundedRect(r, r.width() / 4.0, r.height() / 4.0);
        }
        break;
    }
    p.end();
    // With no step left the whole control shows the start colour.
    if (n <= 0)
        image.fill(start_);
    // Steps now reports the count that was drawn.
    steps_ = quint16(qMax(0, n));
    cache_ = image;
}

const QImage &TGradientShape::Picture()
{
    if (cache_.isNull() || cache_.size() != size())
        draw(width(), height());
    return cache_;
}

void TGradientShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, Picture());
}

} // namespace jorvane
