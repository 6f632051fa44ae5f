/*
 * Keeps the owner pointer and hands back through Textures() the list that SetTextures() last
 * stored.
 */
#include "controls/texturesmanager.h"

namespace jorvane {

TFTexturesManagerDialog::TFTexturesManagerDialog(QWidget *owner) : owner_(owner) {}

void TFTexturesManagerDialog::SetTextures(const TArrayTTexture &textures)
{
    textures_ = textures;
}

bool TFTexturesManagerDialog::execute()
{
    return false;
}

} // namespace jorvane
