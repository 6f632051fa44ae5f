#pragma once
// The pictures of the operator families that the operator lists show beside each name, 25 x 13
// each: indices 0 to 12 in the normal state, 13 to 25 the same families selected, then a
// neutral pair (26, 27).
#include <QList>
#include <QPixmap>

namespace jorvane {

inline constexpr int OperatorPictureWidth = 25;
inline constexpr int OperatorPictureHeight = 13;
inline constexpr int OperatorPictureCount = 28;

QList<QPixmap> MakeOperatorListPictures();

} // namespace jorvane
