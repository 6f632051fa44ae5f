/*
 * Runs a small modal dialog that edits a zoom as a percentage and turns it into a factor, 100 /
 * percentage. The edit's text is the working value: Enter, the arrow keys, the spin buttons and
 * the push buttons parse it afresh. Key presses pass through an event filter, which tries the
 * arrows first, then Enter and the character check. CustomZoomValue carries the pending factor
 * out, while ZoomFactor restores the text when it cannot be read.
 */
#include "graphwidgets/tools/zoomperso.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <cmath>
#include <new>

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/maths/numberutils.h"
#include "graphwidgets/tools/spinbuttons.h"
#include "operators/arithmetic.h"
#include "values/evalstate.h"
#include "values/numbertext.h"
#include "platform/windowplacement.h"

namespace jorvane {

namespace {

// The power of ten of the leading digit of p, exact at the powers themselves (0 for 0).
int zoomDecade(double p)
{
    const double a = std::fabs(p);
    if (!(a > 0) || !std::isfinite(a))
        return 0;
    // log10 can land just beside a whole number, so the floor may be one off; comparing with the
    // powers themselves corrects it. Were log10(1000) to give 2.9999, c would start at 2 and be
    // raised to 3.
    int c = int(std::floor(std::log10(a)));
    if (IntPower10(c) > a)
        --c;
    else if (IntPower10(c + 1) <= a)
        ++c;
    return c;
}

// A magnifying glass.
QPixmap zoomPicture()
{
    QPixmap p(18, 18);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawEllipse(QRectF(1.5, 1.5, 10, 10));
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLine(QPointF(10.5, 10.5), QPointF(16, 16));
    return p;
}

} // namespace

QString ZoomPercentText(double percentage)
{
    const float rounded = RoundSingleToDigits(6, float(percentage));
    return FormatGeneral(double(rounded), 6);
}

bool ReadZoomPercent(const QString &text, double &value)
{
    if (text.trimmed().isEmpty())
        return false;
    bool ok = false;
    const TComplexData v = StrToNumberVariant(text, evalState().ComplexNumberString, ok);
    // Set even when the parse fails, so callers must test the result before using value.
    value = v.Real;
    return ok && std::isfinite(value);
}

double StepZoomPercent(double p, bool up)
{
    const int c = zoomDecade(p);
    const double power = IntPower10(c);
    // 250 moves by 10, to 260 or 240, while exactly 100 goes up by a whole 100 to 200.
    double step = IntPower10(c - 1);
    if (up) {
        if (power == p)
            step = power;
        return p + step;
    }
    // Going down from a power of ten enters the decade below, so that decade's finer step applies:
    // 100 becomes 99, not 90.
    if (std::fabs(p - power) < power * 1e-14)
        step = IntPower10(c - 2);
    // The test matters for zero and negative values; a positive p is larger than its step.
    return p - step > 0 ? p - step : p;
}

bool ZoomPercentCharAccepted(QChar c, bool editEmpty)
{
    // Judges one character by itself; whether the whole text is a number is left to
    // ReadZoomPercent.
    static const QString allowed = QStringLiteral("0123456789.,Ee+");
    // A minus only for an exponent, after what is already typed.
    return allowed.contains(c) || (c == QLatin1Char('-') && !editEmpty);
}

TFZoomPerso::TFZoomPerso(double zoomFactor, QWidget *owner)
    : TModalForm(owner), ZoomFactor(zoomFactor), CustomZoomValue(zoomFactor)
{
    setObjectName(QStringLiteral("FZoomPerso"));
    setWindowTitle(QStringLiteral("Zoom personnalisé"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(221, 52);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(6, 17, 18, 18);
    Image1->setPixmap(zoomPicture());
    Label1 = new QLabel(QStringLiteral("%"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(26, 19);
    EditZoom = new QLineEdit(QStringLiteral("0"), this);
    EditZoom->setObjectName(QStringLiteral("EditZoom"));
    EditZoom->setGeometry(49, 15, 60, 21);
    EditZoom->installEventFilter(this);
    UpDown1 = new TSpinButtons(Qt::Vertical, this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(109, 15, 17, 21);
    UpDown1->OnStep = [this](int sign) { UpDown1ChangingEx(sign > 0); };
    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setGeometry(154, 4, 63, 19);
    ButtonAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    ButtonAnnuler->setObjectName(QStringLiteral("ButtonAnnuler"));
    ButtonAnnuler->setGeometry(154, 28, 63, 19);
    for (QPushButton *b : {ButtonOk, ButtonAnnuler}) {
        // Enter belongs to the edit.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonOkClick(b); });
    }
    // Centred on the screen, its frame once the window system has drawn it.
    PlaceOver(*this, nullptr);
    // The window's present percentage.
    showPresent();
}

void TFZoomPerso::showPresent()
{
    EditZoom->setText(ZoomPercentText(100.0 / ZoomFactor));
}

void TFZoomPerso::anaedit()
{
    double p = 0;
    if (ReadZoomPercent(EditZoom->text(), p) && p > 0)
        CustomZoomValue = 100.0 / p;
    else
        showPresent();
}

void TFZoomPerso::ButtonOkClick(QPushButton *sender)
{
    // Runs for both buttons, so CustomZoomValue can change on Annuler too; the modal result tells
    // which was clicked.
    anaedit();
    SetModalResult(sender == ButtonOk ? mrOk : mrCancel);
}

bool TFZoomPerso::EditZoomKeyPress(const QString &text, int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter) {
        // Editing and control keys bring no printable text and must pass, or the edit could not
        // delete or move its caret.
        if (key == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint())
            return true;
        return ZoomPercentCharAccepted(text.at(0), EditZoom->text().isEmpty());
    }
    double typed = 0;
    const bool parsed = ReadZoomPercent(EditZoom->text(), typed);
    if (parsed) {
        const float p = float(typed);
        // Enter limits the percentage by rewriting the text: 0.05 becomes 0.1 and 200000 becomes
        // 100000. anaedit must run after this to take the factor from the limited text.
        if (!(p > 0.1f && p < 100000.0f))
            EditZoom->setText(ZoomPercentText(p <= 0.1f ? 0.1 : 100000.0));
    } else {
        showPresent();
    }
    EditZoom->setCursorPosition(int(EditZoom->text().size()));
    EditZoom->update();
    anaedit();
    // After an unreadable text the dialog stays open, showing the window's percentage again.
    if (parsed)
        SetModalResult(mrOk);
    return false;
}

bool TFZoomPerso::EditZoomKeyDown(int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    double p = 0;
    if (!ReadZoomPercent(EditZoom->text(), p))
        return true;
    p = StepZoomPercent(p, key == Qt::Key_Up);
    EditZoom->setText(ZoomPercentText(p));
    EditZoom->setCursorPosition(int(EditZoom->text().size()));
    EditZoom->update();
    // A percentage that is no positive number gives no factor.
    if (p > 0 && std::isfinite(100.0 / p)) {
        // Uses p before the rounding done for display; a step from 100 up to 200 gives 0.5.
        CustomZoomValue = 100.0 / p;
        if (UpdateFGraphiques3DParent)
            UpdateFGraphiques3DParent(CustomZoomValue);
    }
    return true;
}

void TFZoomPerso::UpDown1ChangingEx(bool up)
{
    EditZoomKeyDown(up ? Qt::Key_Up : Qt::Key_Down);
}

bool TFZoomPerso::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditZoom && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (EditZoomKeyDown(k->key()))
            return true;
        // EditZoomKeyPress returns true for a key that may pass, a filter returns true for one it
        // swallows, hence the negation.
        return !EditZoomKeyPress(k->text(), k->key());
    }
    return TModalForm::eventFilter(watched, event);
}

} // namespace jorvane
