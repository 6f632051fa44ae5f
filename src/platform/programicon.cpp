/*
 * Loads the program's icon from the Qt resources and sets it application-wide.
 */
#include "platform/programicon.h"

#include <QApplication>

namespace jorvane {

QIcon ProgramIcon()
{
    return QIcon(QStringLiteral(":/jorvane/jorvane.png"));
}

void SetProgramIcon()
{
    QApplication::setWindowIcon(ProgramIcon());
}

} // namespace jorvane
