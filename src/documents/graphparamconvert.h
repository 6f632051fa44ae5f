#pragma once
// Graph-parameter blocks of older documents, converted into the current records: the 15,712-byte
// 2D record of "documentJorvane1.0" documents and the 17,368-byte 3D block of documents 2.0,
// 1.1.1 and 1.1. A converter writes what the old layout holds; every other field keeps the
// destination's value.
#include <QByteArray>

#include "documents/graphparam.h"

namespace jorvane {

inline constexpr int GraphParamV10Size = 15712;
inline constexpr int GraphParam3DV20Size = 17368;

// The offset in a 1.0 record of the field at `at` in the current layout, or -1 when the 1.0
// layout does not have it.
int GraphParamV10Offset(int at);

// Converts a 1.0 record (at least 15,712 bytes) onto dest; its pictures become none.
void ConvertGraphParamV10(const QByteArray &source, TGraphParam2D &dest);
// Converts a 2.0 3D block (at least 17,368 bytes) onto dest; the camera's up vector becomes
// the three camera angles.
void ConvertGraphParam3DV20(const QByteArray &source, TGraphParam3D &dest);

} // namespace jorvane
