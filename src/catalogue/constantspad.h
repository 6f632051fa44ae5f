#pragma once
// The constants pad: the 23 built-in constants inserted by name or by value.
class QWidget;

namespace jorvane {

// The constants pad, made on first call; nullptr when it cannot be made.
QWidget *FConstantesCreate();
// A constant button dropped on DropTarget(): the pad inserts its proxy button's text.
void FConstantesDrop();

} // namespace jorvane
