#pragma once
// The window "Renommer un opérateur mémorisé/modifier sa description": the stored functions,
// constants and tables; one is renamed in place or given a custom description.
#include <QString>

#include "controls/modalform.h"

class QWidget;

namespace jorvane {

class TFRenommerOp : public TModalForm {
    Q_OBJECT
public:
    explicit TFRenommerOp(QWidget *owner = nullptr);
    ~TFRenommerOp() override;

    // Refills the three lists (list order).
    void ListeDesFonctions();
    // Rewrites the rows' names and definitions in place after a rename.
    void UpdateItemsCaptions();
};

// The window while it exists (created on demand by the menus, released after its run).
TFRenommerOp *&FRenommerOp();
// The menus' command: creates and runs the window, or brings the existing one to the front.
void RunRenameWindow(QWidget *owner);

} // namespace jorvane
