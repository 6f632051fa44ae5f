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
    if (calculatorStateHost() == this)
        setCalculatorStateHost(nullptr);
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
    if (ok) {
        calculator_.SetPanelX(xv);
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
    default: return nullptr;
    }
}

} // namespace jorvane
