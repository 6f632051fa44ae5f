#pragma once
// The precision parameters window: shows and edits the 26 tolerances and switches of the
// numerical operators, resets them to their design values and keeps chosen values in the
// settings for the next run. Made once at start-up (which loads the parameters); closing it
// only hides it.
#include <QWidget>

namespace jorvane {

class TFparametres : public QWidget {
    Q_OBJECT
public:
    explicit TFparametres(QWidget *parent = nullptr);
    ~TFparametres() override;

    // Shows the parameters in force (after a document replaced them).
    void UpdateParametersDisplay();
};

// The window while it exists.
TFparametres *&FparametresRef();

} // namespace jorvane
