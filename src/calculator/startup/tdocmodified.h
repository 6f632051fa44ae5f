#pragma once
// The one document-modified flag of the whole work, and the re-titling of the windows whose
// caption shows the modified mark when the flag changes.
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

class QLabel;

namespace jorvane {

class TDocModified {
public:
    // The windows that show the mark, re-titled in this order.
    enum CaptionSlot { Calculator, Graph2D, Graph2DClone, Graph3D, Graph3DClone, Properties, SlotCount };

    TDocModified() = default;

    // The only writer of Modified. A call that changes nothing costs one comparison; while a
    // document loads the flag follows but no window is re-titled.
    void SetModified(bool Value);

    // A window takes part while owner exists. showsMark tells whether its caption shows the
    // mark at the moment (empty: always); updateCaption rebuilds its caption.
    void SetCaptionTarget(CaptionSlot slot, QObject *owner, std::function<bool()> showsMark,
                          std::function<void()> updateCaption);
    void ClearCaptionTarget(CaptionSlot slot);

    bool Modified = false;

private:
    struct Target {
        QPointer<QObject> Owner;
        std::function<bool()> ShowsMark;
        std::function<void()> UpdateCaption;
    };
    std::array<Target, SlotCount> targets_;
};

TDocModified &DocModified();

// The entry-label texts under which a window's caption shows the modified mark.
QString EntrezVosExpressionsText();
QString EntrezVosFonctionsText();
// A showsMark test: the label exists and reads exactly text.
std::function<bool()> EntryLabelReads(QLabel *label, const QString &text);

} // namespace jorvane
