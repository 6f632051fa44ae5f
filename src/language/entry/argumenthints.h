#pragma once
// Which argument of which operator call the caret stands in, found on the plain text before the
// caret (no lexing). Positions are 1-based.
#include <QString>

namespace jorvane {

struct TArgumentFound {
    int ScannedLength = 0;
    QString OperatorName;  // empty when no call is open
    int CallPosition = 0;  // position of the call's opening bracket
    int ArgumentIndex = 0; // 1-based
};

class TAnAText {
public:
    explicit TAnAText(int parentLevel);

    // Scans text from position start; the windows pass 1 and the lower-cased text from the
    // start of the entry up to the caret. The scan of a nested call starts afresh at its
    // bracket, one level deeper; afterwards the fields hold the state of the scan that gave the
    // answer. The cost is linear in the text: a pass that finds the innermost call still open,
    // then one scan that enters a nested call only where it holds that call.
    TArgumentFound FindArgument(int start, const QString &text);

    int NestingLevel = 1;
    int BracketDepth = 0;
    int CallDepth = 0;
    QString OperatorName;
    int CallPosition = 0;
    int ArgumentIndex = 1;
    int ScannedLength = 0;
    // Characters looked at by the search, over its passes and scans: the work it did.
    int CharactersVisited = 0;
};

// The operator whose name ends at the 1-based position (the character before a bracket), when
// it takes arguments; name is left as it is otherwise. Returns whether it named one.
bool OperatorBeforeBracket(int position, const QString &text, QString &name);

} // namespace jorvane
