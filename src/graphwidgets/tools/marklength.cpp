// The mark-length pop-up of both graph windows.
#include "graphwidgets/tools/marklength.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "common/text/numberformat.h"
#include "controls/widgets/updown.h"
#include "graphwidgets/tools/spinbuttons.h"

namespace jorvane {

namespace {

// The small picture of a mark length: a bar between two ticks, across (x marks) or along.
QPixmap markPicture(bool vertical)
{
    // The bar runs through the middle pixel, 5 of 0 to 10, and each tick covers pixels 2 to 8, so
    // the picture is symmetrical in its 11 by 11 square.
    QPixmap p(11, 11);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(QPen(Qt::black, 1));
    if (vertical) {
        painter.drawLine(2, 0, 8, 0);
        painter.drawLine(5, 0, 5, 10);
        painter.drawLine(2, 10, 8, 10);
    } else {
        painter.drawLine(0, 2, 0, 8);
        painter.drawLine(0, 5, 10, 5);
        painter.drawLine(10, 2, 10, 8);
    }
    return p;
}

} // namespace

// The target goes into one of the two members and the other stays empty. target() later picks
// Graph whenever its Value is set, so that callback also marks the window as 2D.
TPopupReperesXY::TPopupReperesXY(QWidget *owner, TPopupWindowStyle style, TMarkLengthTarget target,
                                 bool graph3D)
    : TPopupWindow(owner), PopupWindowStyle(style)
{
    (graph3D ? Graph3D : Graph) = std::move(target);
    buildControls();
}

void TPopupReperesXY::buildControls()
{
    setObjectName(QStringLiteral("PopupReperesXY"));
    setFixedSize(72, 30);
    BackPanel = new QWidget(this);
    BackPanel->setObjectName(QStringLiteral("BackPanel"));
    BackPanel->setGeometry(0, 0, 72, 30);
    EditLabelXYWidthHeight = BlackTextEdit(BackPanel, "EditLabelXYWidthHeight", QString(), {20, 4, 25, 17});
    EditLabelXYWidthHeight->installEventFilter(this);
    UpDownLabelXYWidthHeight = new TUpDown(EditLabelXYWidthHeight, -32000, 32000, BackPanel);
    UpDownLabelXYWidthHeight->setObjectName(QStringLiteral("UpDownLabelXYWidthHeight"));
    UpDownLabelXYWidthHeight->setGeometry(45, 4, 15, 17);
    ImageXYWidthHeight = new QLabel(BackPanel);
    ImageXYWidthHeight->setObjectName(QStringLiteral("ImageXYWidthHeight"));
    ImageXYWidthHeight->setGeometry(3, 7, 11, 11);
    connect(EditLabelXYWidthHeight, &QLineEdit::textChanged, this, [this] { EditOnChange(); });
}

int TPopupReperesXY::Parameter() const
{
    const TMarkLengthTarget &t = target();
    return t.Value ? t.Value(PopupWindowStyle) : 0;
}

void TPopupReperesXY::Popup(QPoint p)
{
    // The length may have changed since the last opening, so picture, hints and number are read
    // again before the window shows.
    UpdateImageAndEdit();
    TPopupWindow::Popup(p);
}

void TPopupReperesXY::UpdateImageAndEdit()
{
    // Every axis of a 3D window shows the picture of the 2D y marks.
    const bool y = PopupWindowStyle == pwsLabelAxeY || !Graph.Value;
    // With y true the bar lies across, otherwise it stands upright.
    ImageXYWidthHeight->setPixmap(markPicture(!y));
    const QString hint = !Graph.Value ? QStringLiteral("Longueur des graduations")
                         : y    ? QStringLiteral("Longueur des graduations de l'axe des ordonnées (pixels)")
                                : QStringLiteral("Hauteur des graduations de l'axe des abscisses (pixels)");
    ImageXYWidthHeight->setToolTip(hint);
    EditLabelXYWidthHeight->setToolTip(hint);
    // setText emits textChanged, which would run EditOnChange during the refill. The flag keeps
    // that handler out until the edit and the up-down agree.
    BEditReady = false;
    UpDateAllEdit(nullptr);
    BEditReady = true;
}

void TPopupReperesXY::UpDateAllEdit(QLineEdit *e)
{
    // Passing the edit itself keeps what it shows and only moves the up-down. Any other argument,
    // null included, first writes the current length into it.
    if (e != EditLabelXYWidthHeight)
        EditLabelXYWidthHeight->setText(FormatInteger(Parameter()));
    bool ok = false;
    const int v = EditLabelXYWidthHeight->text().trimmed().toInt(&ok);
    UpDownLabelXYWidthHeight->SetPosition(ok ? v : Parameter(), false);
}

void TPopupReperesXY::EditOnChange()
{
    // Changes made during a refill, while the edit is hidden or without a setter never reach the
    // window.
    if (!BEditReady || !EditLabelXYWidthHeight->isVisible() || !target().SetValue)
        return;
    const int present = Parameter();
    const QString s = EditLabelXYWidthHeight->text().trimmed();
    int value = present;
    // An empty edit or a lone sign is a number still being typed: the length stays as it is and
    // the text is left alone.
    if (!s.isEmpty() && s != QLatin1String("-") && s != QLatin1String("+")) {
        bool ok = false;
        const int typed = s.toInt(&ok);
        if (ok) {
            value = typed;
        } else {
            // Text that is no int, such as "--5" or a number too large, is replaced by the present
            // length. The flag stops this setText from entering the handler again.
            BEditReady = false;
            EditLabelXYWidthHeight->setText(FormatInteger(present));
            BEditReady = true;
        }
    }
    // Only a real change is stored and redrawn: with a length of 5, typing "05" does nothing.
    // Typing "12" into an empty edit applies 1 first, then 12.
    if (value != present) {
        target().SetValue(PopupWindowStyle, value);
        UpDownLabelXYWidthHeight->SetPosition(value, false);
        FGraphiquesParentUpdate();
    }
    EditLabelXYWidthHeight->update();
}

void TPopupReperesXY::FGraphiquesParentUpdate()
{
    if (const TMarkLengthTarget &t = target(); t.Redraw)
        t.Redraw();
}

void TPopupReperesXY::LoopStarted()
{
    // The window is activated first because a widget receives the keyboard only in the active
    // window.
    activateWindow();
    EditLabelXYWidthHeight->setFocus();
    FFocusedControl = EditLabelXYWidthHeight;
}

bool TPopupReperesXY::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != EditLabelXYWidthHeight || event->type() != QEvent::KeyPress)
        return TPopupWindow::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    const int key = k->key();
    // Returning true swallows the key, so Enter does not reach the edit.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return true;
    const QString text = k->text();
    // Backspace and keys without printable text, such as the arrows, must pass or the number could
    // not be edited.
    if (key == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint())
        return false;
    const QChar c = text.at(0);
    if (c.isDigit())
        return false;
    // A minus passes only at the very start, so "-5" can be typed but "5-" cannot. Pasted text
    // does not come through here; EditOnChange deals with it.
    if (c == QLatin1Char('-') && EditLabelXYWidthHeight->cursorPosition() == 0)
        return false;
    return true;
}

} // namespace jorvane
