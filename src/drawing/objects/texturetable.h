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

// An object filled with a texture picture (its fill style a texture, its index not negative)
// sets Used on every entry of the same name (exact comparison) and the same picture size;
// nothing is cleared.
inline void MarkTextureUsed(const QImage &picture, bool textureFill, int32_t index,
                            const QString &name, TArrayTTexture &textures)
{
    if (picture.isNull() || !textureFill || index < 0)
        return;
    for (TTexture &entry : textures)
        if (entry.Name == name && entry.Bitmap.size() == picture.size())
            entry.Used = true;
}

} // namespace jorvane
