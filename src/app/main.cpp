// Program entry: the steps that need no window, then the starting form, which makes the others.
#include <QApplication>

#include "app/programentry.h"
#include "app/programstartup.h"
#include "common/program/memorypolicy.h"
#include "catalogue/myhint.h"
#include "calculator/startup/startingform.h"
#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "platform/apphints.h"
#include "platform/busycursor.h"
#include "platform/programicon.h"
#include "platform/translations.h"

int main(int argc, char *argv[])
{
    jorvane::KeepFreedMemoryForReuse();
    QApplication app(argc, argv);
    // Qt's own buttons, menus and dialogs speak French too.
    jorvane::InstallFrenchQtTranslations();
    jorvane::SetProgramIcon();
    jorvane::ProgramEntry entry = jorvane::StartProgram(QCoreApplication::applicationDirPath());
    jorvane::SetDecimalSeparator(entry.DecimalSeparator);
    jorvane::SetApplicationHints(true);
    jorvane::InstallMyHint();
    QApplication::setApplicationName(entry.Title);
    // The starting form stays hidden for the whole run; the calculator's shut-down ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // Every host, hook and dialog maker of the program, before any window is made.
    jorvane::InstallProgramHosts();

    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    jorvane::TFStartingForm starting(arguments, &jorvane::ProgramDialogs());
    starting.show();
    const int rc = app.exec();
    jorvane::setDialogs(nullptr);
    return rc;
}
