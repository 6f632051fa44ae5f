#pragma once
// A calculator without a window whose stored operators the tests save as an operator file and
// read back from bytes, with the messages answered by a script.
#include "../language/entryvaluefixture.h"

#include "scripteddialogs.h"
#include "documents/operatorfile.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace jorvane {

class OperatorFileBytesTest : public CalculatorLineTest {
protected:
    void SetUp() override
    {
        CalculatorLineTest::SetUp();
        operatorFileState().reset();
        setDialogs(&script);
        ASSERT_TRUE(folder.isValid());
    }
    // Stores a definition by the analysis; false when the analysis refuses it.
    bool define(const QString &line)
    {
        calc->Enter(line);
        if (calc->NamedDefinitionOffered()) calc->PressMemorise();
        return FindStoredDefinition(line.section(QLatin1Char('='), 0, 0)) >= 0;
    }
    // The operator file the program saves of the stored operators.
    QByteArray saved()
    {
        const QString file = folder.filePath(QStringLiteral("a.jop"));
        EXPECT_TRUE(SaveOperatorsFile(file));
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // An operator file read from bytes beside the stored operators.
    static bool load(const QByteArray &bytes)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return LoadOperatorsFile(buffer, QStringLiteral("a.jop"), false);
    }

    ScriptedDialogs script;
    QTemporaryDir folder;
};

} // namespace jorvane
