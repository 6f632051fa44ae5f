#pragma once
// The program-entry steps that need no window: decimal separator, program folder, title.
#include <QString>

namespace jorvane {

struct ProgramEntry {
    QString ProgramFolder; // folder of the executable, without a trailing separator
    QChar DecimalSeparator;
    QString Title;
};

// Keeps the locale's decimal separator when it is "," or ".", else uses ".".
QChar ChooseDecimalSeparator(QChar localeSeparator);
// The decimal separator the program takes from the user's locale (ChooseDecimalSeparator).
QChar LocaleDecimalSeparator();
// Folder without its trailing separator ("/" or "\\"), except for a bare root.
QString StripTrailingSeparator(const QString &folder);

ProgramEntry StartProgram(const QString &executableFolder);

} // namespace jorvane
