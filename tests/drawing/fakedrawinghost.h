#pragma once
// A graph window as the drawing objects see it: a graph picture, a record with the default
// styles, a background colour and the object tables.
#include "documents/graphparam.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/objects/objecttables.h"

#include <QImage>

namespace jorvane {

class TFakeDrawingHost : public IDrawingHost {
public:
    explicit TFakeDrawingHost(int w = 101, int h = 101)
        : Bitmap(w, h, QImage::Format_RGB32)
    {
        Bitmap.fill(Qt::white);
        SetGraphParam2DDefaults(Record, QStringLiteral("Arial"));
        SetGraphBackgroundDefaults(Background);
    }
    QImage Bitmap;
    TGraphParam2D Record;
    TGraphBackgroundParam Background;
    TGraphObjectTables Tables;
    TColor BackColor = clWhite;
    int Modified = 0;

    QImage *GraphBitmap() override { return &Bitmap; }
    bool Is3D() const override { return false; }
    TGraphParam2D &GraphParam() override { return Record; }
    TGraphBackgroundParam *GraphBackground() override { return &Background; }
    TColor GraphBackColor() const override { return BackColor; }
    TGraphObjectTables &ObjectTables() override { return Tables; }
    int MaxObjectLevel() const override { return Tables.MaxObjectLevel(); }
    void SetModified() override { ++Modified; }
};

} // namespace jorvane
