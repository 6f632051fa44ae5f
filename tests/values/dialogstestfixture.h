#pragma once
// A dialogs host that records what the core shows, installed for the time of each test,
// with the value state (evaluation state, branch tracking) reset around it.
#include "common/dialogs.h"
#include "valuestestfixture.h"
#include "values/complexfunctions.h"

#include <QStringList>
#include <vector>

namespace jorvane {

struct RecordingDialogs final : IDialogs {
    QStringList texts;        // every text shown, in order
    std::vector<int> numbers; // the numbers of the silenceable messages
    int cursorResets = 0;
    void ShowMessageReset(const QString &text) override { texts << text; }
    DialogAnswer ShowSilenceableMessage(int number, const QString &, const QString &text,
                                        DialogKind, int, DialogAnswer answer) override
    {
        numbers.push_back(number);
        texts << text;
        return answer;
    }
    void RestoreNormalCursor() override { ++cursorResets; }
};

class DialogsTest : public ValuesTest {
protected:
    RecordingDialogs host;
    void SetUp() override
    {
        ValuesTest::SetUp();
        lnState().reset();
        setDialogs(&host);
    }
    void TearDown() override
    {
        setDialogs(nullptr);
        lnState().reset();
        ValuesTest::TearDown();
    }
};

} // namespace jorvane
