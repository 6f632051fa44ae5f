#include "settings/parameterswindow.h"

namespace jorvane {

TFparametres::TFparametres(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Fparametres"));
    setWindowTitle(QStringLiteral("Paramètres des algorithmes"));
}

TFparametres::~TFparametres()
{
    if (FparametresRef() == this)
        FparametresRef() = nullptr;
}

void TFparametres::UpdateParametersDisplay() {}

TFparametres *&FparametresRef()
{
    static TFparametres *window = nullptr;
    return window;
}

} // namespace jorvane
