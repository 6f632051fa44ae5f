#include "controls/widgets/textfit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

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

} // namespace jorvane
