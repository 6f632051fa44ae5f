/*
 * Draws a small top-most tooltip and keeps its text rectangle in step with its text and font. The
 * text and font setters measure through the virtual CalcHintRect, store the result in TextRect_
 * and ask for a repaint; they leave the window's size alone, so the code that shows it has to call
 * ResizeContent. Painting runs PaintFrame first and then places the text by TextRect_. Sizes have
 * two parts: the content, and a shadow band that exists only on a composited desktop.
 */
#include "catalogue/hintwindow.h"

#include <QFontMetrics>
#include <QPainter>

#include "catalogue/infoloop.h"
#include "common/canvas/colors.h"
#include "platform/qtcolor.h"
#include "platform/systemhelpers.h"

namespace jorvane {

THintWindow::THintWindow(QWidget *owner, int hidePause)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::NoDropShadowWindowHint),
      HintHidePause_(hidePause), HintFont_(QStringLiteral("MS Sans Serif"), 8),
      BackColor_(QColorOf(clInfoBk))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // The window system draws no shadow for us: a composited desktop shows the one we draw.
    if (DesktopComposites()) {
        Shadow_ = DropShadowWidth;
        setAttribute(Qt::WA_TranslucentBackground);
    }
    // Needs Shadow_ settled already, since ResizeContent adds it: 30 by 30 of content gives a 34
    // by 34 window where the shadow is drawn.
    ResizeContent(30, 30);
    hide();
}

QSize THintWindow::ContentSize() const
{
    return size() - QSize(Shadow_, Shadow_);
}

void THintWindow::ResizeContent(int width, int height)
{
    resize(width + Shadow_, height + Shadow_);
}

void THintWindow::SetHintHidePause(int ms)
{
    HintHidePause_ = ms < 1000 ? 1000 : ms;
}

void THintWindow::SetHintMaxWidth(int w)
{
    // Does not measure again: a text set before keeps its old TextRect_ until the next
    // CalcHintRect.
    if (w > 30)
        HintMaxWidth_ = w;
}

void THintWindow::SetHintText(const QString &text)
{
    if (text.isEmpty())
        return;
    HintText_ = text;
    TextRect_ = CalcHintRect();
    update();
}

void THintWindow::SetHintFont(const QFont &font)
{
    HintFont_ = font;
    TextRect_ = CalcHintRect();
    update();
}

void THintWindow::SetHintFontColor(const QColor &c)
{
    HintFontColor_ = c;
    update();
}

void THintWindow::SetColor(const QColor &c)
{
    BackColor_ = c;
    update();
}

QRect THintWindow::MeasureText(const QFont &font, const QString &text, int flags) const
{
    const QFontMetrics fm(font, this);
    const QRect r = fm.boundingRect(QRect(0, 0, HintMaxWidth_, 0), flags, InfoDrawnText(text));
    return QRect(0, 0, r.width(), r.height());
}

QRect THintWindow::CalcHintRect()
{
    return MeasureText(HintFont_, HintText_, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
}

void THintWindow::TimerProc(int &timerId, qint64 elapsed)
{
    if (!AlphaBlend)
        return;
    CurrentAlpha_ = InfoFadeAlpha(StartAlpha_, elapsed, FadeDuration_);
    setWindowOpacity(CurrentAlpha_ / 255.0);
    // timerId is the caller's own variable, zeroed before FadeEnded so that the fade already
    // counts as over there; a caller passing 0 only sets the opacity.
    if (CurrentAlpha_ == 255 && timerId != 0) {
        killTimer(timerId);
        timerId = 0;
        FadeEnded();
    }
}

void THintWindow::PaintFrame(QPainter &painter)
{
    const QRect content(QPoint(0, 0), ContentSize());
    if (Shadow_ > 0) {
        // Darker near the window, fading outwards.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The layers overlap: with a band of 4, the pixels next to the content get four coats of
        // black and the outermost ones a single coat.
        for (int k = Shadow_; k >= 1; --k)
            painter.fillRect(content.translated(k, k), QColor(0, 0, 0, 28));
    }
    painter.fillRect(content, BackColor_);
    painter.setPen(QColorOf(clWindowFrame));
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect reaches one pixel past the width and height, hence the -1.
    painter.drawRect(content.adjusted(0, 0, -1, -1));
    painter.translate(1, 1);
}

void THintWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintFrame(painter);
    painter.setFont(HintFont_);
    painter.setPen(HintFontColor_);
    painter.drawText(TextRect_.translated(3, 2), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     InfoDrawnText(HintText_));
}

} // namespace jorvane
