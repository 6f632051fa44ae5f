/*
 * Puts the operator table, help lists, shared declarations and definition store back to a fresh
 * state before each test, then rebuilds the tables. Hooks and dialogs are redirected to one
 * message list that a test can read afterwards.
 */
#pragma once
// Builds the operator table and the help lists from scratch for a test.
#include "testhelpers.h"
#include "common/program/dialogs.h"
#include "language/engine/commondecl.h"
#include "language/optable/helptables.h"
#include "language/optable/operatortable.h"

#include <gtest/gtest.h>

#include <ostream>


namespace jorvane {

inline QStringList &shownMessages()
{
    // One list per program, so it outlives a test and SetUp has to clear it.
    static QStringList messages;
    return messages;
}

class OperatorTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shownMessages().clear();
        operatorTableHooks() = TOperatorTableHooks();
        // Installed before InitOperatorTables, so a message shown while the tables are built is
        // recorded too.
        operatorTableHooks().ShowPlainMessage = [](const QString &text) { shownMessages() << text; };
        setDialogs(&recorder);
        sharedDeclarations().reset();
        helpLists().reset();
        operatorTable().reset();
        definitionStore().reset();
        InitOperatorTables();
    }
    void TearDown() override
    {
        operatorTableHooks() = TOperatorTableHooks();
        // The recorder is a member of the fixture and dies with it, so the pointer must not stay
        // registered.
        setDialogs(nullptr);
    }
    // Message boxes go to the same record as the plain messages.
    struct Recorder final : IDialogs {
        void ShowMessage(const QString &text, const QString &) override { shownMessages() << text; }
        int MessageDlgDSA(int, const QString &, const QString &, TMsgDlgType, int) override
        {
            // Answers OK at once and leaves no entry in shownMessages().
            return mrOk;
        }
        void BusyChanged(bool) override {}
    } recorder;
    TOperatorTable &t = operatorTable();
};

} // namespace jorvane
