#pragma once
// The left dock of a graph window that holds its option tool windows.
#include <QDockWidget>

#include <functional>

class QMainWindow;

namespace jorvane {

// A tool window of fixed size docked on the left of a graph window. Its close button does not
// close it: it runs OnClose (the graph window's toggle, which unticks the window's items and
// hides the dock).
class TToolDockWidget : public QDockWidget {
    Q_OBJECT
public:
    explicit TToolDockWidget(const QString &caption, QWidget *parent = nullptr);
    std::function<void()> OnClose;

protected:
    void closeEvent(QCloseEvent *event) override;
};

// Docks a tool window into the left area of the graph window (the only area it may go to),
// below the tool windows docked there already, at the fixed size of its content, widened first
// so that every caption shows whole (FitToolWindowCaptions, the pages being the tab widget the
// content holds). The dock is left hidden: the caller shows it.
void DockToolWindowLeft(QMainWindow &graph, QDockWidget *dock);

} // namespace jorvane
