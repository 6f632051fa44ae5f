#pragma once
// The textures manager: the dialog where the user builds the texture library from the stock
// folder, the user folder and any other folder, orders it, and keeps it.
#include <QWidget>

#include "drawing/objects/texturetable.h"

namespace jorvane {

// Runs the manager on a copy of a texture list. execute() is true only when the user accepted
// a changed list; Textures() then gives it, and it has already become the library
// (TextureLibrary()): the files it no longer names were deleted on Ok.
class TFTexturesManagerDialog {
public:
    explicit TFTexturesManagerDialog(QWidget *owner);
    void SetTextures(const TArrayTTexture &textures);
    bool execute();
    const TArrayTTexture &Textures() const { return textures_; }
    // The user confirmed with Ok and the list was changed (after execute()).
    bool Changed = false;

private:
    QWidget *owner_ = nullptr;
    TArrayTTexture textures_;
};

} // namespace jorvane
