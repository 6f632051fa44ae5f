#include "catalogue/renamewindow.h"

namespace jorvane {

TFRenommerOp::TFRenommerOp(QWidget *owner) : TModalForm(owner) {}
TFRenommerOp::~TFRenommerOp() = default;
void TFRenommerOp::ListeDesFonctions() {}
void TFRenommerOp::UpdateItemsCaptions() {}

TFRenommerOp *&FRenommerOp()
{
    static TFRenommerOp *window = nullptr;
    return window;
}

void RunRenameWindow(QWidget *) {}

} // namespace jorvane
