#include "controls/textures/texturesmanager.h"

#include "controls/widgets/modalform.h"
#include "controls/textures/texturelibrary.h"
#include "controls/textures/texturesmanagerform.h"

namespace jorvane {

namespace {

TArrayTTexture deepCopy(const TArrayTTexture &textures)
{
    TArrayTTexture copy;
    copy.reserve(textures.size());
    for (const TTexture &t : textures) {
        TTexture c = t;
        c.Bitmap = t.Bitmap.copy();
        copy.push_back(std::move(c));
    }
    return copy;
}

} // namespace

TFTexturesManagerDialog::TFTexturesManagerDialog(QWidget *owner) : owner_(owner) {}

void TFTexturesManagerDialog::SetTextures(const TArrayTTexture &textures)
{
    textures_ = deepCopy(textures);
}

bool TFTexturesManagerDialog::execute()
{
    bool changed = false;
    TExecuteSteps<TFTexturesManager> steps;
    steps.MakeForm = [this] { return std::make_unique<TFTexturesManager>(owner_); };
    steps.CopyIn = [this](TFTexturesManager &form) { form.SetTextures(textures_); };
    steps.CopyBack = [this, &changed](TFTexturesManager &form, int) {
        changed = form.Changed();
        if (changed)
            SetTextures(form.Textures());
    };
    ExecuteModalForm(steps);
    Changed = changed;
    if (changed) {
        // The commit has already purged the user folder for this list: it becomes the
        // library at once, whatever the caller does with it afterwards (a fill chooser may be
        // cancelled), so that no texture names a file that is gone.
        jorvane::SetTextures(textures_);
    }
    return changed;
}

} // namespace jorvane
