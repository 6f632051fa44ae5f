#include "controls/widgets/textfit.h"

#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace jorvane {

QString WidestDigitsText(const QFontMetrics &fm, const QString &pattern)
{
    QChar digit = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(digit))
            digit = QChar(d);
    QString text = pattern;
    text.replace(u'0', digit);
    return text;
}

int LineEditWidthFor(const QLineEdit *edit, const QString &text)
{
    // As the edit measures its own size hint: the text, the two pixels it keeps on each side,
    // one for the caret, its text and contents margins, then the frame the style draws.
    const QFontMetrics fm = edit->fontMetrics();
    const QMargins tm = edit->textMargins(), cm = edit->contentsMargins();
    const int w = fm.horizontalAdvance(text) + 2 * 2 + 1 + tm.left() + tm.right() + cm.left() + cm.right();
    const int h = fm.height() + tm.top() + tm.bottom() + cm.top() + cm.bottom();
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    opt.features = QStyleOptionFrame::None;
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, h), edit).width();
}

namespace {

// The layouts from the widget up to its window measure their sizes again.
void RemeasureUpToWindow(QWidget *inner)
{
    for (QWidget *w = inner; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->updateGeometry();
        if (QLayout *l = w->layout())
            l->invalidate();
    }
}

} // namespace

void WidenWindowFor(QWidget *inner, int width)
{
    if (!inner)
        return;
    QWidget *window = inner->window();
    // The window's smallest size while inner may not be narrower than width: what its layouts
    // put around inner, measured by them.
    const int kept = inner->minimumWidth();
    inner->setMinimumWidth(std::max(kept, width));
    RemeasureUpToWindow(inner);
    int wide = window->minimumSizeHint().width();
    inner->setMinimumWidth(kept);
    RemeasureUpToWindow(inner);
    if (const QScreen *screen = window->screen())
        wide = std::min(wide, screen->availableGeometry().width());
    if (wide > window->width())
        window->resize(wide, window->height());
}

} // namespace jorvane
