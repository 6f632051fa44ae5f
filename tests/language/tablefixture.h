#pragma once
// Builds the operator table and the help lists from scratch for a test.
#include "language/commondecl.h"
#include "language/helptables.h"
#include "language/operatortable.h"

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace jorvane {

inline QStringList &shownMessages()
{
    static QStringList messages;
    return messages;
}

class OperatorTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shownMessages().clear();
        operatorTableHooks() = TOperatorTableHooks();
        operatorTableHooks().ShowMessage = [](const QString &text) { shownMessages() << text; };
        sharedDeclarations().reset();
        helpLists().reset();
        operatorTable().reset();
        definitionStore().reset();
        InitOperatorTables();
    }
    void TearDown() override { operatorTableHooks() = TOperatorTableHooks(); }
    TOperatorTable &t = operatorTable();
};

} // namespace jorvane
