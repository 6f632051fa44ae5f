// The calculator's texture commands: the library loaded at start-up and the textures manager
// ("Gérer les textures...", also run by the graph windows' item).
#include "calculator/main/tform1.h"

#include <QAction>

#include <exception>

#include "calculator/windows/tformdata.h"
#include "common/program/dialogs.h"
#include "controls/textures/texturesmanager.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graph2d/window/tfgraphiques.h"

namespace jorvane {

void TForm1::InitTextures()
{
    if (TFormData *data = FormData())
        data->LoadTexturesConfig();
}

void TForm1::InitTexturesManager()
{
    if (!TBItemTexturesManager)
        return;
    connect(TBItemTexturesManager, &QAction::triggered, this, &TForm1::TBItemTexturesManagerClick);
    TBItemTexturesManager->setEnabled(true);
}

void TForm1::TBItemTexturesManagerClick()
{
    TFormData *data = FormData();
    if (!data)
        return;
    try {
        TFTexturesManagerDialog dialog(this);
        // The marks of the textures in use come from the graph windows' objects.
        TArrayTTexture &textures = data->Textures();
        for (TTexture &t : textures)
            t.Used = false;
        for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
            if (w)
                w->SetTexturesOfObjects(textures);
        for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
            if (w)
                w->UpdateObjectsTextures(textures);
        dialog.SetTextures(textures);
        if (dialog.execute())
            data->SetTextures(dialog.Textures());
    } catch (const std::exception &) {
        dialogs().ShowMessage(QStringLiteral("Mémoire disponible insuffisante !"), ApplicationTitle());
    }
}

} // namespace jorvane
