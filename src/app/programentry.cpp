/*
 * Works out the start-up values that need no window and stores the executable's folder through
 * SetProgramFolder before DataFolder is asked for the operator examples' path.
 */
#include "app/programentry.h"

#include <QLocale>

#include "language/optable/operatorexamples.h"
#include "platform/apphints.h"

namespace jorvane {

QChar ChooseDecimalSeparator(QChar localeSeparator)
{
    return (localeSeparator == u',' || localeSeparator == u'.') ? localeSeparator : QChar(u'.');
}

QString StripTrailingSeparator(const QString &folder)
{
    QString f = folder;
    // The size test spares a bare root: "/" stays "/", while "/opt/app/" becomes "/opt/app".
    if (f.size() > 1 && (f.endsWith(u'/') || f.endsWith(u'\\')))
        f.chop(1);
    return f;
}

QChar LocaleDecimalSeparator()
{
    // A locale whose separator is neither comma nor point ends up with ".".
    const QString sep = QLocale().decimalPoint();
    return ChooseDecimalSeparator(sep.isEmpty() ? QChar(u'.') : sep.front());
}

ProgramEntry StartProgram(const QString &executableFolder)
{
    ProgramEntry entry;
    entry.DecimalSeparator = LocaleDecimalSeparator();
    entry.ProgramFolder = StripTrailingSeparator(executableFolder);
    // Kept for the whole run; the examples name the table files shipped in the data folder.
    SetProgramFolder(entry.ProgramFolder);
    operatorExamples().ProgramFolder = DataFolder();
    entry.Title = QStringLiteral("Jorvane2.1");
    return entry;
}

} // namespace jorvane
