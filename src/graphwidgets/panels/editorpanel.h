#pragma once
// The base of the floating editor panels of the drawing objects (shape, shape text, fill
// zone, text object, group, line and arrow). A panel opens on the graph window that holds its
// object and edits it live or, in apply mode ("DRAGGINGMODE" 1), through a private copy whose
// geometry is shown as an inverted outline until "Appliquer". This class holds what the six
// share: the frame with its title bar that drags the panel, the apply mode and its item, the
// redraw of the owner, the close-up, the child-panel protocol, the rules and key filters of
// the numeric edits (position, size, scale, angle, translucency), the position labels, the
// attribute submenus that reuse the owner's colour, width and order lists, the panel's own
// pen-style, dash-cap, drawing-mode and fill-pattern lists, and the fill dialog.
//
// A derived panel builds its own controls, keeps its object and its copy, and overrides the
// hooks that touch them (CommitCopy, DrawCopyOutline, the click handlers of the lists).
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "common/canvas/colors.h"
#include "common/canvas/drawingtypes.h"
#include "controls/popups/popupwindow.h"
#include "graphwidgets/panels/panelowner.h"
#include "language/engine/commondecl.h"

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPixmap;
class QPlainTextEdit;
class QToolBar;
class QToolButton;

namespace jorvane {

class TGradientShape;
class TUpDown;
struct TFillChoice;

// ---------------------------------------------------------------- rules of the numeric edits
// Pure rules, shared by every panel and tested on their own.
namespace panelrules {

// Key filter of an integer edit (position, size, translucency): digits, Enter (13) and
// Backspace (8) pass; "-" only at the start (selection start 0) when signs are allowed;
// every other key (and "+") is dropped.
bool IntegerKeyAccepted(QChar key, int selectionStart, bool signsAllowed);
// The value of an integer edit: "", "-" and "+" count as 0; false when the text is no integer
// (a pasted text, a second sign, too many digits).
bool ReadIntegerText(const QString &text, int &value);
// The French message shown when an integer edit holds no integer.
QString IntegerErrorMessage(const QString &text);

// A translucency percent kept within 1..99.
int ClampTranslucency(int percent);

// The signed size of an extent: (b - a) + sign(b - a).
int SignedExtent(int a, int b);
// How a size edit changes a frame of magnitude m and extent sign sigma to the signed value v
// (v not 0): Grow (the magnitude changes by delta, the orientation stays), Mirror (|v| = m,
// the other sign: mirrored, nothing else), Cross (the edge crosses: delta = v - m + 2 for a
// negative v, v + m - 2 for a positive v).
struct TSizeStep {
    enum Kind { Grow, Mirror, Cross } kind = Grow;
    int delta = 0;
};
TSizeStep SizeEditStep(int v, int m, int sigma);
// The delta on the other axis with "Proportions" (tau: extent sign of the other axis, rho: the
// ratio other / this axis).
double ProportionalOtherDelta(const TSizeStep &step, int v, int tau, double rho);

// The ratio of a size to its source size: 1 (the current size counts as 100 %) when the source
// is 0 or below, as a damaged file may give.
double ScaleRatio(int size, int sourceSize);
// A value cut to one decimal: trunc((v + 1e-13) * 10) / 10.
double CutToOneDecimal(double v);
// Whether v has more than one decimal (|v - trunc(10 v) / 10| * 10 >= 0.05).
bool HasMoreThanOneDecimal(double v);
// The text of a value with its unit: the shared display of v, a blank and the unit ("12.3 %",
// "45.5 °"), the decimal separator of the display.
QString UnitText(double v, const QString &unit);
// The position of the unit suffix " %" or " °" in text, counted from 1 (0: none).
int SuffixPosition(const QString &text, const QString &unit);

// Reading of a scale edit (percent). old: the percent shown before. Result: value to use,
// rewrite when the edit must show value again (refused, clamped or cut text).
struct TScaleRead {
    double value = 0;
    bool rewrite = false;
};
TScaleRead ReadScaleText(const QString &text, double old);
// One step of the scale up-down from f percent (up or down); f itself when the step down would
// reach 0 or below.
double ScaleStep(double f, bool up);

// Reading of an angle edit (degrees). old: the degrees shown before. changed: the object
// turns (a decimal separator typed alone does not turn it, unless the value went down).
struct TAngleRead {
    double value = 0;
    bool rewrite = false;
    bool changed = false;
};
TAngleRead ReadAngleText(const QString &text, double old);
// Degrees shown for an angle in radians: trunc((rad * 180 / pi + 1e-13) * 10) / 10.
double AngleDegrees(double radians);

// Key filter of a suffixed edit (scale, angle) for a typed character: digits, "." and ",",
// Backspace and Enter; "-" and "+" at the start when signs are allowed; nothing at or after
// the suffix (suffixPos from 1; 0: no suffix, nothing accepted).
bool SuffixKeyAccepted(QChar key, int selectionStart, int suffixPos, bool signsAllowed);
// The same for a key press that is no character (Qt key code): Left, Right, Enter, Shift and
// Ctrl pass; others are dropped at or after the suffix; Delete also when it would reach the
// suffix.
bool SuffixKeyDownAccepted(int key, int selectionStart, int selectionLength, int suffixPos);

// A position label: axis ("x" or "y"), "=" and the value ("%.3g"; without an exponent
// "%.7f"; "+" for 0 and above) cut to width characters, except that a text with an exponent
// is shown whole. separator: the decimal separator to show (null: the program's).
QString WorldLabel(const QString &axis, double value, int width, QChar separator = QChar());

// The font of the position labels: the panel's font in 8 points, in the serif face of the
// shape and zone panels when serif.
QFont ReadoutFont(const QFont &panelFont, bool serif);
// The two columns of position labels of a panel (x and i, then y and j), designed 51 pixels
// wide at `first` and `second`, laid out for font: each as wide as the widest text it may show
// (a world coordinate as WorldLabel writes it with its exponent, a pixel of any size), the
// second moved right to stand apart from the first. Shift: how far the second column (its
// picture, edit and labels) moves; Grow: how far its right edge moves, the box and the panel
// that hold it growing as much. Both are 0 when the designed width is enough.
struct TReadoutColumns {
    int Width = 0, Shift = 0, Grow = 0;
};
TReadoutColumns ReadoutColumns(const QFont &font, int first, int second);

// The translucency group shows while anti-aliased drawing is on, for a translucent object that
// is filled or is a picture with its source.
bool TranslucencyGroupShown(bool translucide, bool filled, bool pictureWithSource);
// An angle (radians) that is a multiple of pi / 2 (within 1e-10 of a quarter turn count).
bool IsRightAngleMultiple(double teta);

// Pixel column and row of a world point in a bitmap of w x h over the world window.
int WorldToPixelX(double x, double xMin, double xMax, int w);
int WorldToPixelY(double y, double yMin, double yMax, int h);

} // namespace panelrules

// ---------------------------------------------------------------- the fill of a preview
// What the "Autres..." picture of the pattern list shows: the object's special fill.
struct TPanelFillPreview {
    TBkgStyle BkgStyle = bksClear;
    TMyBrushStyle BrushStyle = mbsClear;
    TColor BrushColor = clWhite;      // back colour of a pattern
    TColor BrushStyleColor = clBlack; // fore colour of a pattern
    QImage BrushBitMap;               // bksBitMap
    QImage TextureBitMap;             // bksTexture
    TGradientStyle GradStyle = gsVerticalTop;
    TGradientColorType GradColorType = gctBiColor;
    TColor GradStartColor = clWhite, GradEndColor = clBlack, GradSup1Color = clWhite,
           GradSup2Color = clBlack;
};

// ---------------------------------------------------------------- the base class

class TEditorPanel : public TPopupWindow, public IPanelListClient {
    Q_OBJECT
public:
    // Created hidden on owner (the graph window of the object). Reads the apply mode.
    explicit TEditorPanel(IPanelOwner *owner);
    ~TEditorPanel() override;

    // Apply mode: the global dragging mode is 1 (forced while anti-aliasing is on).
    static bool FUseFocus();

    // Prepares the panel (PrepareForObject), arms the edits, then runs the loop; returns once
    // the panel has closed and been freed.
    void Popup(QPoint p) override;

    // ---- Owner
    IPanelOwner *Owner() const { return FOwner; }

    // ---- Apply mode
    bool FApplyMode = false;
    bool ApplyMode() const { return FApplyMode; }
    // The enabled state of "Appliquer" kept across a child panel (its setter sets the item).
    bool BItemAppliquerEnabled() const { return FBItemAppliquerEnabled; }
    void SetBItemAppliquerEnabled(bool value);
    QToolBar *TBToolBarAppliquer = nullptr;
    QAction *TBItemAppliquer = nullptr;
    bool ApplyItemEnabled() const;

    // ---- Child panels
    TEditorPanel *PopupParent() const { return FPopupParent; }
    bool IsAChild() const { return FIsAChild; }
    // Runs child as a child panel of this one: at this panel's top-left corner plus 10 on both
    // axes, with this panel's "Appliquer" state; afterwards this panel takes the state back.
    // The caller hands over its copy before.
    void OpenChildPanel(TEditorPanel *child);
    // Writes this panel's "Appliquer" state into the parent panel (when there is one).
    void SyncParentApplyItem();

    // ---- Redraw and apply
    // Commits the copy (apply mode), redraws the owner from the cache, refreshes what follows
    // the object, draws the copy's outline anew and disables "Appliquer".
    void FGraphiquesParentUpdate();
    // A geometric change shown: live mode, FGraphiquesParentUpdate; apply mode, the outline.
    void FCopyObjectUpdate();
    // Apply mode: a geometric change is pending ("Appliquer" enabled, parent told).
    void GeometryChanged();
    virtual void TBItemAppliquerClick();
    // The end of the loop: applies what is pending, hides and frees the panel.
    virtual void CloseUp(TPopupWindow *sender, bool b);

    // ---- Frame and title bar
    QWidget *BackPanel = nullptr;
    TGradientShape *MovingShape = nullptr;
    QLabel *MovingImage = nullptr;
    QFrame *MovingBevel = nullptr;
    bool FMoving = false;
    QPoint FMouseOrigin;
    void MovingShapeMouseDown(QObject *sender, Qt::MouseButton button, QPoint pos);
    void MovingShapeMouseMove(QObject *sender, QPoint pos);
    void MovingShapeMouseUp();
    void BackPanelMouseDown(QPoint pos);

    // ---- Shared lists
    // The submenu whose list was prepared last; the clicks of the shared lists act on the
    // attribute its name tells.
    QMenu *FCurrentSubmenu = nullptr;
    QString CurrentSubmenuName() const;
    // The owner's colour list prepared for item with colour: clicks come to this panel, the
    // swatch of colour checked (else "Autres couleurs..." checked and a swatch of colour added
    // to the owner's pictures), item shows the swatch. FCurrentSubmenu := item.
    void TBToolBarColorsBeforePopup(QMenu *item, TColor color);
    // The owner's width list: the item of width checked. FCurrentSubmenu := item.
    void TBToolBarEpaisseursBeforePopup(QMenu *item, int width);
    // The panel's own lists, marked for the value. FCurrentSubmenu := item.
    void TBToolBarPenStyleBeforePopup(QMenu *item, int style);
    void TBToolBarDashCapBeforePopup(QMenu *item, int cap);
    void TBToolBarCopyModeBeforePopup(QMenu *item, int mode);
    // The pattern list: the pictures rebuilt from fill, the item of style checked when the
    // fill is none or a colour, "Autres..." when it is special; item shows the checked picture.
    void TBToolBarBrushStyleBeforePopup(QMenu *item, const TPanelFillPreview &fill);

    // Click handlers of the lists (override the ones the panel uses).
    virtual void TToolBarSubColorItemClick(QAction *sender) { (void)sender; }
    virtual void TBItemAutresCouleursClick() {}
    virtual void TToolBarSubEpaisseursItemClick(QAction *sender) { (void)sender; }
    virtual void TToolBarSubPenStyleItemClick(QAction *sender) { (void)sender; }
    virtual void TToolBarSubDashCapItemClick(QAction *sender) { (void)sender; }
    virtual void TToolBarSubCopyModeItemClick(QAction *sender) { (void)sender; }
    virtual void TToolBarSubBrushStyleItemClick(QAction *sender) { (void)sender; }
    virtual void TBItemDegradesTexturesClick() {}

    // The colour of a swatch item of the owner's list (pixel 6, 6; 0 without a picture).
    static TColor ItemColor(const QAction *item);
    // The pen style, dash cap, copy mode or pattern an item of a list stands for (its picture
    // index or tag; -1 without one).
    static int ItemValue(const QAction *item);

    // ---- Panel's own lists and pictures
    QMenu *TBSubmenuItemBrushStyle = nullptr; // the pattern list ("TBSubmenuItemBrushStyle")
    QToolBar *TBToolBarBrushStyle = nullptr;  // hidden tool bar that holds it
    QList<QImage> TBImageListBrushStyle;      // 16 patterns, then the "Autres..." picture
    QList<QImage> TBImageListColThickFunc;    // the border picture (12 x 12)
    // Rebuilds the pattern pictures: the 16 basic patterns and the object's special fill.
    void MakeImageListBrushStyle(const TPanelFillPreview &fill);
    // The border picture: a line of width in color.
    void MakeColThickFunc(int width, TColor color);
    // A width picture: the caption "w pt(s)" when withText, then the line of width in color.
    void MakeEpaisseursBmp(QImage &bitmap, int width, TColor color, bool withText);
    static QImage GradientPreview(const TPanelFillPreview &fill, QSize size);
    // The scalable font families of the system, each once, in the system's order.
    static QStringList ScalableFontFamilies();

    // ---- Fill dialog
    // Runs the fill chooser on choice (textures of the program, recent pictures, every page
    // offered unless the caller turned them off); true when confirmed. The texture table is
    // taken back when the user changed it. False without a chooser.
    bool RunFillDialog(TFillChoice &choice);
    // The colour dialog of the owner on color; true when confirmed.
    bool RunColorDialog(TColor &color);

protected:
    // ---- Hooks of the derived panels
    // Fills the panel from the object (the derived panel's steps); base: nothing.
    virtual void PrepareForObject() {}
    // Refills every numeric edit except sender.
    virtual void UpDateAllEdit(QObject *sender) { (void)sender; }
    virtual void WriteLabels() {}
    // Apply mode: the copy's geometry goes into the object.
    virtual void CommitCopy() {}
    // Apply mode: the copy's outline drawn on the owner's screen image (inverted: a second
    // drawing erases it); ForgetCopyOutline: the outline is no longer on the screen.
    virtual void DrawCopyOutline() {}
    virtual void ForgetCopyOutline() {}
    // Apply mode: the outline drawn last removed from the screen (drawn once more).
    virtual void EraseCopyOutline() {}
    // After a redraw of the owner in apply mode: the outline is drawn anew where the copy
    // stands (base: ForgetCopyOutline, DrawCopyOutline, screen repainted).
    virtual void RedrawCopyOutline();
    // Whether an outline of the copy is on the screen now.
    virtual bool CopyOutlineShown() const { return false; }
    // Apply mode, closing with "Appliquer" enabled in a panel that is not a child: the object
    // must be redrawn by the opener (its PopupChanged).
    virtual void SetObjectPopupChanged() {}
    // After each redraw of the owner (the translucency group and the like).
    virtual void AfterOwnerRedraw() {}
    // Enter in a numeric edit in apply mode, after its change handler ran.
    virtual void EditEnter(QLineEdit *edit);

    // The owner redrawn from the cache (fill zones filled anew when FRefillOnRedraw).
    void RedrawOwner();
    bool FRefillOnRedraw = false;

    // ---- Building
    // Panel size and the frame: back panel, title bar (14 high) with the cross picture, bevel.
    void BuildFrame(int width, int height);
    // "Appliquer" (apply mode only): item with hint, disabled; placed by PlaceApplyToolBar.
    void MakeApplyToolBar(const QString &hint);
    void PlaceApplyToolBar(int top);
    int ApplyToolBarHeight() const;
    // An edit of the panel (no frame of its own sizing) at left, top, w x h on BackPanel.
    QLineEdit *MakeEdit(const QString &name, int left, int top, int w, int h);
    // An up-down attached to the right of edit (min..max) or detached (its clicks only).
    TUpDown *MakeUpDown(QLineEdit *edit, int min, int max, bool attached);
    // The memo of a text ("EditTextObjectValue") at 2, 17, width x 77 on BackPanel: lines not
    // wrapped, both scroll bars shown, its keys seen by this panel's eventFilter; onChange runs
    // at each change.
    QPlainTextEdit *MakeTextMemo(int width, std::function<void()> onChange);
    // The grip of BackPanel's bottom-right corner that enlarges the panel ("ImageResizing"),
    // showing picture; its mouse events go to this panel's eventFilter.
    QLabel *MakeResizeGrip(const QPixmap &picture);
    // A grey label of the position labels.
    QLabel *MakeLabel(const QString &name, int left, int top, int w, int h, const QString &text);
    // The key filters of the numeric edits. Integer edits: IntegerKeyAccepted (signs off for
    // the translucency); Enter in apply mode: onChange then EditEnter. Suffixed edits:
    // SuffixKeyAccepted / SuffixKeyDownAccepted, Up and Down step through onStep.
    void InstallIntegerEdit(QLineEdit *edit, bool signsAllowed, std::function<void()> onChange);
    void InstallSuffixEdit(QLineEdit *edit, const QString &unit, bool signsAllowed,
                           std::function<void()> onChange, std::function<void(bool up)> onStep);
    // Reads an integer edit; shows the French error and returns false when it holds none.
    bool ReadIntegerEdit(QLineEdit *edit, int &value);
    // Writes a unit text into a suffixed edit with the caret before the suffix.
    void ShowUnitText(QLineEdit *edit, double v, const QString &unit);
    // Reads an angle edit (degrees) into FAngle (radians), the text shown again when it was
    // refused, clamped or cut; true when the object turns.
    bool ReadAngleEdit(QLineEdit *edit);
    // A move edit of one axis (x: FLastDX, else FLastDY) now holding v: unless v is the value
    // last shown, move shifts the copy by the difference in pixels, then the change is shown.
    void MoveEditChanged(bool x, int v, const std::function<void(int)> &move);
    // Writes the text of an edit without running its change handler.
    void WriteEditSilently(QLineEdit *edit, const QString &text);

    // Submenus that show an owner list in place: the colour grid, the width list, the order
    // submenu; onPopup runs before they show.
    QMenu *LinkColorSubmenu(QMenu *parent, const QString &name, const QString &caption,
                            const QString &hint, std::function<void(QMenu *)> onPopup);
    QMenu *LinkWidthSubmenu(QMenu *parent, const QString &name, const QString &caption,
                            const QString &hint, std::function<void(QMenu *)> onPopup);
    QMenu *LinkOrderSubmenu(QMenu *parent);
    // Before the drawing submenu shows: the owner's order commands enabled for the objects at
    // hand, "Ordre" enabled when one of them is.
    void UpdateOrderSubmenu(QMenu *order);
    // The fill is a gradient, a picture, a texture or a pattern beyond the first 16.
    static bool SpecialFill(const TPanelFillPreview &fill);
    // The pattern list (built once on a hidden tool bar) and a submenu showing it.
    void MakeBrushStyleList();
    QMenu *LinkBrushStyleSubmenu(QMenu *parent, const QString &name, const QString &caption,
                                 const QString &hint, std::function<void(QMenu *)> onPopup);
    // The panel's own lists: pen styles (count of the owner's pictures, or the given styles),
    // dash caps, drawing modes (every shown mode, or "opaque" and "transparent" only).
    QMenu *MakePenStyleSubmenu(QMenu *parent, const QString &name, const QString &caption,
                               const QList<int> &styles = {});
    QMenu *MakeDashCapSubmenu(QMenu *parent, const QString &name, const QString &caption);
    QMenu *MakeCopyModeSubmenu(QMenu *parent, const QString &name, const QString &caption);
    void ShowCopyModeItems(QMenu *submenu, bool picture);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // ---- IPanelListClient
    void PanelColorItemClick(QAction *item) override { TToolBarSubColorItemClick(item); }
    void PanelOtherColorsClick() override { TBItemAutresCouleursClick(); }
    void PanelWidthItemClick(QAction *item) override { TToolBarSubEpaisseursItemClick(item); }
    void PanelLineStyleItemClick(QAction *item) override { TToolBarSubPenStyleItemClick(item); }
    void PanelDashCapItemClick(QAction *item) override { TToolBarSubDashCapItemClick(item); }
    // This panel takes the clicks of the owner's lists.
    void TakeListClicks();

    IPanelOwner *FOwner = nullptr;
    QPointer<TEditorPanel> FPopupParent;
    bool FIsAChild = false;
    bool FBItemAppliquerEnabled = false;
    // Edit guards: FEditsReady false while PrepareForObject fills the edits; FEditsArmed false
    // before Popup and while an edit handler runs; FTransparenceReady false while the
    // translucency group is updated.
    bool FEditsReady = false;
    bool FEditsArmed = false;
    bool FTransparenceReady = true;
    // Values last shown.
    int FLastDX = 0, FLastDY = 0, FLastTransparence = 0;
    bool FProportional = true;
    double FRatioWH = 1, FRatioHW = 1;
    // The ratios of a frame of w x h pixels that "Proportions" keeps (a side of 0 leaves the
    // ratio that would divide by it).
    void KeepFrameRatios(int w, int h);
    double FScaleX = 1, FScaleY = 1;
    double FAngle = 0;
    // The fill chooser made on first use lives as long as the panel.
    bool FFillDialogUsed = false;

private:
    struct TEditFilter {
        QLineEdit *Edit = nullptr;
        bool Suffixed = false, Signs = true;
        QString Unit;
        std::function<void()> OnChange;
        std::function<void(bool)> OnStep;
    };
    QList<TEditFilter> editFilters_;
    // CloseUp ran: the owner's lists were handed back then, and the panel, freed later (maybe
    // while the owner itself goes), touches the owner no more.
    bool closedUp_ = false;
    const TEditFilter *filterOf(QObject *watched) const;
    // True when the key is consumed.
    bool EditKeyEvent(const TEditFilter &filter, QKeyEvent *event);

protected:
    // Runs an edit's change handler under the guards (FEditsArmed and FEditsReady true;
    // FEditsArmed false while it runs).
    void RunEditChange(const std::function<void()> &onChange);
};

} // namespace jorvane
