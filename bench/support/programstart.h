#pragma once
// The program's start-up for a benchmark of its windows: the application offscreen, the
// settings in a temporary file of their own, the operator tables, the program's hosts, and
// messages answered silently. Made once per benchmark program.
#include "app/programstartup.h"
#include "common/program/dialogs.h"
#include "language/engine/languagesetup.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QTemporaryDir>

inline void StartProgramOffscreen(const char *programName)
{
    using namespace jorvane;
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(programName), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
    static QTemporaryDir settings;
    setSettingsFileForTests(settings.filePath(QStringLiteral("jorvane.ini")));
    SetUpLanguage();
    SetOperatorTablesBuilt(true);
    InstallProgramHosts();
    static SilentDialogs quiet;
    setDialogs(&quiet);
}
