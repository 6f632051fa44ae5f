#pragma once
// A graph window as the shared export dialog and viewer of the value tables see it; the 2D and
// 3D windows differ only in how one function is written to a file.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstddef>

#include "graphwidgets/tables/valuetables.h"
#include "language/compiled/cfcomposite.h"

namespace jorvane {

struct TExportRequest;

// Request r (its function filled in) saved as a table file or an Excel workbook, asking the
// name; the folder is remembered when it was written.
bool SaveWindowTable(TExportRequest &r, bool excel);

template <class Window>
class TWindowTablesOwner final : public IValueTablesOwner {
public:
    // Function `index` of the window saved as a table file or an Excel workbook.
    using Writer = bool (*)(Window &, int, bool);
    TWindowTablesOwner(Window &w, Writer write) : window_(&w), write_(write) {}
    QWidget *TablesWindow() const override { return window_; }
    int TablesFunctionCount() const override { return window_ ? window_->FunctionList().FunctionCount() : 0; }
    QString TablesFunctionText(int index) const override
    {
        if (!window_ || index < 0 || index >= window_->FunctionList().FunctionCount())
            return {};
        const CFcomposite *c = window_->FunctionList().Functions[std::size_t(index)].get();
        return c ? c->GetExpressionText() : QString();
    }
    bool TablesWriteTable(int index, bool excel) override { return window_ && write_(*window_, index, excel); }

private:
    QPointer<Window> window_;
    Writer write_;
};

} // namespace jorvane
