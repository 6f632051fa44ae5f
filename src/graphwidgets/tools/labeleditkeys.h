#pragma once
// The keys of the number and title edits of the graduation tool windows (2D and 3D): Enter and
// the arrows do the window's work, and the number edits take only what they can hold.
#include <QObject>

#include <functional>

class QLineEdit;

namespace jorvane {

class TUpDown;

enum class TLabelEditKind { Signed, Size, Increment, Title };

// What the edits call back into their tool window.
struct TLabelEditKeyHooks {
    std::function<void(QLineEdit *)> IncrementDone;         // Enter in, or focus out of, an increment
    std::function<void(QLineEdit *, bool up)> IncrementStep; // the up and down arrows in an increment
    std::function<void()> TitleDone;                         // Enter in, or focus out of, an axis title
    // Whether a size edit counts the selected text as gone (typing replaces it).
    bool SizeReplacesSelection = false;
};

class TLabelEditKeyFilter final : public QObject {
public:
    TLabelEditKeyFilter(TLabelEditKind kind, TUpDown *upDown, TLabelEditKeyHooks hooks, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TLabelEditKind kind_;
    TUpDown *upDown_;
    TLabelEditKeyHooks hooks_;
};

} // namespace jorvane
