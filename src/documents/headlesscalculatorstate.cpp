/*
 * Lets document code reach a headless calculator through the global calculator-state host pointer.
 * History, x, y and the entry boxes are read from and written to the calculator itself, while the
 * last operation's texts are held here. The calculator is kept by reference, so it must outlive
 * this object.
 */
#include "documents/headlesscalculatorstate.h"

#include "values/evalstate.h"
#include "values/numbertext.h"

namespace jorvane {

THeadlessCalculatorState::THeadlessCalculatorState(THeadlessCalculator &calculator)
    : calculator_(calculator)
{
    setCalculatorStateHost(this);
}

THeadlessCalculatorState::~THeadlessCalculatorState()
{
    // Another host may have been installed since; only this object's own registration is cleared.
    if (calculatorStateHost() == this)
        setCalculatorStateHost(nullptr);
}

QStringList THeadlessCalculatorState::HistoryLines() const
{
    QString text = calculator_.HistoryLines.join(QString());
    // Splitting an empty text would give one empty line instead of none.
    if (text.isEmpty())
        return {};
    // Pairs go first: otherwise "a\r\nb" would become "a\n\nb" and gain an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

void THeadlessCalculatorState::SetHistoryLines(const QStringList &lines)
{
    // One record of the lines: the records written after it follow them.
    const QString text = lines.join(QLatin1Char('\r'));
    calculator_.HistoryLines = text.isEmpty() ? QStringList() : QStringList{text};
}

void THeadlessCalculatorState::ShowLastResult(const QString &operation, const QString &resultText,
                                              const QString &errorText)
{
    Operation = operation;
    ResultText = resultText;
    ErrorText = errorText;
}

QString THeadlessCalculatorState::XText() const
{
    return VariantToDisplayText(calculator_.PanelX(), evalState().ComplexNumberString);
}

QString THeadlessCalculatorState::YText() const
{
    return VariantToDisplayText(calculator_.PanelY(), evalState().ComplexNumberString);
}

void THeadlessCalculatorState::EnterXY(const QString &x, const QString &y)
{
    bool ok = false;
    const TComplexData xv = StrToNumberVariantIJ(x, ok);
    // x and y are taken independently: a text that is no number leaves its value and box as they
    // were.
    if (ok) {
        calculator_.SetPanelX(xv);
        // The cast is unchecked, so the box must really be a TMemoryRichEditor.
        static_cast<TMemoryRichEditor &>(calculator_.Edit1()).SetText(x);
    }
    const TComplexData yv = StrToNumberVariantIJ(y, ok);
    if (ok) {
        calculator_.SetPanelY(yv);
        static_cast<TMemoryRichEditor &>(calculator_.Edit2()).SetText(y);
    }
}

IRichEditor *THeadlessCalculatorState::UnfinishedEntryEditor(int slot)
{
    switch (slot) {
    case ueExpression: return &calculator_.RichEditExpression();
    case ueEdit3: return &calculator_.Edit3();
    // Any other slot gives null, which callers must expect.
    default: return nullptr;
    }
}

} // namespace jorvane
