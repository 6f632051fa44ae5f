#pragma once
// One texture of the shared texture library: its picture, its file and its name, and whether
// an object of a graph window uses it. The graph windows pass the whole table to their objects,
// which mark the texture they use.
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace jorvane {

struct TTexture {
    QImage Bitmap;     // owned by the entry
    QString FileName;  // full path of the picture file
    QString Name;      // the file-name part of FileName
    bool Used = false; // a drawing object or a 3D surface uses it
    bool Stock = false;
    bool IsUser = false;
    int32_t Index = 0; // position in the table
};
using TArrayTTexture = std::vector<TTexture>;

} // namespace jorvane
