/*
 * Measures the operator list and entries view docked in a graph window for its layout record, and
 * puts an entries view back at a stored size. A panel counts only while docked and visible;
 * otherwise its fields in the record stay as the caller left them.
 */
#include "graphwidgets/documents/dockedlayout.h"

namespace jorvane {

TFormListeOperateurs *OperatorListDockedIn(int window)
{
    TFormListeOperateurs *f = FormListeOperateurs();
    if (!f || !f->TBToolWindowListeOperateurs || f->CurrentHost() != window
        || f->TBToolWindowListeOperateurs->isHidden())
        return nullptr;
    return f;
}

TFRichEditViewNew *EntriesViewDocked(TEntryViewOwner list)
{
    TFRichEditViewNew *v = EntryViewRef(list);
    return v && v->Docked() && v->ToolWindowVisible() ? v : nullptr;
}

void SetDockedLayout(TGraphWindowLayout &l, int formWidth, int window, TEntryViewOwner list)
{
    l.FormWidth = formWidth;
    if (const TFormListeOperateurs *operators = OperatorListDockedIn(window)) {
        l.OperatorListDocked = true;
        l.OperatorListWidth = operators->TBToolWindowListeOperateurs->width();
        // A 1000-wide form with a 200-wide list stores 800.
        l.FormWidth = formWidth - l.OperatorListWidth;
    }
    if (const TFRichEditViewNew *view = EntriesViewDocked(list)) {
        l.EntriesViewDocked = true;
        l.EntriesViewWidth = view->TBToolWindow1->width();
        l.EntriesViewHeight = view->ToolWindowHeight();
    }
}

void DockEntriesViewSized(TFRichEditViewNew &view, int width, int height)
{
    if (!view.Docked()) {
        view.SetFloating(false);
        view.DockInOwner();
    }
    view.SetToolWindowVisible(true);
    // The current height is passed back so this step asks for a new width alone; the height goes
    // through the view's own setter.
    view.TBToolWindow1->resize(width, view.TBToolWindow1->height());
    view.SetToolWindowHeight(height);
}

} // namespace jorvane
