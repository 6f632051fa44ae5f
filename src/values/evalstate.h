#pragma once
// Process-wide state of evaluation: the three error texts and the number settings.
// One object, reached through evalState(); tests call reset().
#include <QString>

namespace jorvane {

struct EvalState {
    // A handler that fails writes "name: |message" into one of these.
    QString ErrorText;         // stops the evaluation after the current operator
    QString MathErrorText;     // numeric trouble ("erreur machine"); also stops it
    QString DeferredErrorText; // reported, but the evaluation goes on

    bool BNumberModeReal = false;                    // true: real mode, imaginary parts dropped
    QString ComplexNumberString = QStringLiteral("i"); // "i" or "j"
    bool ComplexNumberStringBeforeImaginary = false; // "3+i4" instead of "3+4i"

    void clearErrors()
    {
        ErrorText.clear();
        MathErrorText.clear();
        DeferredErrorText.clear();
    }
    bool stopped() const { return !ErrorText.isEmpty() || !MathErrorText.isEmpty(); }
    void reset() { *this = EvalState(); }
};

EvalState &evalState();

inline const QString &MachineErrorText()
{
    static const QString text = QStringLiteral("erreur machine");
    return text;
}

} // namespace jorvane
