// The hook through which the graph windows and the editor panels run the fill chooser.
#include "graphwidgets/fills/texturedialog.h"

#include "controls/recentfilelist.h"
#include "controls/texturelibrary.h"

namespace jorvane {

namespace {

FillChooserFactory &fillChooserFactoryRef()
{
    static FillChooserFactory factory;
    return factory;
}

} // namespace

bool ExecuteFillChooser(IFillChooser &chooser, TFillChoice &choice, TRecentFileList *recent)
{
    if (recent)
        choice.RecentImages = recent->Items();
    const bool confirmed = chooser.Execute(choice);
    if (recent) {
        const QStringList before = recent->Items();
        for (const QString &file : before)
            if (!choice.RecentImages.contains(file))
                recent->Remove(file);
        for (auto it = choice.RecentImages.crbegin(); it != choice.RecentImages.crend(); ++it)
            recent->Add(*it);
    }
    return confirmed;
}

void SetFillChooserFactory(FillChooserFactory factory)
{
    fillChooserFactoryRef() = std::move(factory);
}

const FillChooserFactory &fillChooserFactory()
{
    return fillChooserFactoryRef();
}

TArrayTTexture &FillChooserTextures()
{
    return TextureLibrary();
}

} // namespace jorvane
