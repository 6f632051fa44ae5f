/*
 * Builds a pair of arrow buttons that hold no value, and the plain edit used by the option tools.
 * Both buttons feed Click, which hands a step of 1 or -1 to OnStep. Whoever sets that callback
 * keeps the number and applies its limits.
 */
#include "graphwidgets/tools/spinbuttons.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <array>

namespace jorvane {

TSpinButtons::TSpinButtons(Qt::Orientation orientation, QWidget *parent) : QWidget(parent)
{
    QBoxLayout *layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(this))
                                                       : static_cast<QBoxLayout *>(new QVBoxLayout(this));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ButtonUp = new QToolButton(this);
    ButtonDown = new QToolButton(this);
    // Horizontal: the left button steps down, the right one up.
    const bool h = orientation == Qt::Horizontal;
    ButtonUp->setArrowType(h ? Qt::RightArrow : Qt::UpArrow);
    ButtonDown->setArrowType(h ? Qt::LeftArrow : Qt::DownArrow);
    // Layout order follows the reading direction: down then up from left to right, up then down
    // from top to bottom.
    for (QToolButton *b : h ? std::array<QToolButton *, 2>{ButtonDown, ButtonUp}
                            : std::array<QToolButton *, 2>{ButtonUp, ButtonDown}) {
        // Without a focus policy, a click leaves the keyboard where it was, for instance in a
        // neighbouring edit.
        b->setFocusPolicy(Qt::NoFocus);
        // Holding a button emits clicked repeatedly, so OnStep runs once for each repeat.
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    setFocusPolicy(Qt::NoFocus);
    connect(ButtonUp, &QToolButton::clicked, this, [this] { Click(1); });
    connect(ButtonDown, &QToolButton::clicked, this, [this] { Click(-1); });
}

void TSpinButtons::Click(int sign)
{
    // Without a callback the click is dropped. Any positive sign becomes 1, and zero or less
    // becomes -1.
    if (OnStep)
        OnStep(sign > 0 ? 1 : -1);
}


QLineEdit *BlackTextEdit(QWidget *parent, const char *name, const QString &hint, QRect r)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setToolTip(hint);
    e->setGeometry(r);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Text, Qt::black);
    e->setPalette(pal);
    return e;
}

} // namespace jorvane
