#pragma once
// Operator buttons dropped on a graph window's entry: the pads' buttons go back to their pad
// (HandPadDrop), the calculator's own buttons insert their template through the window.
#include <functional>

class QPushButton;
class QObject;
class QWidget;

namespace jorvane {

class TEntryRichEdit;

// Makes edit take the drags of the pads, of the operator list and of the program's buttons; a
// dropped button that is no pad's goes to onButton (the window's Button1EndDrag).
void InstallEntryDropFilter(TEntryRichEdit *edit, std::function<void(QPushButton *button, QWidget *target)> onButton);

// A calculator button dropped on a graph window's entry (an edit named "RichEditFonction"):
// the memorise offer withdrawn (resetMemorise), the button's template inserted with the caret
// after its head, the calculator brought to front. False for any other button or target.
bool InsertCalculatorButtonDrop(QObject *button, QWidget *target, const std::function<void()> &resetMemorise);

} // namespace jorvane
