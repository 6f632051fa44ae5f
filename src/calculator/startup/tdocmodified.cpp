/*
 * Holds the modified flag of the whole work and re-titles the registered windows when it flips.
 * Windows register callbacks by slot, SetModified walks the slots in enum order, and DocModified
 * gives the one shared object.
 */
#include "calculator/startup/tdocmodified.h"

#include <QLabel>

#include "common/program/dialogs.h"

namespace jorvane {

void TDocModified::SetModified(bool Value)
{
    if (Value != Modified && !busyState().DocumentLoading) {
        // Set before the loop so that the callbacks already read the new value.
        Modified = Value;
        for (Target &t : targets_) {
            if (!t.Owner || !t.UpdateCaption)
                continue; // window not created, or gone
            if (!t.ShowsMark || t.ShowsMark())
                t.UpdateCaption();
        }
    }
    Modified = Value;
}

void TDocModified::SetCaptionTarget(CaptionSlot slot, QObject *owner, std::function<bool()> showsMark,
                                    std::function<void()> updateCaption)
{
    targets_[slot] = Target{owner, std::move(showsMark), std::move(updateCaption)};
}

void TDocModified::ClearCaptionTarget(CaptionSlot slot)
{
    targets_[slot] = Target{};
}

TDocModified &DocModified()
{
    static TDocModified instance;
    return instance;
}

QString EntrezVosExpressionsText()
{
    return QStringLiteral("entrez vos expressions");
}

QString EntrezVosFonctionsText()
{
    return QStringLiteral("entrez vos fonctions");
}

std::function<bool()> EntryLabelReads(QLabel *label, const QString &text)
{
    // A QPointer turns null when the label is destroyed, so the test then answers false.
    QPointer<QLabel> guarded(label);
    return [guarded, text] { return guarded && guarded->text() == text; };
}

} // namespace jorvane
