#pragma once
// A graph window reduced to what the drawing objects need, for the tools and checks that
// read, write and draw objects without any window: a white graph picture of a given size,
// the default styles, and the object tables.
#include "documents/graphparam.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/objects/objecttables.h"

#include <QImage>

namespace jorvane {

class TPlainDrawingHost : public IDrawingHost {
public:
    TPlainDrawingHost(int width, int height) : Bitmap(width, height, QImage::Format_RGB32)
    {
        Bitmap.fill(Qt::white);
        SetGraphParam2DDefaults(Record, QStringLiteral("Arial"));
        SetGraphBackgroundDefaults(Background);
    }
    QImage Bitmap;
    TGraphParam2D Record;
    TGraphBackgroundParam Background;
    TGraphObjectTables Tables;

    QImage *GraphBitmap() override { return &Bitmap; }
    bool Is3D() const override { return false; }
    TGraphParam2D &GraphParam() override { return Record; }
    TGraphBackgroundParam *GraphBackground() override { return &Background; }
    TColor GraphBackColor() const override { return clWhite; }
    TGraphObjectTables &ObjectTables() override { return Tables; }
    int MaxObjectLevel() const override { return Tables.MaxObjectLevel(); }
};

} // namespace jorvane
