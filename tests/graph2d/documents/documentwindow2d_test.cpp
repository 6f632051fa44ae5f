// The 2D window's share as the document reader takes it: read and checked without touching
// the window, applied afterwards; a damaged share throws and the window stays as it was.
#include "drawing/arrows/arrowobject.h"
#include "drawing/objects/objecttables.h"
#include "graph2d/documents/documentwindow2d.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"

#include <QAction>

using namespace jorvane;

namespace {

const QString DocumentName = QStringLiteral("/tmp/essai.jdf");
const QString NewestHeader = QStringLiteral("documentJorvane2.1.1");

class DocumentWindow2D : public Graph2DWindowFixture {
protected:
    QByteArray share()
    {
        QByteArray bytes;
        BinaryWriter f(&bytes);
        WriteWindowShare2D(*window, f, DocumentName);
        return bytes;
    }
    void addArrow()
    {
        const TGraphState2D &g = window->Core.Graph;
        auto o = std::make_unique<TArrowObject>(window, window->GraphBitmap());
        o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        o->LineColor = clRed;
        o->SetPoints(-5, 0.5, 5, -0.5);
        window->ObjectTables().ArrowObjects.push_back(std::move(o));
        window->ObjectTables().RebuildTabBaseGraphObject();
    }
    // The window as a few facts: its functions' texts, its objects, its domain.
    QStringList state()
    {
        QStringList s;
        for (const CFcompositePtr &fn : window->Core.Functions.Functions)
            s << fn->GetExpressionText();
        s << QString::number(window->ObjectTables().ArrowObjects.size())
          << QString::number(window->Core.Graph.XMax);
        return s;
    }
};

TEST_F(DocumentWindow2D, ShareIsAppliedOnlyWhenAsked)
{
    type(window, QStringLiteral("x^2"));
    addArrow();
    window->GraphParam().XMax = 12; // the record as the window will write it
    window->ApplyGraphParam(window->GraphParam());
    const QStringList saved = state();
    const QByteArray bytes = share();

    window->ObjectTables().Clear();
    type(window, QStringLiteral("x^3"));
    window->GraphParam().XMax = 7;
    window->ApplyGraphParam(window->GraphParam());
    const QStringList before = state();
    ASSERT_NE(before, saved);

    busyState().DocumentLoading = true;
    BinaryReader r(bytes);
    PendingSectionPtr pending = ReadWindowShare2D(*window, r, DocumentName, NewestHeader);
    ASSERT_TRUE(pending);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(state(), before);
    pending->Apply();
    busyState().DocumentLoading = false;
    EXPECT_EQ(state(), saved);
    EXPECT_EQ(window->ObjectTables().ArrowObjects[0]->LineColor, clRed);
    EXPECT_EQ(share(), bytes);
    EXPECT_EQ(dialogs.MessageCount, 0);
}

TEST_F(DocumentWindow2D, DamagedShareThrowsAndChangesNothing)
{
    type(window, QStringLiteral("x^2"));
    addArrow();
    const QByteArray bytes = share();
    window->ObjectTables().Clear();
    type(window, QStringLiteral("x^3"));
    const QStringList before = state();
    // Cuts through the record, the objects, the functions and the layout at its end.
    for (qsizetype n : {qsizetype(0), qsizetype(100), qsizetype(15736), qsizetype(15740),
                        qsizetype(15800), bytes.size() / 2, bytes.size() - 40, bytes.size() - 1}) {
        BinaryReader r(bytes.left(n));
        EXPECT_THROW(ReadWindowShare2D(*window, r, DocumentName, NewestHeader), std::exception) << n;
        EXPECT_EQ(state(), before) << n;
    }
}

TEST_F(DocumentWindow2D, FixedDomainItemComesBack)
{
    const TFixedDomainItem fixing = FixedDomainItem2D(*window);
    EXPECT_EQ(fixing.ImageIndex, 0);
    // The restoring state needs a previous domain to go back to.
    window->Core.Graph.PrevXMin = -1;
    window->Core.Graph.PrevXMax = 1;
    window->Core.Graph.PrevYMin = -1;
    window->Core.Graph.PrevYMax = 1;
    for (const TFixedDomainItem item : {TFixedDomainItem{false, 4}, TFixedDomainItem{true, 0},
                                        TFixedDomainItem{true, 4}}) {
        RestoreFixedDomainItem2D(*window, item);
        EXPECT_EQ(FixedDomainItem2D(*window), item);
    }
}

} // namespace
