// Program entry: the steps that need no window, then the main window.
#include <QApplication>
#include <QMainWindow>

#include "app/programentry.h"
#include "common/numberformat.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    jorvane::ProgramEntry entry = jorvane::StartProgram(QCoreApplication::applicationDirPath());
    jorvane::SetDecimalSeparator(entry.DecimalSeparator);
    QApplication::setApplicationName(entry.Title);
    QMainWindow window;
    window.setWindowTitle(entry.Title);
    window.resize(640, 420);
    window.show();
    return app.exec();
}
