#pragma once
// The calculator-state host of a calculator without a window: the history lines, the x and y
// values and the two boxes of the headless calculator, and the last quick operation kept as
// plain texts. The analysis driver and the tests save and open documents through it.
#include "documents/calculatorstate.h"
#include "language/hosts/headlesscalculator.h"

namespace jorvane {

class THeadlessCalculatorState : public ICalculatorStateHost {
public:
    // Installs itself as the calculator-state host for its lifetime.
    explicit THeadlessCalculatorState(THeadlessCalculator &calculator);
    ~THeadlessCalculatorState() override;
    THeadlessCalculatorState(const THeadlessCalculatorState &) = delete;
    THeadlessCalculatorState &operator=(const THeadlessCalculatorState &) = delete;

    // The calculator keeps records (each begins with its own line breaks); a document keeps the
    // lines they make, as the history window shows them.
    QStringList HistoryLines() const override;
    void SetHistoryLines(const QStringList &lines) override;
    QString LastOperation() const override { return Operation; }
    QString LastResultText() const override { return ResultText; }
    QString LastErrorText() const override { return ErrorText; }
    void ShowLastResult(const QString &operation, const QString &resultText,
                        const QString &errorText) override;
    // The display texts of the calculator's x and y.
    QString XText() const override;
    QString YText() const override;
    // A text that reads as a number becomes the calculator's x (or y).
    void EnterXY(const QString &x, const QString &y) override;
    // The expression box and the result box; no graph window.
    IRichEditor *UnfinishedEntryEditor(int slot) override;
    void CalculatorStateRestored() override {}

    QString Operation, ResultText, ErrorText;

protected:
    THeadlessCalculator &calculator_;
};

} // namespace jorvane
