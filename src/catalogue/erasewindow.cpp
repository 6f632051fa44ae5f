#include "catalogue/erasewindow.h"

namespace jorvane {

TFEffacerFonctions2::TFEffacerFonctions2(QWidget *owner) : TModalForm(owner) {}
TFEffacerFonctions2::~TFEffacerFonctions2() = default;
void TFEffacerFonctions2::ListeDesFonctions() {}
void TFEffacerFonctions2::ButtonEffacerFonctionsClick(bool) {}
void TFEffacerFonctions2::EffacerFonctions() {}

TFEffacerFonctions2 *&FEffacerFonctions2()
{
    static TFEffacerFonctions2 *window = nullptr;
    return window;
}

void ShowEraseMessages(const TEraseResult &, const QString &) {}

} // namespace jorvane
