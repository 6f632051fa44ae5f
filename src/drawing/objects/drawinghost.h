#pragma once
// What a drawing object reaches of the graph window that owns it: its pictures, its records,
// its object tables and the few window services the objects call. The 2D and 3D graph windows
// implement it; tests use a fake. Every service does nothing by default.
#include <QImage>
#include <QString>

#include "common/canvas/colors.h"
#include "common/program/dialogs.h"
#include "documents/graphparam.h"

namespace jorvane {

struct TGraphObjectTables;
class TBitMapObject;
class TArrowObject;
class TTextObject;
class TGroupObject;
class TFillZoneObject;

class IDrawingHost {
public:
    virtual ~IDrawingHost() = default;

    // The off-screen graph picture the objects draw on.
    virtual QImage *GraphBitmap() = 0;
    // The picture of the graph image on screen (ImageGraphique: a copy of the graph picture
    // plus the marks); may be null.
    virtual QImage *ScreenImage() { return nullptr; }
    virtual bool Is3D() const = 0;
    // The window's graph-parameter record: the default object style lives there.
    virtual TGraphParam2D &GraphParam() = 0;
    // The style of the graph-background object (2D windows only; null elsewhere).
    virtual TGraphBackgroundParam *GraphBackground() { return nullptr; }
    virtual TColor GraphBackColor() const = 0;
    // The window's object tables.
    virtual TGraphObjectTables &ObjectTables() = 0;
    // Highest drawing depth, the selection object left out (0 without objects).
    virtual int MaxObjectLevel() const = 0;
    // A graph-background object covers the graph (the objects' fills then see white behind).
    virtual bool BitMapObjectGraphBackGround() const { return false; }
    // Font character set of a font name, from the font catalogue.
    virtual int FontCharset(const QString &name) const { (void)name; return 1; }

    // ---- Window services
    // The whole graph drawn again, then shown.
    virtual void Redraw() {}
    // The graph picture shown again as it is.
    virtual void OnPaint() {}
    // The cursor of the graph image (a cursor code of the program).
    virtual void SetImageCursor(int cursor) { (void)cursor; }
    virtual void SetBusyCursor(bool busy) { (void)busy; }
    // The insertion tools of the tool bar all unchecked.
    virtual void UnCheckTBToolBarInsererItems() {}
    // The document gains its modified mark.
    virtual void SetModified() {}
    // Recent colours: a colour joins the shared palette, then the tool bars show it.
    virtual void AddColor(TColor color) { (void)color; }
    virtual void UpdateAllToolBarColors() {}
    // A message with the "Ne plus afficher ce message" check box (dialog `id`): an empty
    // caption, no icon, one OK button.
    virtual void ShowCheckedMessage(int id, const QString &text)
    {
        dialogs().MessageDlgDSA(id, text, QString(), TMsgDlgType::mtCustom, mbOK);
    }
    // The editor panels of a shape object (its style, its text).
    virtual void ShowShapePopup(TBitMapObject &object) { (void)object; }
    virtual void ShowShapeTextPopup(TBitMapObject &object) { (void)object; }
    // The editor panel of a line or arrow, at a screen point; returns when it closes.
    virtual void ShowArrowPopup(TArrowObject &object, int x, int y)
    {
        (void)object;
        (void)x;
        (void)y;
    }
    // Text labels: the editor panel of a label.
    virtual void ShowTextPopup(TTextObject &object) { (void)object; }
    // Groups: the editor panel of a group, at a screen point; returns when it closes.
    virtual void ShowGroupPopup(TGroupObject &object, int x, int y)
    {
        (void)object;
        (void)x;
        (void)y;
    }
    // Every object of the window deselected, nothing redrawn.
    virtual void UnSelectImageObjectsWithoutDrawing() {}
    // Fill zones: the editor panel of a zone at a screen point; returns when it closes.
    virtual void ShowFillZonePopup(TFillZoneObject &object, int x, int y)
    {
        (void)object;
        (void)x;
        (void)y;
    }

    // ---- The rubber-band selection
    // The graph itself (not an object) is selected.
    virtual bool GraphSelected() const { return false; }
    virtual void SetGraphSelected(bool value) { (void)value; }
    // The rubber band left the window's tables on its own: the window re-anchors its objects.
    virtual void SelectObjectRemoved() {}
};

} // namespace jorvane
