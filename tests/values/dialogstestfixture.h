#pragma once
// A dialogs host that records what the core shows, installed for the time of each test,
// with the value state (evaluation state, branch tracking) reset around it.
#include "common/program/dialogs.h"
#include "valuestestfixture.h"
#include "values/complexfunctions.h"

#include <QStringList>
#include <vector>

namespace jorvane {

struct RecordingDialogs final : IDialogs {
    QStringList texts;        // every text shown, in order
    std::vector<int> numbers; // the numbers of the silenceable messages
    void ShowMessage(const QString &text, const QString &) override { texts << text; }
    int MessageDlgDSA(int number, const QString &text, const QString &, TMsgDlgType, int) override
    {
        numbers.push_back(number);
        texts << text;
        return mrOk;
    }
    void BusyChanged(bool) override {}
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
