/*
 * Lets the user type a new value for a constant in a modal form, which execute creates, fills and
 * runs. ShowValue writes the value's display text into the edit and remembers it in ShownText.
 * EditConstanteExit compares the edit with that text, so that Value is replaced only after a
 * change, and then shows the result again. The event filter limits typing to the characters of a
 * number and makes Enter act like the OK button.
 */
#include "catalogue/modifyconstantbox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/eventhook.h"
#include "platform/windowplacement.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

namespace jorvane {

TFModifyConstanteBox::TFModifyConstanteBox(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FModifyConstanteBox"));
    setWindowTitle(QStringLiteral("Modifier la valeur d'une constante"));
    auto *grid = new QGridLayout(this);
    LabelConstanteName = new QLabel(this);
    LabelConstanteName->setObjectName(QStringLiteral("LabelConstanteName"));
    LabelConstanteName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditConstante = new QLineEdit(this);
    EditConstante->setObjectName(QStringLiteral("EditConstante"));
    EditConstante->installEventFilter(this);
    grid->addWidget(LabelConstanteName, 0, 0);
    grid->addWidget(EditConstante, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CreateOkCancelButtons(this, ButtonOk, ButtonCancel, buttons);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    connect(ButtonOk, &QPushButton::clicked, this, &TFModifyConstanteBox::ButtonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(EditConstante, &QLineEdit::editingFinished, this, &TFModifyConstanteBox::EditConstanteExit);
    // The height is fixed; the width never below the design's.
    resize(360, sizeHint().height());
    setFixedHeight(height());
    setMinimumWidth(360);
}

// Its edit loses the focus as the widgets go: the window's handler is not run then.
TFModifyConstanteBox::~TFModifyConstanteBox() { EndLinksToWindow(this); }

// Runs when the values are copied in and again when the form is shown, since the caption is fitted
// to the width the edit has at that moment. setText() clears the edit's modified flag, so only
// later typing counts as a change.
void TFModifyConstanteBox::ShowValue()
{
    const QString unit = evalState().ComplexNumberString;
    ShownText = VariantToDisplayText(Value, unit);
    EditConstante->setText(ShownText);
    EditConstante->setCursorPosition(int(EditConstante->text().size()));
    EditConstante->setToolTip(ConstanteName + QStringLiteral(" ="));
    const QFontMetrics fm(LabelConstanteName->font());
    QString caption;
    int width = 0;
    FitTextToWidth(ConstanteName, QStringLiteral(" ="), QStringLiteral("... ="), EditConstante->width(),
                   [&fm](const QString &t) { return fm.horizontalAdvance(t); }, caption, width);
    LabelConstanteName->setText(caption);
}

void TFModifyConstanteBox::PlaceOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QSize size = frameGeometry().size();
    if (WishedLeft == DefaultDialogPosition && WishedTop == DefaultDialogPosition) {
        // Centred on the screen, its frame once the window system has drawn it, also when its
        // size comes late.
        PlaceOver(*this, nullptr);
        return;
    }
    // The right and bottom limits are applied first, so the left and top edges win for a frame
    // larger than the screen. On a screen 1920 wide from 0, a wish of 1800 for a frame 400 wide
    // becomes 1520.
    int left = std::min(WishedLeft, area.right() + 1 - size.width());
    int top = std::min(WishedTop, area.bottom() + 1 - size.height());
    move(std::max(left, area.left()), std::max(top, area.top()));
}

void TFModifyConstanteBox::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    ShowValue();
    PlaceOnScreen();
}

void TFModifyConstanteBox::EditConstanteExit()
{
    // The edit shows the value rounded to the display's digits: a text left as it was shown is
    // no new value, and the constant keeps its exact one.
    const QString text = EditConstante->text();
    // Typing counts even when it ends in the same text: if 3.14159 is shown as 3.14 and 3.14 is
    // typed again, the constant becomes 3.14.
    if (EditConstante->isModified() || text != ShownText) {
        bool ok = false;
        const TComplexData v = StrToNumberVariant(text, evalState().ComplexNumberString, ok);
        // Blank or unreadable text leaves Value alone, and the edit then shows the old number
        // again.
        if (ok && !text.trimmed().isEmpty())
            Value = v;
    }
    const QString unit = evalState().ComplexNumberString;
    ShownText = VariantToDisplayText(Value, unit);
    EditConstante->setText(ShownText);
}

// Enter does not move the focus, so the text has to be taken over here. If a click on OK already
// did so through the loss of focus, the second run finds the text unmodified and equal to
// ShownText and keeps Value.
void TFModifyConstanteBox::ButtonOkClick()
{
    EditConstanteExit();
    SetModalResult(mrOk);
}

bool TFModifyConstanteBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditConstante && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ButtonOkClick();
            return true;
        }
        // Keys that type a character: only those of a number.
        const QString text = k->text();
        // Keys without a printable character, such as Backspace or Ctrl+V, go on to the edit.
        // Pasted text is therefore judged only when EditConstanteExit parses it.
        if (text.isEmpty() || text[0] < QLatin1Char(' ') || text[0] == QChar(0x7F))
            return false;
        const QString unit = evalState().ComplexNumberString;
        const QChar c = text[0];
        // Characters are checked one by one, not their order: 1e-+ can be typed and is left to the
        // parser. Of the unit, only the first character is accepted.
        const bool accepted = c.isDigit() || QStringLiteral(",.Ee+-").contains(c) ||
                              (!unit.isEmpty() && c == unit[0]);
        return !accepted;
    }
    return TModalForm::eventFilter(watched, event);
}

bool TModifyConstanteDialog::execute()
{
    TExecuteSteps<TFModifyConstanteBox> steps;
    steps.MakeForm = [this] { return std::make_unique<TFModifyConstanteBox>(Owner); };
    // The fields are set before ShowValue, which reads Value and ConstanteName; the wished
    // position is read later, when the form is shown.
    steps.CopyIn = [this](TFModifyConstanteBox &f) {
        f.Value = Value;
        f.ConstanteName = ConstanteName;
        f.WishedLeft = Left;
        f.WishedTop = Top;
        f.ShowValue();
    };
    steps.CopyBack = [this](TFModifyConstanteBox &f, int) { Value = f.Value; };
    return ExecuteModalForm(steps);
}

} // namespace jorvane
