#pragma once
// The options of the four kinds of help bubbles ("Options des bulles d'aide").
#include "controls/modalform.h"

namespace jorvane {

class TFHintOptions : public TModalForm {
    Q_OBJECT
public:
    explicit TFHintOptions(QWidget *owner = nullptr);
};

// Creates the dialog when none exists, shows it modally and releases it.
void RunHintOptions(QWidget *owner);

} // namespace jorvane
