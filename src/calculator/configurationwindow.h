#pragma once
// The application options not kept by the graph or text dialogs ("Autres options").
#include "controls/modalform.h"

namespace jorvane {

class TFConfiguration : public TModalForm {
    Q_OBJECT
public:
    explicit TFConfiguration(QWidget *owner = nullptr);
};

// Creates the dialog when none exists, shows it modally and releases it.
void RunConfiguration(QWidget *owner);

} // namespace jorvane
