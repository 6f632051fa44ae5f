#pragma once
// The view of all entries of a window that takes entries (the calculator, the 2D graph window and
// its clone, the 3D graph window and its clone): a read-only list of every entry with its result
// in a tool window docked above the owner's expression box, or floating. The owner fills it
// through UpdateRichEditView; the view copies, searches and prints.
#include <QWidget>

class QMainWindow;
class QTextEdit;

namespace jorvane {

enum TEntryViewOwner { evCalculator, evGraph2D, evGraph2DClone, evGraph3D, evGraph3DClone, evOwnerCount };

class TFRichEditViewNew : public QWidget {
    Q_OBJECT
public:
    // Made hidden, in its own dock; Owner is the window whose entries it shows.
    TFRichEditViewNew(TEntryViewOwner list, QMainWindow *owner);
    ~TFRichEditViewNew() override;

    TEntryViewOwner List() const { return list_; }
    QMainWindow *Owner() const { return owner_; }
    // Moves the view into the owner's view dock the first time (making room), else brings it
    // to the front.
    void DockInOwner();
    // The tool window holding the view is shown.
    bool ToolWindowVisible() const;
    void SetToolWindowVisible(bool visible);

    QTextEdit *RichEditView = nullptr;

private:
    TEntryViewOwner list_;
    QMainWindow *owner_;
};

// The view of each owner while it exists (nullptr until its owner first needs it).
TFRichEditViewNew *&EntryViewRef(TEntryViewOwner list);

// Writes the entries of the list (each with its number and result line) into its view, the
// current entry highlighted in the recall font when Recall, and scrolled into view; Rebuild
// rewrites everything, otherwise only what changed. Nothing when the view does not exist.
void UpdateRichEditView(TEntryViewOwner list, bool rebuild, bool recall);

} // namespace jorvane
