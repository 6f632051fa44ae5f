#include "graph2d/documents/documentwindow2d.h"

#include <QAction>
#include <QByteArray>

#include "documents/graphparam.h"
#include "drawing/objects/plaindrawinghost.h"
#include "graph2d/documents/documentshare2d.h"
#include "graph2d/window/tfgraphiques.h"

namespace jorvane {

namespace {

// What a 2D share holds once read: the record, the objects as a block of their own (read
// into a windowless host to check them, then written again, so that the window reads them
// when the share is applied), and the functions with their caches and the layout.
class PendingShare2D : public IPendingSection {
public:
    PendingShare2D(TFGraphiques &window, const QString &fileName)
        : Window(window), FileName(fileName)
    {
    }
    TFGraphiques &Window;
    QString FileName;
    TGraphParam2D Record;
    QByteArray Objects;
    TFunctionShare2D Functions;

    void Apply() override
    {
        Window.GraphParam() = Record;
        Window.ApplyGraphParam(Window.GraphParam());
        BinaryReader objects(Objects);
        Window.LoadObjectsFromFile(objects, FileName);
        Window.ApplyFunctionShareRead(Functions);
    }
};

} // namespace

void WriteWindowShare2D(TFGraphiques &window, BinaryWriter &f, const QString &fileName)
{
    window.WriteGraphParamToFile(f, fileName);
    window.WriteObjectsToFile(f, fileName);
    window.WriteFunctionsToFile(f, fileName);
}

PendingSectionPtr ReadWindowShare2D(TFGraphiques &window, BinaryReader &f,
                                    const QString &fileName, const QString &version)
{
    auto share = std::make_unique<PendingShare2D>(window, fileName);
    share->Record = window.GraphParam();
    if (version == QLatin1String("documentJorvane1.0"))
        ReadGraphParamV10(f, share->Record);
    else
        ReadGraphParam2D(f, share->Record);
    {
        const TGraphParam2D &r = share->Record;
        // The objects are checked on a picture of the window's size (any size before it has one).
        const QImage *picture = window.GraphBitmap();
        const bool sized = picture && !picture->isNull();
        TPlainDrawingHost scratch(sized ? picture->width() : 501, sized ? picture->height() : 501);
        scratch.Record = r;
        ReadObjectShare(f, fileName, scratch, TObjectWorldWindow{r.XMin, r.XMax, r.YMin, r.YMax});
        BinaryWriter objects(&share->Objects);
        WriteObjectShare(objects, fileName, scratch.Tables);
    }
    ReadFunctionShare(f, fileName, version, &window, share->Functions);
    return share;
}

TFixedDomainItem FixedDomainItem2D(const TFGraphiques &window)
{
    return {window.TBItemFixerDomaine->isEnabled(), int32_t(window.FixerDomaineImage)};
}

void RestoreFixedDomainItem2D(TFGraphiques &window, const TFixedDomainItem &item)
{
    window.UpdateTBItemFixerDomaine(item.ImageIndex == 4, item.Enabled);
}

} // namespace jorvane
