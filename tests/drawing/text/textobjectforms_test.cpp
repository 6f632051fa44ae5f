// A label through the clipboard, streams and documents: byte-exact round trips, the older
// document form, the placement of a pasted copy and its plain text for other programs; labels
// and lines through the objects block of documents and the objects tool.
#include "drawing/arrows/arrowobject.h"
#include "drawing/records/objectblock.h"
#include "drawing/text/textobject.h"
#include "drawing/text/textobjectrecord.h"

#include "fakedrawinghost.h"
#include "guiapp.h"
#include "objectstoolrun.h"

#include "common/files/binaryfields.h"
#include "common/program/dialogs.h"
#include "common/text/textutils.h"
#include "platform/objectclipboard.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

using namespace jorvane;

namespace {

struct LabelForms : ::testing::Test {
    TFakeDrawingHost host{201, 201}; // one pixel per world unit on 0..200
    SilentDialogs messages;
    LabelForms()
    {
        guiTestApplication();
        setDialogs(&messages);
        StrToChar100(QStringLiteral("DejaVu Sans"), host.Record.TextStyle.FontName);
        host.Record.TextStyle.FontSize = 12;
    }
    ~LabelForms() override { setDialogs(nullptr); }
    // A label whose box starts at pixel (x, y).
    std::unique_ptr<TTextObject> label(const QString &text, int x, int y)
    {
        auto o = std::make_unique<TTextObject>(&host, &host.Bitmap, text);
        o->SetWorldWindow(0, 200, 0, 200);
        o->SetPosition(x, 200 - y);
        o->Remeasure();
        return o;
    }
};

QByteArray documentOf(const TTextObject &o)
{
    QByteArray bytes;
    BinaryWriter w(&bytes);
    o.SaveToFile(w, QString());
    return bytes;
}

TEST_F(LabelForms, DocumentAndStreamRoundTrips)
{
    auto o = label(QStringLiteral("Aire\r\nsous la courbe"), 30, 40);
    o->IZProf = 5;
    o->SetTeta(0.25);
    o->SetBBorder(true);
    o->SetBorderWidth(3);
    o->SetTranslucide(true);
    const QByteArray doc = documentOf(*o);
    const int header = int(std::strlen("TextObjectJorvane2.0")) + 1;
    ASSERT_EQ(doc.left(header), QByteArray("TextObjectJorvane2.0", header));
    ASSERT_EQ(doc.size(), header + 456 + o->Text.size() + 1);
    int32_t depth = 0;
    std::memcpy(&depth, doc.constData() + header, 4);
    EXPECT_EQ(depth, 5);

    auto back = std::make_unique<TTextObject>(&host, &host.Bitmap, QString());
    back->SetWorldWindow(0, 200, 0, 200);
    BinaryReader r(doc);
    bool unknown = false;
    back->LoadFromFile(r, QString(), unknown);
    EXPECT_FALSE(unknown);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(back->Text, o->Text);
    EXPECT_EQ(documentOf(*back), doc);

    // The first document form: 448 bytes, the five later fields kept from the reader.
    TClipTextObjectVS1p1 rec;
    ASSERT_TRUE(DecodeTextRecord(doc.mid(header, 456), TTextRecordForm::Document, rec));
    QByteArray older = QByteArray("TextObjectJorvane1.0", 21) +
                       EncodeTextRecord(rec, TTextRecordForm::DocumentOld) + doc.mid(header + 456);
    auto first = std::make_unique<TTextObject>(&host, &host.Bitmap, QString());
    first->SetWorldWindow(0, 200, 0, 200);
    first->SetBorderStyle(gpsDot);
    const bool ownTranslucide = first->FTranslucide;
    ASSERT_NE(ownTranslucide, o->FTranslucide);
    BinaryReader fr(older);
    first->LoadFromFile(fr, QString(), unknown);
    EXPECT_FALSE(unknown);
    EXPECT_EQ(first->BorderStyle, gpsDot);
    EXPECT_EQ(first->FTranslucide, ownTranslucide);
    EXPECT_EQ(first->FWorldX, o->FWorldX);

    QByteArray stream;
    BinaryWriter sw(&stream);
    o->SaveToStream(sw);
    int64_t size = 0;
    std::memcpy(&size, stream.constData(), 8);
    EXPECT_EQ(size, 1552);
    auto member = std::make_unique<TTextObject>(&host, &host.Bitmap, QString());
    member->SetWorldWindow(0, 200, 0, 200);
    BinaryReader sr(stream);
    member->LoadFromStream(sr, 2, 1);
    QByteArray again;
    BinaryWriter aw(&again);
    member->SaveToStream(aw);
    EXPECT_EQ(again, stream);

    QByteArray unknownDoc = doc;
    unknownDoc[0] = 'X';
    BinaryReader ur(unknownDoc);
    unknown = false;
    member->LoadFromFile(ur, QString(), unknown);
    EXPECT_TRUE(unknown);
}

// The text ends a label's document form: cut anywhere in it, even just its 0 byte, the form
// is damaged and refused like any other short record, never read as a shorter label.
TEST_F(LabelForms, ACutTextIsRefused)
{
    auto o = label(QStringLiteral("Aire sous la courbe"), 30, 40);
    const QByteArray doc = documentOf(*o);
    for (int cut : {1, 2, 10, int(o->Text.size()) + 1}) {
        SCOPED_TRACE(cut);
        auto back = std::make_unique<TTextObject>(&host, &host.Bitmap, QString());
        back->SetWorldWindow(0, 200, 0, 200);
        BinaryReader r(doc.left(doc.size() - cut));
        bool unknown = false;
        try {
            back->LoadFromFile(r, QString(), unknown);
            ADD_FAILURE() << "read as " << back->Text.toStdString();
        } catch (const BinaryFieldError &e) {
            EXPECT_EQ(e.kind(), BinaryFieldError::Kind::EndOfData);
        }
    }
}

TEST_F(LabelForms, CopyPutsThePlainTextAndPastePlacesTheCopy)
{
    auto o = label(QStringLiteral("Maximum"), 40, 50);
    ASSERT_TRUE(o->CopyToClipboard());
    EXPECT_EQ(ClipboardText(), QStringLiteral("Maximum"));
    EXPECT_FALSE(ClipboardPicture().isNull());

    auto pasted = std::make_unique<TTextObject>(&host, &host.Bitmap, QString());
    pasted->SetWorldWindow(0, 200, 0, 200);
    bool failed = true;
    pasted->PasteFromClipboard(failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(pasted->Text, QStringLiteral("Maximum"));
    EXPECT_EQ(pasted->Left, 50); // 10 px right and down
    EXPECT_EQ(pasted->Top, 60);

    // Near the right edge the copy ends 10 px left of the original.
    const int nearRight = 200 - o->TWidth - 3;
    auto edge = label(QStringLiteral("Maximum"), nearRight, 50);
    ASSERT_TRUE(edge->CopyToClipboard());
    pasted->PasteFromClipboard(failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(pasted->Left, nearRight - 10);
    EXPECT_EQ(pasted->Top, 60);

    // A block too short for its record fails the paste.
    QByteArray shortBlock;
    BinaryWriter w(&shortBlock);
    const QByteArray stub(100, '\0');
    int64_t n = stub.size();
    w.writeBytes(reinterpret_cast<const char *>(&n), 8);
    w.writeBytes(stub.constData(), stub.size());
    ASSERT_TRUE(PutObjectOnClipboard(QStringLiteral("CF_MYTEXTOBJECTVS1P1"), shortBlock, {}));
    pasted->PasteFromClipboard(failed);
    EXPECT_TRUE(failed);
}

} // namespace

namespace {

// A document's objects block with a label and a red line goes through the objects tool: the
// resave gives the same bytes, the picture shows the line.
TEST_F(LabelForms, ObjectsToolTakesLabelsAndLines)
{
    auto text = label(QStringLiteral("Titre"), 10, 10);
    text->IZProf = 1;
    host.Tables.TextObjects.push_back(std::move(text));
    auto line = std::make_unique<TArrowObject>(&host, &host.Bitmap);
    line->SetWorldWindow(0, 200, 0, 200);
    line->LineColor = clRed;
    line->FLineWidth = 3;
    line->SetPoints(20, 100, 180, 100);
    line->IZProf = 2;
    host.Tables.ArrowObjects.push_back(std::move(line));
    host.Tables.RebuildTabBaseGraphObject();
    QByteArray block;
    BinaryWriter w(&block);
    WriteObjectBlock(w, QString(), host.Tables);

    TObjectsToolRun run;
    RunObjectsTool(block, 201, 200, run);
    EXPECT_EQ(run.Resaved, block);
    ASSERT_EQ(run.Picture.size(), QSize(201, 201));
    EXPECT_EQ(QColor(run.Picture.pixel(100, 100)), QColor(Qt::red));
    EXPECT_EQ(QColor(run.Picture.pixel(100, 150)), QColor(Qt::white));
}

} // namespace
