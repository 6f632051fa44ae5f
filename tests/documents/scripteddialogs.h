#pragma once
// A message host that answers the questions in turn and records every message.
#include "common/program/dialogs.h"

#include <QStringList>

#include <deque>

namespace jorvane {

struct ScriptedDialogs final : IDialogs {
    std::deque<int> Answers; // mrYes once they run out
    QStringList Texts, Captions;
    std::vector<int> Ids;    // of the silenceable ones
    void ShowMessage(const QString &text, const QString &caption) override
    {
        Texts << text;
        Captions << caption;
    }
    int MessageDlgDSA(int id, const QString &text, const QString &caption, TMsgDlgType,
                      int) override
    {
        Ids.push_back(id);
        Texts << text;
        Captions << caption;
        if (Answers.empty())
            return mrYes;
        const int a = Answers.front();
        Answers.pop_front();
        return a;
    }
    void BusyChanged(bool) override {}
};

} // namespace jorvane
