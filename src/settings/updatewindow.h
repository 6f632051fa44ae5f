#pragma once
// Looks for a newer release, lists its changes and downloads it (never runs it).
#include "controls/modalform.h"

namespace jorvane {

class TFSearchAppUpdate : public TModalForm {
    Q_OBJECT
public:
    explicit TFSearchAppUpdate(QWidget *owner = nullptr);
};

// Creates the window anew, shows it modally and releases it.
void RunSearchAppUpdate(QWidget *owner);

} // namespace jorvane
