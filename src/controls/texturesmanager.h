#pragma once
// The textures manager: the dialog where the user builds the texture library from the stock
// folder, the user folder and any other folder, orders it, and keeps it.
#include <QWidget>

#include "drawing/texturetable.h"

namespace jorvane {

// Runs the manager on a copy of a texture list. execute() is true only when the user accepted
// a changed list; Textures() then gives it.
class TFTexturesManagerDialog {
public:
    explicit TFTexturesManagerDialog(QWidget *owner);
    void SetTextures(const TArrayTTexture &textures);
    bool execute();
    const TArrayTTexture &Textures() const { return textures_; }

private:
    QWidget *owner_ = nullptr;
    TArrayTTexture textures_;
};

} // namespace jorvane
