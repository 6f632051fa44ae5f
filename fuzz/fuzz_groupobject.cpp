// links: jv_drawing jv_platform jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Gui
// Reads arbitrary bytes as a group's record in its two forms, as its stream form or as its
// document form, raw or as a patched copy of a valid sample (shapeinputs.h): a group holding a
// nested group, a shape, a label and a line. The first byte chooses. A reader must take the
// data or refuse it (BinaryFieldError), never end the program, read past the data or recurse
// without bound; a group it takes writes back stably.
#include "shapeinputs.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/groups/groupobjectrecord.h"
#include "drawing/text/textobject.h"

#include <QGuiApplication>

using namespace shapefuzz;

namespace {

// Labels measure their text: fonts need the application object.
void ensureApplication()
{
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_groupobject";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

std::unique_ptr<TGroupObject> newGroup()
{
    auto o = std::make_unique<TGroupObject>(&host(), host().GraphBitmap());
    o->SetWorldWindow(-10, 10, -5, 10);
    return o;
}

QByteArray streamOf(TGroupObject &o)
{
    QByteArray bytes;
    BinaryWriter w(&bytes);
    o.SaveToStream(w);
    return bytes;
}

void checkStable(TGroupObject &o)
{
    const QByteArray first = streamOf(o);
    auto again = newGroup();
    BinaryReader r(first);
    again->LoadFromStream(r, 2, 1);
    check(r.atEnd());
    const QByteArray second = streamOf(*again);
    auto third = newGroup();
    BinaryReader r2(second);
    third->LoadFromStream(r2, 2, 1);
    check(streamOf(*third) == second);
}

// A group holding a nested group (a shape and a label) and a line, made from a window's
// selected objects.
std::unique_ptr<TGroupObject> sampleGroup()
{
    TGraphObjectTables &t = host().Tables;
    t.Clear();
    t.BitMapObjects.push_back(sampleObject(false));
    auto label = std::make_unique<TTextObject>(&host(), host().GraphBitmap(),
                                               QStringLiteral("Aire é"));
    label->SetWorldWindow(-10, 10, -5, 10);
    label->SetPosition(-2, 3);
    t.TextObjects.push_back(std::move(label));
    for (auto &o : t.BitMapObjects)
        o->IsSelect = true;
    for (auto &o : t.TextObjects)
        o->IsSelect = true;
    t.RebuildTabBaseGraphObject();
    auto inner = newGroup();
    inner->FillCopyCarrier();
    inner->FCopyCarrier = false;
    t.Clear();
    t.GroupObjects.push_back(std::move(inner));
    auto line = std::make_unique<TArrowObject>(&host(), host().GraphBitmap());
    line->SetWorldWindow(-10, 10, -5, 10);
    line->SetPoints(-4, -2, 5, 6);
    t.ArrowObjects.push_back(std::move(line));
    t.GroupObjects[0]->IsSelect = true;
    t.ArrowObjects[0]->IsSelect = true;
    t.RebuildTabBaseGraphObject();
    auto outer = newGroup();
    outer->FillCopyCarrier();
    outer->FCopyCarrier = false;
    t.Clear();
    return outer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    ensureApplication();
    static const QByteArray sampleStream = streamOf(*sampleGroup());
    static const QByteArray sampleDocument = [] {
        QByteArray bytes;
        BinaryWriter w(&bytes);
        sampleGroup()->SaveToFile(w, QStringLiteral("fuzz.jgr"));
        return bytes;
    }();
    const int mode = data[0] % 3;
    const bool patch = data[1] % 2 == 0;
    const QByteArray bytes =
        inputBytes(data, size, 2, patch, mode == 1 ? sampleDocument : sampleStream);
    auto o = newGroup();
    switch (mode) {
    case 0: {
        const uint8_t version = uint8_t(data[1] % 3);
        const uint8_t placement = uint8_t((data[1] / 3) % 3);
        BinaryReader r(bytes);
        try {
            o->LoadFromStream(r, version, placement);
            check(r.pos() <= bytes.size());
            checkStable(*o);
        } catch (const BinaryFieldError &) {
        }
        break;
    }
    case 1: {
        BinaryReader r(bytes);
        bool unknown = false;
        try {
            o->LoadFromFile(r, QStringLiteral("fuzz.jgr"), unknown);
            check(r.pos() <= bytes.size());
            if (!unknown)
                checkStable(*o);
        } catch (const BinaryFieldError &) {
        }
        break;
    }
    default: {
        // The record alone in each form: what is taken writes back as it reads.
        const QByteArray record = bytes.mid(8);
        for (TGroupRecordForm form : {TGroupRecordForm::Clip, TGroupRecordForm::Document}) {
            TClipGroupObjectVS1p1 rec;
            if (!DecodeGroupRecord(record, form, rec))
                continue;
            const QByteArray again = EncodeGroupRecord(rec, form);
            TClipGroupObjectVS1p1 back;
            check(DecodeGroupRecord(again, form, back));
            check(EncodeGroupRecord(back, form) == again);
        }
        break;
    }
    }
    return 0;
}
