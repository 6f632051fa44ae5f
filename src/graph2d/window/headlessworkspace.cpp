/*
 * Takes the place of the main 2D window when a document is saved or loaded without one. Graph
 * parameters, objects and functions are written in that order and must be read back in the same
 * order, since each block begins where the one before it ended.
 */
#include "graph2d/window/headlessworkspace.h"

#include "documents/graphparam.h"
#include "drawing/objects/plaindrawinghost.h"
#include "graph2d/documents/documentshare2d.h"

namespace jorvane {

TWindowPresence THeadlessDocumentWorkspace::WindowPresence(TDocumentWindow window) const
{
    return window == TDocumentWindow::Graph2D ? TWindowPresence{true, false} : TWindowPresence{};
}

void THeadlessDocumentWorkspace::WriteWindowShare(TDocumentWindow window, BinaryWriter &f,
                                                  const QString &fileName)
{
    if (window != TDocumentWindow::Graph2D)
        throw BinaryFieldError(BinaryFieldError::Kind::WriteFailed);
    TGraphParam2D record;
    SetGraphParam2DDefaults(record, QStringLiteral("Arial"));
    WriteGraphParam2D(f, record);
    TGraphObjectTables objects;
    WriteObjectShare(f, fileName, objects);
    WriteFunctionShare(f, fileName, TGraphFunctionList(), {}, TGraphWindowLayout());
}

PendingSectionPtr THeadlessDocumentWorkspace::ReadWindowShare(TDocumentWindow window,
                                                              BinaryReader &f,
                                                              const QString &fileName,
                                                              const QString &version)
{
    // Refusal is a null result here, whereas writing another window's share throws.
    if (window != TDocumentWindow::Graph2D)
        return nullptr;
    TPlainDrawingHost host(64, 64);
    // Only the graph parameters need a separate reader for this version; the function reader is
    // given the version string itself.
    if (version == QLatin1String("documentJorvane1.0"))
        ReadGraphParamV10(f, host.Record);
    else
        ReadGraphParam2D(f, host.Record);
    ReadObjectShare(f, fileName, host, TObjectWorldWindow{-10, 10, -10, 10});
    TFunctionShare2D share;
    ReadFunctionShare(f, fileName, version, nullptr, share);
    // Reached only if no read above threw. Host and share are locals, so what was read goes when
    // the function returns.
    return std::make_unique<TCheckedOnlySection>();
}

} // namespace jorvane
