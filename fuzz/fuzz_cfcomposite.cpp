// links: jv_language jv_operators jv_numerics jv_values jv_common
// Compiled-function reader: any bytes either give a definition whose token columns are in step
// and that saves and reads back to the same tokens, or are refused with BinaryFieldError
// leaving the function untouched. The attributes reader gets the bytes that follow. A function
// read with its attributes writes back the bytes it was read from (roundtrip.h).
#include "common/files/binaryfields.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/storedcalls.h"
#include "language/engine/compilepasses.h"
#include "language/optable/operatortable.h"
#include "language/engine/languagesetup.h"
#include "values/evalstate.h"

#include "roundtrip.h"
#include "sectioninputs.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace jorvane;

namespace {

void checkColumns(const CFcomposite &f)
{
    const auto n = std::size_t(f.TokenCount);
    if (f.TokenKinds.size() != n || f.TokenLevels.size() != n || f.TokenPointers.size() != n
        || std::size_t(f.TokenTexts.size()) != n || f.TokenFlags.size() != n
        || f.TokenFormalIndices.size() != n || f.ConstantCount != f.ConstantStore.Count()
        || f.TableCount != f.TableStore.Count() || f.NestedCount < 0 || f.NestedCount > 40)
        std::abort();
    for (int s = 1; s <= f.NestedCount; ++s) {
        if (!f.NestedFunction(s))
            std::abort();
        checkColumns(*f.NestedFunction(s));
    }
}

// A sound file to damage: a definition with a nested function, constants and a table, then
// its attributes with a small picture.
QByteArray seedFile()
{
    CFcomposite f;
    // Compiled as the analysis stores it, so that the reader takes it as the program's own.
    if (!CompileExpression(QStringLiteral("integ(x*2+1.5-2i;0;1)+som_vect(table[1;2])*x"), f, 0, true))
        std::abort();
    f.EntryText = QStringLiteral("integ(x*2+1.5-2i;0;1)+som_vect(table[1;2])*x");
    f.PointSize = 3;
    f.TextureModeFComposite3D = tmfBitMap;
    f.TextureName = QStringLiteral("bois");
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    f.TextureBitMap = picture;
    QByteArray bytes;
    BinaryWriter w(&bytes);
    f.SaveToFile(w);
    f.WriteAttributes(w, QStringLiteral("fuzz.jdf"));
    // The undamaged file reads whole.
    CFcomposite check;
    BinaryReader r(bytes);
    check.LoadFromFile(r, QStringLiteral("documentJorvane2.1.1"));
    check.ReadAttributes(r, QStringLiteral("fuzz.jdf"), QStringLiteral("documentJorvane2.1.1"));
    if (r.pos() != bytes.size() || check.TokenCount != f.TokenCount || check.TextureBitMap.isNull())
        std::abort();
    return bytes;
}

const char *const Versions[] = {"operatorsJorvane2.1.1", "documentJorvane2.1.1",
                                "documentJorvane2.0",    "documentJorvane1.1",
                                "documentJorvane1.0",    "documentJorvane2.0.1"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    sectionfuzz::setUpOnce<SetUpLanguage>();
    const auto input = sectionfuzz::sectionInput<seedFile>(data, size, Versions, 7);
    if (!input)
        return 0;
    const QString &version = input->version;
    const QByteArray &bytes = input->bytes;

    CFcomposite f;
    f.InsertToken(0, XMarker, ot_Variable, 5, 0, QStringLiteral("x"), 0, 0, 0, false, 0, or_Cons);
    BinaryReader reader(bytes);
    bool loaded = false;
    bool whole = false;
    try {
        f.LoadFromFile(reader, version);
        loaded = true;
        f.ReadAttributes(reader, QStringLiteral("fuzz.jdf"), version);
        whole = true;
    } catch (const BinaryFieldError &) {
        if (!loaded && (f.TokenCount != 1 || f.TokenTexts[0] != QLatin1String("x")))
            std::abort();
    }
    // A function refused stays as it was; the rest is about what was read.
    if (!loaded) {
        evalState().reset();
        return 0;
    }
    if (whole) {
        QByteArray written;
        BinaryWriter writer(&written);
        f.SaveToFile(writer);
        f.WriteAttributes(writer, QStringLiteral("fuzz.jdf"));
        roundtrip::RequireSameDefinition(bytes, 0, reader.pos(), version, written, true,
                                         !NatureDecidingCall(f).isEmpty());
    }
    if (f.Loading)
        std::abort();
    checkColumns(f);
    f.ResolveReferences();
    if (!f.SavedRefNames.isEmpty())
        std::abort();

    // What was read saves and reads back with the same token texts.
    QByteArray again;
    BinaryWriter writer(&again);
    f.SaveToFile(writer);
    CFcomposite g;
    BinaryReader back(again);
    g.LoadFromFile(back, QStringLiteral("operatorsJorvane2.1.1"));
    if (g.TokenTexts != f.TokenTexts || g.TokenKinds != f.TokenKinds || back.pos() != again.size())
        std::abort();
    evalState().reset();
    return 0;
}
