#pragma once
// The font and colours of entry texts ("Options du texte").
#include "controls/modalform.h"

namespace jorvane {

class TFTextOptions : public TModalForm {
    Q_OBJECT
public:
    explicit TFTextOptions(QWidget *owner = nullptr);
};

// Hourglass, creation, modal run, release ("Options du Texte...").
void RunTextOptions(QWidget *owner);

} // namespace jorvane
