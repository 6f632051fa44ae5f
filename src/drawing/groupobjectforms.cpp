// The group's clipboard, stream and document forms.
#include "drawing/groupobject.h"

namespace jorvane {

// Reports that nothing was copied. The paste, stream and save forms below leave their arguments
// and the group untouched.
bool TGroupObject::CopyToClipboard() { return false; }
void TGroupObject::PasteFromClipboard(bool &) {}
void TGroupObject::PasteFromClipboardVS1P1(bool &) {}
void TGroupObject::PasteFromClipboardVS1P0(bool &) {}
void TGroupObject::SaveToStream(BinaryWriter &) {}
void TGroupObject::LoadFromStream(BinaryReader &, uint8_t, uint8_t) {}
void TGroupObject::LoadFromStreamVS1P1(BinaryReader &, uint8_t) {}
void TGroupObject::LoadFromStreamVS1P0(BinaryReader &, uint8_t) {}
void TGroupObject::SaveToFile(BinaryWriter &, const QString &) {}
void TGroupObject::LoadFromFile(BinaryReader &, const QString &, bool &unknownHeader)
{
    // The flag is the only result: no byte is read, so the reader stays where the caller left it.
    unknownHeader = true;
}
void TGroupObject::LoadFromFileV1(BinaryReader &, const QString &) {}

} // namespace jorvane
