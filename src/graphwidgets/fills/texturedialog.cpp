// The hook through which the graph windows and the editor panels run the fill chooser, and the
// fill of a shape or picture object as the chooser edits it.
#include "graphwidgets/fills/texturedialog.h"

#include "common/program/dialogs.h"
#include "controls/widgets/recentfilelist.h"
#include "controls/textures/texturelibrary.h"
#include "drawing/bitmap/bitmapobject.h"

namespace jorvane {

namespace {

// The factory lives in a function-local static, built on the first call, so installing one during
// start-up never meets an object not yet constructed. It stays empty until SetFillChooserFactory
// assigns it.
FillChooserFactory &fillChooserFactoryRef()
{
    static FillChooserFactory factory;
    return factory;
}

} // namespace

TFillChoice FillChoiceOf(const TBitMapObject &o)
{
    TFillChoice choice;
    ReadSharedFill(choice, o);
    choice.BrushStyle = o.BkgBrushStyle;
    choice.BrushColor = o.BkgBrushColor;
    choice.PatternColor = o.BkgBrushStyleColor;
    choice.PatternWidth = o.BkgBrushStyleWidth;
    return choice;
}

void TakeFillChoice(TBitMapObject &o, const TFillChoice &choice)
{
    WriteSharedFill(o, choice);
    o.SetBkgBrushStyle(choice.BrushStyle);
    o.SetBkgBrushColor(choice.BrushColor);
    o.SetBkgBrushStyleColor(choice.PatternColor);
    o.SetBkgBrushStyleWidth(choice.PatternWidth);
}

bool RunWithRecentPictures(TRecentFileList *recent, QStringList &list, const std::function<bool()> &run)
{
    if (recent)
        list = recent->Items();
    const bool confirmed = run();
    if (recent) {
        // The loop walks its own copy, so Remove cannot disturb the iteration. Whatever run took
        // out of list leaves recent here, even after a cancel.
        const QStringList before = recent->Items();
        for (const QString &file : before)
            if (!list.contains(file))
                recent->Remove(file);
        // Adding runs from back to front: for a list A, B, C the calls are Add(C), Add(B), Add(A),
        // which makes A the latest addition.
        for (auto it = list.crbegin(); it != list.crend(); ++it)
            recent->Add(*it);
    }
    return confirmed;
}

bool ExecuteFillChooser(IFillChooser &chooser, TFillChoice &choice, TRecentFileList *recent)
{
    // The list handed over is the choice's own member, so the chooser reads and edits the recent
    // pictures through choice. With a null recent, RecentImages keeps what the caller put there.
    return RunWithRecentPictures(recent, choice.RecentImages, [&] { return chooser.Execute(choice); });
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

bool RunFillChooserOnLibrary(TFillChoice &choice, TRecentFileList *recent)
{
    const FillChooserFactory &factory = fillChooserFactory();
    // An empty std::function throws when called, hence the test; no factory and a factory
    // returning null end in the same message.
    std::unique_ptr<IFillChooser> chooser = factory ? factory() : nullptr;
    if (!chooser) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        return false;
    }
    choice.Textures = FillChooserTextures();
    // A choice may be reused, and a true left from an earlier run would trigger SetTextures below
    // without any change.
    choice.TexturesChanged = false;
    const bool confirmed = ExecuteFillChooser(*chooser, choice, recent);
    if (confirmed && choice.TexturesChanged)
        SetTextures(choice.Textures);
    return confirmed;
}

} // namespace jorvane
