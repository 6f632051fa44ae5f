#pragma once
// The about box: version, conditions of use, thanks.
#include "controls/modalform.h"

namespace jorvane {

class TFApropos : public TModalForm {
    Q_OBJECT
public:
    explicit TFApropos(QWidget *owner = nullptr);
};

// Sized to its picture, centred on the desktop, shown modally and released.
void RunAboutBox(QWidget *owner);

} // namespace jorvane
