#pragma once
// The text of a help bubble as it is drawn: a long word without blanks is cut into lines that
// fit the bubble's width, and a text marked "@@" at its start is always laid out as cut lines.
#include <QFontMetrics>
#include <QString>

namespace jorvane {

// The widest line of a help bubble, in pixels (also the info windows' width).
inline constexpr int HintMaxWidth = 280;

struct TWrappedHint {
    QString Text;
    // The text is made of cut lines and is drawn left-aligned.
    bool Wrapped = false;
};

// A text that begins with "@@" loses the marker and is reported wrapped. A text without any
// blank, carriage return or line feed (or one that had the marker) that is wider than
// maxWidth in the metrics' font is cut, at character boundaries, into lines of the longest
// start that fits (one character at least), joined by carriage return and line feed. Any
// other text comes back unchanged and not wrapped.
TWrappedHint WrapHintText(const QFontMetrics &metrics, int maxWidth, const QString &text);

} // namespace jorvane
