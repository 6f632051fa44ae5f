#pragma once
// "Propriétés" of the document: its file, size, counts and summary, opened from the calculator
// and the 2D windows.
class QWidget;

namespace jorvane {

// Shows the properties dialog of the current document, modal, owned by owner.
void ShowDocumentProperties(QWidget *owner);

} // namespace jorvane
