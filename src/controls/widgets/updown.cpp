/*
 * Steps the number in an edit by arrow clicks, starting from what the edit shows so that a typed
 * value counts, and falling back on the last position when the text is no number.
 */
#include "controls/widgets/updown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/text/numberformat.h"

namespace jorvane {

TUpDown::TUpDown(QLineEdit *associate, int min, int max, QWidget *parent)
    : QWidget(parent), Min(min), Max(max), associate_(associate), position_(min)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ButtonUp = new QToolButton(this);
    ButtonDown = new QToolButton(this);
    for (QToolButton *b : {ButtonUp, ButtonDown}) {
        b->setArrowType(b == ButtonUp ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedWidth(16);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // A click on an arrow leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        layout->addWidget(b);
    }
    connect(ButtonUp, &QToolButton::clicked, this, [this] { Click(true); });
    connect(ButtonDown, &QToolButton::clicked, this, [this] { Click(false); });
}

void TUpDown::SetPosition(int position, bool showInEdit)
{
    position_ = std::clamp(position, Min, Max);
    if (showInEdit && associate_)
        associate_->setText(FormatInteger(position_));
}

void TUpDown::Click(bool up)
{
    bool ok = false;
    const int shown = associate_ ? associate_->text().trimmed().toInt(&ok) : 0;
    // A typed number outside the range is pulled in before the step: with 0..10 and 25 shown, down
    // gives 9, while up gives 10, or 0 with Wrap.
    const int from = ok ? std::clamp(shown, Min, Max) : position_;
    if (Wrap && up && from >= Max)
        SetPosition(Min);
    else if (Wrap && !up && from <= Min)
        SetPosition(Max);
    else
        SetPosition(from + (up ? 1 : -1));
    // SetPosition itself does not emit this.
    Q_EMIT Clicked();
}

} // namespace jorvane
