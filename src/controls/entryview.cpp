/*
 * Builds the hidden, read-only window that lists entries, and keeps one static slot per owner
 * kind, handed out by reference so that callers can both read and set it.
 */
#include "controls/entryview.h"

#include <QMainWindow>
#include <QTextEdit>
#include <QVBoxLayout>

namespace jorvane {

TFRichEditViewNew::TFRichEditViewNew(TEntryViewOwner list, QMainWindow *owner)
    : QWidget(owner, Qt::Tool), list_(list), owner_(owner)
{
    auto *layout = new QVBoxLayout(this);
    RichEditView = new QTextEdit(this);
    RichEditView->setObjectName(QStringLiteral("RichEditView"));
    RichEditView->setReadOnly(true);
    layout->addWidget(RichEditView);
    hide();
}

TFRichEditViewNew::~TFRichEditViewNew()
{
    // The slot is cleared only when it still points here, so a view registered later is not lost.
    if (EntryViewRef(list_) == this)
        EntryViewRef(list_) = nullptr;
}

void TFRichEditViewNew::DockInOwner() {}

bool TFRichEditViewNew::ToolWindowVisible() const
{
    return isVisible();
}

void TFRichEditViewNew::SetToolWindowVisible(bool visible)
{
    setVisible(visible);
}

TFRichEditViewNew *&EntryViewRef(TEntryViewOwner list)
{
    static TFRichEditViewNew *views[evOwnerCount] = {};
    // An out-of-range owner falls back to the calculator's slot, which keeps the index inside the
    // array.
    return views[list < evOwnerCount ? list : evCalculator];
}

void UpdateRichEditView(TEntryViewOwner, bool, bool) {}

} // namespace jorvane
