#pragma once
// The 3D graph window: the function entry and its status, the picture of the scene rendered
// off screen with the drawing objects laid over it, the parameters (TGraph3DState), the
// functions with their surfaces (TGraph3DFunctions) and the scene with its frame of axes.
// Two instances at most: the main window ("FGraphiques3D") and its clone ("FGraphiques3D_1").
// The redraws (full, quick) and the paint are in redraw3d.cpp, the surface settings applied
// by the full redraw in surfacesettings3d.cpp.
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/typingaids.h"
#include "controls/entries/entrykeys.h"
#include "drawing/objects/drawinghost.h"
#include "graphwidgets/objects/windowobjects.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "graphwidgets/entries/entrymenu.h"
#include "graphwidgets/panels/panelowner.h"
#include "graph3d/overlay/overlay3d.h"
#include "graphwidgets/menus/entryfontbar.h"
#include "graphwidgets/menus/operatormenus.h"
#include "graphwidgets/documents/printpreview.h"
#include "graphwidgets/objects/unmarkedpicture.h"
#include "graphwidgets/window/graphimage.h"
#include "drawing/objects/texturetable.h"
#include "graph3d/documents/documentshare3d.h"
#include "graph3d/scene/repere3d.h"
#include "graph3d/scene/scene3d.h"
#include "graph3d/scene/sceneview.h"
#include "graph3d/window/mouse3dhooks.h"
#include "graph3d/state/graph3dstate.h"
#include "graph3d/surfaces/graph3dfunctions.h"
#include "graph3d/video/videosequence.h"
#include "graph3d/menus/surfacedialogs3d.h"
#include "language/entry/graphcommandtarget.h"
#include "language/hosts/graphhost.h"

class QAction;
class QComboBox;
class QLineEdit;
class QIODevice;
class QTimer;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;

namespace jorvane {

class TEntryRichEdit;
class TEntryStatusBar;
class TSceneSurface;
class TGLExtHeightField;
class CFcomposite;
class TSelectObject;
struct TOperatorExample;
struct TLightSourceValues;
struct TViewPointValues;

// What asked for a full redraw, where it matters: the three erase commands.
enum class TRedraw3DSender : std::uint8_t { None, CmdRaz, CmdRazMenu, EffacerEntreesToutes };

// The options of the text export of value tables.
struct TTableTextOptions3D {
    bool B1 = true, B2 = false, B3 = false, B4 = false, B5 = false, B6 = true;
    int32_t I1 = 15, I2 = 21;
    bool C1 = false, C2 = true, C3 = true, C4 = true, C5 = false, C6 = false, C7 = true, C8 = true,
         C9 = true;
    QString Text;
    bool operator==(const TTableTextOptions3D &) const = default;
};

// A new window grows by 1024/800 on a screen wider than 800 pixels, but never past the
// screen's available size: the size it gets.
QSize GrownFormSize(QSize form, int screenWidth, QSize available);

// The reference range [min, max] scaled about its centre by ratio (new size / old size), so
// that the scale in units per pixel stays; then the shown range at that zoom factor.
struct TRange3D {
    double Min = 0, Max = 0;
};
TRange3D RescaleReferenceRange(TRange3D &reference, double ratio, double zoomFactor);

// "Document - Graphique 3D (400×300 pixels²) [réel]".
QString MakeGraph3DCaption(const QString &documentPrefix, bool clone, QSize picture, bool real);

class TFGraphiques3D : public QMainWindow,
                       public IGraphWindow,
                       public IDrawingHost,
                       public IPanelOwner,
                       public IGraph3DStateWindow,
                       public IMultiConstantOwner,
                       public IPrintPreviewOwner,
                       public IGraphCommandTarget,
                       public TEntryFontBar {
    Q_OBJECT
public:
    // The main window, or the clone when `clone`.
    explicit TFGraphiques3D(bool clone = false, QWidget *parent = nullptr);
    ~TFGraphiques3D() override;
    bool IsClone() const { return clone_; }

    // ---- Parameters, functions, scene
    TGraph3DState Params;
    // TabFComposite, TabDisplayOrder and TabTextIndice; SuperpositionMode is AddFunctions.
    TGraphFunctionList Functions;
    // TabHeightField, RedrawFromCache and the sampling handlers.
    TGraph3DFunctions Surfaces;
    TScene3D Scene;
    TRepere3D Repere;
    TWindowObjects Objects;
    int NbFComposite() const { return Functions.FunctionCount(); }

    // ---- Pictures
    QImage GraphBitmapImage; // GraphBitmap
    QImage PrintBitmap;
    bool PrintMode = false;
    // The printer's page width in pixels, for a print (0: none known).
    int PrinterPageWidth = 0;

    // ---- Redraw state
    int RedrawDepth = 0;
    bool NumberModeAtRedraw = false;
    bool ForceDataRefresh = false;
    bool CameraZoomed = false;
    bool ViewZoomed = false;
    int PictureWidth = 0, PictureHeight = 0;
    double ScaleX = 1, ScaleY = 1, InvScaleX = 1, InvScaleY = 1;
    int64_t OriginPixelX = 0, OriginPixelY = 0;
    bool SkipVideoFrame = false;
    // The last render drew the scene (false: nothing rendered, or no OpenGL).
    bool SceneRendered = false;
    // Renders made and full redraws started (tests count them).
    int RenderCount = 0;
    int64_t RedrawsStarted = 0;
    // MouseTool of the picture: 3 to 6 are the tools that move or turn a function.
    int MouseToolMode = 0;

    // ---- Controls
    TGraphImage *ImageGraphique = nullptr;
    TEntryRichEdit *RichEditFonction = nullptr;
    QLabel *LabelEntrezVotreFonction = nullptr;
    QPushButton *ButtonOk = nullptr;
    std::array<TEntryStatusBar *, 3> StatusBarRichEditFonction{};
    QAction *cmdGraph = nullptr, *TBItemTracerGraph = nullptr;
    QAction *cmdRaz = nullptr, *cmdRazMenu = nullptr, *TBItemEffacerEntreesToutes = nullptr;
    QAction *OcmdModeSuperpo = nullptr, *OcmdModeSuperpoMenu = nullptr;
    QAction *TBItemMoveXObjectToolBar = nullptr, *TBItemMoveYObjectToolBar = nullptr,
            *TBItemMoveZObjectToolBar = nullptr, *TBItemRotateFuncObjectToolBar = nullptr;
    // The menu twin of the rotate tool ("dessiner/insérer"), shown with it.
    QAction *TBItemRotateFuncObject = nullptr;
    QAction *TBSubmenuItemSaveTab = nullptr, *TBSubMenuItemSaveTabToolBar = nullptr,
            *TBItemViewTab = nullptr, *TBItemViewTabToolBar = nullptr;
    QAction *TBItemShowRepere = nullptr, *TBItemNotShowRepere = nullptr;
    // "repère" (TBItemShowRepere) shows the frame, "pas de repère" hides it; redrawn from the
    // cached surfaces when it changed.
    void TBItemShowRepereClick(QAction *sender);
    // "&Afficher/ne pas afficher le repère" of "&Graphique": the two frame items.
    QMenu *TBSubmenuItemGraphShowRepere = nullptr;
    // The two erase items of the entries: "E&ntrées" of "&Edition", dropped by effacerentrees.
    QMenu *TBSubmenuItemEffacerEntrees = nullptr;
    // "Plei&n écran" or, while maximised, "Taille &normale" (picture 15 or 16).
    QAction *TBItemPleinEcran = nullptr;
    int PleinEcranImage = 15;
    void TBItemPleinEcranClick();
    QAction *TBItemAfficheIcones = nullptr; // "Icônes des &menus"

    // ---- Window state set at creation (the clone copies the table options of the main one)
    // ---- Video recording (video3d.cpp). The sequence holds the window's recording state;
    // the Avi names are its fields, as the rest of the window reads them.
    TVideoSequence Video;
    int &AviFramesPerSecond = Video.VideoFramesPerSecond;
    int &AviFrameCount = Video.VideoFrameCount;
    int &AviQuality = Video.VideoQuality;
    bool &AviRecording = Video.VideoRecording;
    bool &AddVideoFrameRequested = Video.AddVideoFrameRequest;
    TAviCompressOptions &AviCompressOptions = Video.VideoCompressOptions;
    bool AviManualFrames() const { return Video.VideoMode == 1; }
    bool CanAddVideoFrame() const { return Video.CanAddVideoFrame(); }
    void SetCanAddVideoFrame(bool value) { Video.SetCanAddVideoFrame(value); }
    QMenu *TBSubmenuItemVideo = nullptr; // "Vidéo"
    QAction *TBItemStartVideoRec = nullptr, *TBItemEndVideoRecAndPreview = nullptr, *TBItemEndVideoRec = nullptr,
            *TBItemVideoPreview = nullptr, *TBItemAddVideoFrame = nullptr, *TBItemAddVideoFrameStatusBar = nullptr;
    void TBItemStartVideoRecClick();
    void TBItemEndVideoRecClick();
    void TBItemEndVideoRecAndPreviewClick();
    void TBItemVideoPreviewClick();
    void TBItemAddVideoFrameClick();
    void TBSubmenuItemVideoPopup();
    // The items of "Vidéo" set as the sequence stands, so that their keys act exactly when the
    // items would: at every start, end and frame, not only when the menu opens.
    void ApplyVideoItemStates();
    void ShowAviOptionsDialog();
    // Plays a file in "Visualisation vidéo"; false when the player failed.
    bool VideoPreview(const QString &fileName);
    // A video opened through a 2D window: the sequence being recorded ends, then the file plays.
    bool PlayOpenedVideo(const QString &fileName);
    // After a redraw that drew GraphBitmap: its frame for the sequence, then, outside the
    // redraw, the message of a frame that could not be written.
    void VideoFrameRendered(bool quickRedraw);
    float ZoomScale = 0; // the zoom factor is the parameters' ZoomFactor
    // The page layout of the printouts (print3d.cpp), under the names the window reads.
    TPrintLayout PrintLayout;
    double &PrintWidthCm = PrintLayout.PrintWidthCm, &PrintHeightCm = PrintLayout.PrintHeightCm,
           &PrintLeftCm = PrintLayout.PrintPosXCm, &PrintTopCm = PrintLayout.PrintPosYCm;
    int &PrintPictureLeft = PrintLayout.PrintBmpLeft, &PrintPictureTop = PrintLayout.PrintBmpTop;
    double &PrintScaleX = PrintLayout.PrintWidthRatio, &PrintScaleY = PrintLayout.PrintHeightRatio;
    TTableTextOptions3D TableTextOptions;
    bool Closing = false, FirstShow = true, GraphSelected = false;
    bool EntryHintsEnabled = true;
    bool CanAnalyseEntry = true;
    bool Resizing = false;
    Qt::WindowStates WindowStateBeforeMinimize = Qt::WindowNoState;
    int CreatedWidth = 0, CreatedHeight = 0;

    // ---- Entry
    // Enter (13) analyses the editor's text while the editor is ready.
    void RichEditFonction_OnKeyPress(int key);
    // A key down in the entry: the typing look back on an editing key, Up and Down recall;
    // true when the key is consumed.
    bool RichEditFonction_KeyDown(int key);
    void RichEditFonctionKeyUp(int key);
    void cmdExe_Click();
    void cmdRichEditFonctionRaz_Click();
    void ButtonOk_Click();
    int AnalysisState = 4; // EntryStatus
    // The function the entry being analysed drew (-1: none), and what its redraw made of it: a
    // surface refused for its number of points, or with no point defined, was not drawn.
    int EntryFunction = -1;
    void ReportEntrySurface();
    QString StatusText() const override;
    // A surface's sampling was stopped (the Stop button) before its last node: the picture
    // shows it in part until a redraw samples it again.
    bool PictureIncomplete() const;
    // The state the entry status shows: AnalysisState, unless it says the function is drawn
    // while the picture is incomplete.
    int ShownAnalysisState = 4;
    QString EntryNumberPanel() const;
    QString CaretPanel() const;
    TEntryRecallKeys RecallKeys;
    // The operator description under the mouse, while no key is down and no analysis runs.
    class TOpPopupDownComboList *CompletionList = nullptr;
    class TOperatorKeyboardInfoWindow *ArgumentHintWindow = nullptr;
    class TOperatorInfoWindow *OperatorHintWindow = nullptr;
    TTypingAids TypingAids;
    void RichEditFonctionMouseMove(QPoint at, QPoint global);

    // ---- Entries (entries3d.cpp)
    QStringList *EntryTexts() const;
    int *CurrentEntry() const;
    void UpdateEntrees(bool caretToStart);
    void hautClick();
    void basClick();
    // The menu's twins of haut and bas: each recalls while its button can.
    void TBItemUpClick();
    void TBItemDownClick();
    void TBItemEffacerEntreeCoursClick();
    void TBItemEffacerEntreesToutesClick();
    // Erases an entry with the functions it drew; the current entry keeps its text.
    void EraseEntry(int entryIndex);
    // One delete item per function, "n°" + number + " [ " + its text fitted to 200 pixels
    // ("Supprimer F" + number ... in the graph's context menu), the whole text as hint when cut.
    void MakeTToolBarSupprFunctions(QMenu *container, bool contextMenu = false);
    // Deletes the function of the item's tag with the entry that drew it.
    void TBItemSupprFunctionClick(QAction *sender);
    // The function submenu that popped up last: its tag is the function number (1-based).
    QPointer<QAction> CurrentFunctionItem;
    // True when the function of that index is a data surface whose first point carries more than
    // three values, so that it has error values to draw.
    bool GetFCompositeCanDraw3DErr(int index) const;
    // Turns on or off the show mode the item names ("subitemsurface", "subitemwireframe",
    // "subitempoints", "subitemerrors") for the current function, ticked meaning on before the
    // click. A function is never left with nothing shown while another mode can still be drawn.
    void TBSubmenuItemFunctionPenModeClick(QAction *item);
    // Makes the picture again from the surfaces' cached nodes, with no evaluation.
    void RedrawFromCacheNow();
    // Takes away the functions drawn from the entry, renumbering after each.
    void TabTextIndiceDeleteTextIndex(int entryIndex);
    bool FunctionListChanged = false;
    QPushButton *haut = nullptr, *bas = nullptr, *effacerentrees = nullptr, *cmdRichEditFonctionRaz = nullptr;
    QAction *TBItemEffacerEntreeCours = nullptr, *TBItemCmdExe = nullptr, *TBItemCmdRaz = nullptr;
    // "Entrée &précédente" and "Entrée &suivante" of "&Edition": the entry buttons haut and bas.
    QAction *TBItemUp = nullptr, *TBItemDown = nullptr;
    QPushButton *SpeedButtonOpenRichEditView = nullptr;
    QAction *TBItemOpenRichEditView = nullptr;
    // "&Imprimer les entrées..." while the window has entries.
    QAction *TBItemPrintEntries = nullptr;
    // "&Imprimer les entrées actuelles..." in the drop-down of the tool bar's "imprimer": enabled
    // and disabled with TBItemPrintEntries.
    QAction *TBItemPrintEntriesToolBar = nullptr;
    void PrintEntriesClick();

    // ---- Context menu of the entry (entries3d.cpp): rebuilt for the name under each click.
    void RichEditFonctionMouseDown(QPoint at, bool popUp = true);
    QMenu *TBSubmenuItemRichEditFonction = nullptr;
    QAction *TBItemDescriptionDUnOperateurRichEditFonction = nullptr,
            *TBItemExempleNumeriqueRichEditFonction = nullptr, *TBItemExempleGraphiqueRichEditFonction = nullptr,
            *TBItemEffacer = nullptr, *TBItemDecrire = nullptr, *TBItemTabSave = nullptr,
            *TBItemVisuTable = nullptr, *TBItemModifyCons = nullptr;
    // The memorise command of the pop-up, shown while the window offers a definition.
    QAction *TBItemMemoriserPopup = nullptr;
    // "insérer un opérateur" of the pop-up: the stored operators and the variables and
    // operators, the same submenus as the operators menu's.
    QMenu *TBSubmenuItemInsererOp = nullptr;
    QString EntryClickTableName, EntryClickConstantName, EntryClickOperatorName;
    // "voir une illustration numérique" (false) or "... graphique" (true) of the operator of the
    // description item: a graphic one goes to the clone when its standard operators' panel is
    // on, else to the main window.
    void TBItemExempleClick(bool graphic);
    // The example shown and entered: its label, caption, domain and text.
    // An illustration drawn in the window: the caption names the phrase of the pad it comes
    // from; the window's own example commands set the example's domain too, a pad's do not.
    void ShowIllustration(const TOperatorExample &example, const QString &name,
                          const QString &phrase = QString(), bool withDomain = true);
    // The operator pads this window shows (TOperatorMode): the standard panel and the palettes.
    std::array<bool, 6> PadModes{};
    bool PadModeStandard() const { return PadModes[0]; }
    // The mode command with this window's item of that mode (operators3d.cpp).
    void cmdModeStandard_Click(int mode);
    QAction *TBItemSuivant = nullptr;

    // ---- Life cycle
    // Opens the clone, brings it back or closes it.
    void cmdClone_Click();
    // Shows the hidden window at the top of the screen, its right edge `margin` pixels from
    // the screen's.
    void ShowAtTopRight(int margin);
    QAction *OcmdClone = nullptr, *Clnedelafentregraphique1 = nullptr;
    void UpdateCaption();
    // The reference range scaled to a new picture size (ratios new / old) and the shown range
    // set from it at the zoom factor.
    void RescaleReference(double rx, double ry);
    // The arrow keys move the selected objects one pixel; true when the key is consumed.
    bool EditKeyReceiverKeyDown(int key);
    void NudgeSelectedObject(int dx, int dy);
    // Every drawing object unselected, the band freed, the graph no longer selected; the
    // picture drawn again from the cache only when something was selected.
    void UnSelectGraph();
    // While a video is recorded the window keeps its size, so that every frame has it.
    void SetAviRecording(bool on);
    // The splitter under the picture moved by n pixels: the panels sized by their floors, the
    // scale kept.
    void MySplitterHautBasEndMoving(int n);
    QWidget *PanelHaut = nullptr, *PanelBas = nullptr;
    // The erase commands: the picture drawn again without the entries' functions (and the
    // objects, for the first two); with no erase sender ("tracer"), the entry's text traced.
    void cmd_Raz(TRedraw3DSender sender);
    // New functions join the drawn ones (on) or replace them (off); the mode is saved with the
    // document, so a change marks it modified.
    void cmdModeSuperpo_OnClick();
    // Closes the window: it is hidden with its functions, objects and scene kept, its pads and
    // its clone (for the main window) closed with it.
    void cmdExit_Click() { close(); }
    QAction *cmdExit = nullptr, *ActionExit = nullptr;

    // ---- Picture (redraw3d.cpp)
    void bmpDrawing(TRedraw3DSender sender = TRedraw3DSender::None);
    void QuickBmpDrawing();
    void OnPaint() override;
    void GL_RenderSceneToBitMap(QImage &bitmap);
    void GL_AdapteLinesPointsWidth(float factor);
    void OrderGLSceneHeightFields();
    void ClearBmpDrawingMemFuncArrays();
    void ClearBmpDrawingMemArrays();
    TSelectObject *UpdateTabBaseGraphObject();
    void UpdateTBToolBarInsererItemsState();
    // "&Effacer le graphique" and the tool bar's "effacer" while there is something to erase,
    // "effacer toutes les entrées" while the entry list holds one.
    void UpdateEraseGraphItems();
    // Fixes the size of the picture (the headless driver and the tests); (0, 0) gives it back
    // to the image control.
    void SetImageSize(int w, int h);
    QSize PictureSize() const;
    // The surface node of the function of that index (null when it has none).
    TSceneSurface *SurfaceNode(int index) const;

    // ---- Frame of axes (repere3d.h)
    void InitRepereParams() { Repere.InitRepereParams(); }
    void Create3DGrads() { Repere.Create3DGrads(); }
    void Create3DGradLabels() { Repere.Create3DGradLabels(); }

    // ---- Surface settings applied by the full redraw (surfacesettings3d.cpp)
    void ApplySurfaceSettings();


    // ---- Overlay objects (graph3d/overlay/): the store is Objects.Tables, the tool of the
    // picture (MouseTool) is MouseToolMode.
    TOverlayMouse3D Overlay;
    TPopupHit3D PopupHit;
    // World point of a picture pixel: anchored to the visible bounds, so zooms move the
    // objects with the bounds and turns of the view leave them in place.
    QPointF PixelToWorld(double X, double Y) const;
    // A press with an insertion tool (every tool but 0 and 3 to 7) makes a new object there;
    // one that shows nothing is not kept.
    void InsertObject(int X, int Y);
    // The release after an insertion: the tool goes back to normal mode (a free shape's tool
    // stays shown), the new object is folded and selected, or dropped when it shows nothing
    // (a press released in place); the work is marked modified only when it is kept.
    void EndInsertion(int X, int Y);
    // A free shape being built: a press adds a point (the first press too); Finish ends it,
    // selected, and goes back to normal mode.
    void AddFreeShapePoint(int X, int Y, bool first);
    void FinishFreeShape();
    // The objects under the mouse: the press picks a part (the selected object first, then by
    // depth) and starts its drag; moves drag or, without a drag, show the part's cursor (over:
    // a part is under the pointer); the release ends the drags.
    void ObjectMouseDown(bool &hit, int X, int Y);
    void ObjectMouseMove(int X, int Y, bool &over);
    void ObjectMouseUp();
    // The objects under a picture point, the front first.
    std::vector<TOverlayHit> ObjectsAt(int X, int Y);
    // Position in its own list of the entry `index` of the depth table (0 when none).
    int FindIOriginInTabBase(int index, TGraphObjectType kind) const;
    int GetMaxObjectIndex() const { return Objects.MaxObjectLevel(); }
    void UnSelectImageObjectsWithoutDrawing() override;
    // Every object unselected; the picture drawn again when one was selected.
    void UnselectImageObjects();
    void SelectAllImageObjects();
    // Back to normal mode: no tool checked but "Mode normal", no waiting picture or text.
    void UnCheckTBToolBarInsererItems() override;
    // Chooses the tool of an item of the tool bars or menus (code in the item's data).
    void TBItemRectangleObjectToolBarClick(QAction *item);
    // The tool of a code (the driver, tests); false when no item has it.
    bool ArmToolByCode(int code);
    // The picture drawn again from the cached surfaces (the fill zones found again when
    // refill), then shown.
    void RedrawObjects(bool refill = false);
    // The fill zones found again and the picture drawn when there is a zone.
    void UpdateRegions();
    void ClearGraphBZone() { PopupHit.Flags.fill(false); }
    void SetModified() override;
    // ---- The editor panels of the objects (graph3d/overlay/panelowner3d.cpp)
    void ShowShapePopup(TBitMapObject &object) override;
    void ShowShapeTextPopup(TBitMapObject &object) override;
    void ShowTextPopup(TTextObject &object) override;
    void ShowGroupPopup(TGroupObject &object, int x, int y) override;
    void ShowArrowPopup(TArrowObject &object, int x, int y) override;
    void ShowFillZonePopup(TFillZoneObject &object, int x, int y) override;
    QWidget *PanelOwnerWidget() override { return this; }
    IDrawingHost *PanelDrawingHost() override { return this; }
    bool PanelOwnerIs3D() const override { return true; }
    // The colour swatches of the panels: a palette of their own, whose clicks go to the panel
    // that prepared it. The width list is the window's (a panel takes its clicks while it
    // prepared it last); the pen styles and dash caps are the panels' own lists, with the
    // window's pictures.
    class TColorPaletteMenu *ObjectColorPalette = nullptr;
    QList<QImage> ObjectColorImages;
    QMenu *PanelColorMenu() override;
    TColorPaletteMenu *PanelColorPalette() override { return ObjectColorPalette; }
    QList<QImage> &PanelColorImages() override { return ObjectColorImages; }
    void PanelMakeTToolBarColors() override;
    QMenu *PanelThicknessMenu() override { return TBSubmenuItemThickness; }
    const QList<QImage> &PanelThicknessImages() const override { return TBImageListEpaisseurs; }
    const QList<QImage> &PanelThicknessFirstImages() const override { return TBImageListEpaisseursFirst; }
    const QList<QImage> &PanelLineStyleImages() const override { return TBImageListLineStyle; }
    const QList<QImage> &PanelLineStyleFirstImages() const override { return TBImageListLineStyleFirst; }
    const QList<QImage> &PanelEndLineStyleImages() const override { return TBImageListEndLineStyle; }
    const QList<QImage> &PanelEndLineStyleFirstImages() const override { return TBImageListEndLineStyleFirst; }
    QMenu *PanelOrderMenu() override { return TBSubmenuItemObjectOrdre; }
    void PanelOrderMenuSelect() override { TBSubmenuItemObjectOrdreSelect(TBSubmenuItemObjectOrdre); }
    bool PanelOrderEnabled() const override;
    void SetPanelListClient(IPanelListClient *client) override { PanelListClient_ = client; }
    IPanelListClient *PanelListClient() const override { return PanelListClient_; }
    bool PanelColorDialog(TColor &color) override;
    void AddColor(TColor color) override;
    void UpdateAllToolBarColors() override;
    bool PanelRunFillChooser(TFillChoice &choice) override;
    void PanelGraphPicture(QImage &picture) override { ClearAndAssignBmp(picture); }
    IPanelOwner *PanelOtherGraph() override;
    void PanelOpenPictureFile(QImage &picture, bool &failed) override;
    void PanelLoadPictureFile(const QString &path, QImage &picture, bool &failed) override
    {
        Chargerlimage(path, picture, failed);
    }
    TRecentFileList *PanelRecentPictures() override;
    void PanelRedrawFromCache(bool refill) override { RedrawObjects(refill); }
    QImage *PanelScreenImage() override { return ScreenImage(); }
    void PanelRepaintScreen() override;
    IPanelListClient *PanelListClient_ = nullptr;

    // ---- What the picture's mouse and context menus ask of the objects (graph3d/overlay/)
    // The selected objects not under (X, Y) unselected; true when one was.
    bool UnselectUnhitObjects(int X, int Y);
    // The window holds a text, line, shape, group or selection frame.
    bool AnyOverlayObject() const;
    // The groups left without members go (a group frame drawn round nothing).
    void RemoveVoidGroups();
    // The objects under (X, Y): for each kind the flag and the index of the front one; the fill
    // zone: the last one holding the point.
    void ObjectsUnderPoint(int X, int Y, TPopupHit3D &hit);
    // The editor panel of the front object the hit names (else its fill zone) at a screen
    // point; an object that shows nothing once the panel closed is not kept.
    void OpenObjectPanel(const TPopupHit3D &hit, QPoint screen);

    // ---- Drags of overlay objects: the scene's picture (without the objects) kept by the quick
    // redraws while an object is dragged, which the drag's steps reuse (DragSceneReuse set).
    QImage DragScenePicture;
    bool DragSceneRendered = false, DragSceneReuse = false;

    // ---- Edit menu, stacking, grouping (graph3d/overlay/)
    QMenu *TBSubMenuItemEdition = nullptr;
    QAction *TBItemcouper1 = nullptr, *TBItemCopier1 = nullptr, *coller1 = nullptr,
            *TBItemSupprimer1 = nullptr, *TBItemToutSelectionner1 = nullptr;
    QAction *TBItemCouper2 = nullptr, *TBItemCopier2 = nullptr, *Coller2 = nullptr,
            *TBItemSupprimer2 = nullptr, *TBItemToutSelectionner2 = nullptr;
    QAction *TBItemModifyObject = nullptr, *TBItemModifyObject2 = nullptr,
            *TBItemGroupingObject = nullptr, *TBItemGroupingObject2 = nullptr,
            *TBItemUnGroupingObject = nullptr, *TBItemUnGroupingObject2 = nullptr;
    QMenu *TBSubmenuItemObjectOrdre = nullptr;
    QAction *TBItemMettreAvantPlan = nullptr, *TBItemMettreArrierePlan = nullptr,
            *TBItemAvancer = nullptr, *TBItemReculer = nullptr;
    QAction *TBItemGroupObjectToolBar = nullptr, *TBItemNoneObjectToolBar = nullptr;
    QAction *MouseToolItem = nullptr;
    QToolBar *TBToolbarInserer = nullptr, *TBToolbarMouseMode = nullptr;
    QMenu *TBSubmenuItemInserer = nullptr, *TBSubmenuItemBitMapObjectToolBarMenu = nullptr;
    QAction *TBItemBitMapObjectFile = nullptr, *TBItemBitMapObjectColler = nullptr,
            *TBItemBitMapObjectThisGraph = nullptr, *TBItemBitMapObjectTheOtherGraph = nullptr,
            *TBItemBitMapObjectTheGraphXD1 = nullptr, *TBItemBitMapObjectTheGraphXD2 = nullptr;
    // The tools, the Edit menu and its twins, the stacking items made with the window.
    void BuildOverlayControls();
    // Prepares the picture sources of the insert menus.
    void TBSubmenuItemBitMapObjectToolBarPopup();
    QLineEdit *EditKeyReceiver = nullptr; // hidden: has the focus while the graph is selected
    // Keeps the tool-bar twins of the Edit items following the clipboard, the focus and the
    // focused control's selection; gone before the window's controls are.
    std::unique_ptr<QObject> EditTwinsWatch;
    bool EditKeyReceiverFocused() const;
    void SetEditKeyReceiverFocused();
    void TBSubMenuItemEditionPopup();
    void TBItemSupprimer1Click();
    void EraseObject();
    void TBItemSupprFillZoneObjectClick();
    // The four stacking items; their data: -1 the current object, k > 0 the function k - 1.
    void TBItemMettreArrierePlanClick(QAction *sender);
    void TBSubmenuItemObjectOrdreSelect(QMenu *sender);
    void TBSubMenuItemFunctionContainerOnPopup(QMenu *sender);
    void TBItemGroupingObjectClick(QAction *sender);
    void TBItemUnGroupingObjectClick(QAction *sender);
    void TBItemModifyObjectClick();
    // ---- Pictures, texts and the clipboard (graph3d/overlay/)
    void coller1Click();
    void Copier1Click();
    void Couper1Click();
    void ToutSelectionner1Click();
    void SupprimerGraphClick();
    void CouperGraphClick();
    // The picture of the graph, without any mark, on the clipboard.
    void CopyGraphPicture();
    // The picture of the graph without any selection mark.
    void ClearAndAssignBmp(QImage &bitmap);
    // Reads a picture file (failed, the user told, the file off the recent pictures).
    void Chargerlimage(const QString &path, QImage &picture, bool &failed);
    // The picture tool armed with a picture of a source: "file", "clipboard", "this",
    // "other", "2d1", "2d2", "paste"; back to normal mode when none came.
    void CreateBitMapObject(const QString &source);
    // The text tool armed with the clipboard text (pasted).
    void CreateTextObject();
    // ---- Value tables and stored tables (tables3d.cpp, valuetables3d.cpp)
    // "dans un fichier &texte...", "dans un fichier &binaire", "dans un fichier &Excel" under
    // "Enregistrer les fonctions tracées sous forme &tabulées".
    QAction *TBItemSaveTab = nullptr;
    QMenu *TBSubmenuItemSaveTabMenu = nullptr, *TBSubmenuItemSaveBinaryTab = nullptr, *TBSubmenuItem8 = nullptr;
    // The value window (ViewTab3D), made on first use as a child window of this one; null
    // while there is none.
    class TFViewTab3D *ValueTableWindow() const;
    void TBItemSaveFunctionsTextTabClick();
    // The per-function items of the binary and Excel submenus (Tag: function number).
    void TBSubmenuItemSaveBinaryOrExcelTabPopup(QMenu *sender);
    void TBItemSaveFunctionBinaryTabClick(QAction *sender);
    void TBItemSaveFunctionExcelTabClick(QAction *sender);
    void TBItemViewTabClick();
    // The stored table named by the item's caption written to a table file, or viewed and
    // edited.
    void EnregistrerTableau(QAction *sender);
    void VisualiserTableau(QAction *sender);
    QAction *TBItemLoadTable = nullptr;
    void TBItemLoadTableClick();
    void TBItemSuivantClick();
    // The value window rebuilt after a redraw while it is shown; surfaces whose values are
    // known as singles only (read from a document) computed again once, for it.
    void RefreshValueTables();

    // ---- Function submenus and surface editing (functionmenu3d.cpp, surfaceediting3d.cpp)
    // "Fond, fonctions et axes" of the tools bar, its twin "&Fond, fonctions et axes..." in the
    // menu bar, and "Fonctions" in them: one submenu per function.
    QMenu *TBItemToolsColorsGraph = nullptr, *TBSubmenuItemMenuColorsGraph = nullptr;
    QMenu *TBSubmenuItemFunctions = nullptr;
    // Where dialogs opened from the last pop-up appear; (-32000, -32000): their own place.
    QPoint PopupDialogPosition{-32000, -32000};
    // Appends one submenu per function to container: its show modes with their colours, widths
    // and spacings, its colouring, domain and constants, and its drawing order.
    void MakeTToolBarFunctions(QMenu *container);
    // Hovering an item of a function submenu changes nothing: the current function stays the
    // one whose submenu opened last.
    void TBSubmenuItemFunctionSurfaceWireFrameSelect(QAction *) {}
    // "modifier..." of the domain and of the constants, for the current function.
    void TBSubMenuItemFunctionModifyDomainClick(QAction *item);
    void TBSubMenuItemFunctionModifyParamClick(QAction *item);
    // The colouring of function index in the texture dialog; true when a colouring other than
    // none was confirmed.
    bool ModifySurface3D(int index);
    // The domain, sample counts, scales, origin and angles of function index in the domain
    // dialog; only what the change needs is computed again.
    void ModifyFCompositeDomain(int index);
    // The constants of function index in the multi-constant dialog shown at position.
    void ModifyFCompositeParam(int index, QPoint position);
    // The makers of the texture and domain dialogs (empty: their items are disabled).
    TTexture3DDialogFactory Texture3DDialogMaker;
    TDomain3DDialogFactory Domain3DDialogMaker;
    IModifyMultiConstanteDialog *MultiConstantDialogInProgress = nullptr;
    // IMultiConstantOwner: the live constants editor on this window.
    TGraphFunctionList &ConstantOwnerFunctions() override { return Functions; }
    bool ConstantOwnerDrawing() override;
    void ConstantOwnerRedraw(int index) override;
    void SetConstantDialogInProgress(IModifyMultiConstanteDialog *dialog) override
    {
        MultiConstantDialogInProgress = dialog;
    }
    // The windows that close with this one, set by the code that makes them: its value table
    // window (released when the window closes) and its print preview.
    QPointer<QWidget> ViewTab3D;
    QPointer<QWidget> Apercu3D;

    // ---- Zoom and status rows (zoomstatus3d.cpp)
    // "Zoom": its items by menu index (null for the separators): 0 "100 % (1x1)", 2 .. 9 the
    // fixed factors, 11 "Personnalisé...", 12 "Automatique" (hidden here).
    QMenu *TBSubmenuItemZoom = nullptr;
    std::array<QAction *, 13> ZoomItems{};
    // A fixed zoom: the camera scale and the shown range from the reference range. A sender
    // that is not one of the fixed items is ignored.
    void TBItemZoom100Click(QAction *sender);
    // The shown range as the fraction factor of the reference range (0.5: 200 %); with no
    // sender nothing is drawn. A factor that is not a positive number changes nothing.
    void ZoomPerso(QObject *sender, double factor);
    // Every zoom item unticked but the one at ZoomItemIndex.
    void TickZoomItem();
    QWidget *PanelStatusGraphique = nullptr, *PanelSubStatusGraphique = nullptr, *PanelSubStatusRichEdit = nullptr;
    std::array<TEntryStatusBar *, 3> StatusBarGraphique{};
    std::array<QWidget *, 2> SplitterSBG{}, SplitterRE{};
    QToolBar *TBToolbarSBG1 = nullptr;
    std::array<int, 3> StatusGraphNeededWidths{}, StatusEntryNeededWidths{};
    // The texts of the three graph bars, then they are drawn again.
    void UpdateStatusBarGraphiques();
    // The grid and frame switches of the graph row show pictures.
    void ShowStatusRowPictures();
    // The icon graph bar i shows (of StatusBarIcons3D()) and whether its text is grey.
    int StatusGraphIcon(int bar) const;
    bool StatusGraphGrey(int bar) const;
    // A row laid out for its container's new width, or with -1 after a needed width changed.
    // previousWidth: the container's width before a resize (-1: its width now).
    void AdjustStatusBarsGraphique(int newWidth, int previousWidth = -1);
    void AdjustStatusBarsRichEdit(int newWidth, int previousWidth = -1);
    void InitStatusBars();
    void SpeedButtonExitPanelStatusGraphiqueClick();
    // "Barre d'état du gr&aphique" and "Barre d'état des &entrées" of the "&Afficher" menu.
    QAction *TBVisibilityToggleItemStatusBarGraphique = nullptr, *TBVisibilityToggleItemStatusBarRichEdit = nullptr;

    // ---- Colour, width, point-size and graduation lists, axis and grid submenus
    // (colourmenus3d.cpp). One list of each kind serves every place that shows it: the place's
    // submenu, when it opens, ticks the value in force and becomes the list's target
    // (CurrentFunctionItem for colours), and a click changes what the target's name and tag say.
    class TColorPaletteMenu *ColorPalette = nullptr;
    QMenu *TBSubmenuItemCol = nullptr, *TBSubmenuItemThickness = nullptr, *TBSubmenuItemPointsThickness = nullptr,
          *TBSubmenuItemGrad = nullptr;
    std::array<QAction *, 4> TBItemG{};
    QPointer<QAction> ThicknessSubmenuTarget, GraduationSubmenuTarget;
    QList<QImage> TBImageListEpaisseurs, TBImageListPointsEpaisseurs, TBImageListGraduations, TBImageListColThickFunc,
        TBImageListSupprColThickFunc, TBImageListReperes;
    // The picture of the items that open the width list; the pictures of the pen styles and
    // dash caps (index = style, cap) with those of the items that open them. No list of the
    // window itself offers a pen style or a dash cap: the editor panels of the drawing objects
    // make theirs with these pictures.
    QList<QImage> TBImageListEpaisseursFirst, TBImageListLineStyle, TBImageListLineStyleFirst, TBImageListEndLineStyle,
        TBImageListEndLineStyleFirst;
    QMenu *TBSubmenuItemBkgColor = nullptr;
    std::array<QMenu *, 3> TBSubmenuItemAxeColThick{};  // "Axe X", "Axe Y", "Axe Z" of the tools bar
    std::array<QMenu *, 3> TBSubmenuItemGrilleToolsGraphique{}; // "Grille XY", "Grille YZ", "Grille ZX"
    std::array<QAction *, 3> TBItemGrilleToolsGraphique2{}, TBItemGrilleStatusBarreGraphique{};
    std::array<QLineEdit *, 3> TBEditItemGrillePosition{};
    // The fineness submenu opened last: its axis letter and function number ("X3").
    QString CurrentFinesseKey;
    void MakeTToolBarColors();
    void MakeTBToolBarEpaisseurs();
    void MakeTBToolBarPointsEpaisseurs();
    void MakeTBToolBarLineStyle();
    void MakeTBToolBarDashCap();
    void MakeTToolBarAxesColThick();
    void MakeColThickFunc();
    void MakeSupprColThickFunc();
    void MakeTBImageListReperes(QList<QImage> &list);
    void TBToolBarColorsBeforePopup(QAction *target, TColor colour);
    void TBToolBarEpaisseursBeforePopup(QAction *target, int width);
    void TBToolBarPointsEpaisseursBeforePopup(QAction *target, int size);
    void TBToolBarGraduationsBeforePopup(QAction *target, int pattern);
    void TBSubmenuItemCOLXXXPopup(QAction *sender);
    void TBSubmenuItemEPAISSXXXPopup(QAction *sender);
    void TBSubmenuItemPOINTSEPAISSXXXPopup(QAction *sender);
    void TBSubmenuItemGraduationXXXPopup(QAction *sender);
    void TBSubmenuItemEPAISSCOLXXXPopup(QAction *sender);
    void TBSubmenuItemBkgColorPopup();
    void TToolBarSubColorItemClick(QAction *item);
    void TBItemAutresCouleursClick();
    void TToolBarSubEpaisseurItemClick(QAction *item);
    void TToolBarSubPointsEpaisseurItemClick(QAction *item);
    void TToolBarSubGraduationsItemClick(QAction *item);
    // Grid k (0 YZ, 1 ZX, 2 XY: named after its normal axis) shown or hidden.
    void TBItemGrilleStatusBarreGraphiqueClick(int axis);
    void TBSubmenuItemGrillePopup(int axis);
    void TBSubmenuItemFinesseModifyPopup(QChar axis, int n);
    // A fineness typed for the function and axis of CurrentFinesseKey; text becomes what is
    // in force afterwards.
    void TBEditWireFrameFinesseModifyAcceptText(QString &text);
    void TBEditPointsFinesseModifyAcceptText(QString &text);
    // The scene menu's background, axis and graduation submenus show the lists.
    void LinkScenePopupLists(QMenu *popup);
    // Opened, the scene menu's axis and graduation items show their pictures and are ticked as
    // they are shown.
    void TBSubmenuItemPopupPopup(QMenu *popup);
    // The colour the target edits (black for none) and the change of that colour.
    TColor ColourOfTarget(const QAction *target) const;
    void ApplyColourToTarget(const QAction *target, TColor colour);

    // ---- Mouse on the picture and its context menus (mouse3d.cpp, popups3d.cpp)
    // MouseToolMode is the mouse tool: 0 the drag turns the view about its target, 3 to 5 move
    // a function along X, Y, Z, 6 turns it, 7 moves the target; the others belong to the
    // drawing objects (Overlay).
    void FGraphiques_OnMouseDown(Qt::MouseButton button, int X, int Y);
    void FGraphiques_OnMouseMove(Qt::MouseButtons buttons, int X, int Y);
    void FGraphiques_OnMouseUp(Qt::MouseButton button, int X, int Y);
    // A mouse event of the picture, handed to the handlers above (true when taken).
    bool ImageGraphiqueMouseEvent(QEvent *event);
    // The cursor of a tool, and the one it shows while its button is down. The tools are armed
    // by their items (ArmToolByCode) and go back to normal mode by UnCheckTBToolBarInsererItems.
    static int ToolCursor(int tool, bool pressed);
    // A double click on the picture: the menu or the editor panel of what lies there; the press
    // that comes with it is skipped.
    void ImageGraphiqueDblClick(int X, int Y);
    // The index of the function whose surface lies under the picture point, -1 for none.
    int FindIsOverWhichFunction(int X, int Y);
    // The scene elements in the rectangle of the picture, the hidden ones too with throughAll
    // (none without OpenGL).
    std::vector<const TSceneNode *> PickSceneElements(const QRect &rect, int maxCount, bool throughAll);
    // The index of the function of a surface node, -1 for another node.
    int FunctionOfNode(const TSceneNode *node) const;
    // The camera's view of the last picture.
    TSceneView CurrentSceneView() const;
    // The press and drag state (MouseButtonDown, ViewRotating, ObjectDragging, PopupOpen, ...)
    // is the overlay's (Overlay, above); the window keeps where the drag's last step was.
    bool IgnoreNextMouseDown = false;
    int MouseDownX = 0, MouseDownY = 0;
    // The function picked by a press of the tools 3 to 6 (-1: none).
    int FunctionUnderMouse = -1;
    // The picture's cursor number (crMyCross, crRotGraph, crHandPoint, ...).
    int ImageCursor = 10;
    void SetImageCursor(int number) override;
    // The coordinates readout of the pointer.
    QWidget *PanelCoordonnees = nullptr;
    QLabel *Editx = nullptr, *Edity = nullptr, *Editi = nullptr, *editj = nullptr;
    void ShowPointerCoordinates(int X, int Y);
    // "x=+12.2500": the value as "%.3g" or, without an exponent, "%.7f", signed, cut to 10
    // characters unless it holds an exponent (a cut one would read as another number).
    static QString CoordinateText3D(char axis, double value, double width);
    // The steps of a drag draw a draft picture (no multisampling); the release draws it whole.
    bool DraftPicture = false, DraftShown = false;
    TOverlayHooks3D OverlayHooks;
    // The surfaces under the point of the context menu shown (1 per drawn function under it).
    std::vector<int> PopupFunctionFlags;
    // The analysis of a picture point: objects, then the scene's elements, then fill zones.
    void AnalysePoint(int X, int Y, TPointAnalysis3D &hit);
    // Hover (showMenu false): the hint and the hand cursor over an element; a click: the
    // menu or the panel of what lies under the point. Over: a scene element or fill zone.
    void ImageGraphiquePopups(int X, int Y, bool &over, bool showMenu);
    QMenu *TBSubmenuItemPopup = nullptr;
    TScenePopupHooks PopupHooks;
    // The items of the last scene menu that were shown (names, in order).
    QStringList LastPopupItems;

    // ---- Colours tool window "Fond, fonctions et axes" and the axis pop-ups
    // (graph3d/tools/colourswindow3d.cpp, axispopups3d.cpp). The tool window is made on first
    // use, docked on the left, and lives as long as the window; the pop-ups open through the
    // scene menu's axis hooks and free themselves when closed.
    QPointer<class TFColorsGraph3D> ColorsToolWindow;
    // The tool window (made when create and it does not exist yet; null otherwise).
    TFColorsGraph3D *ColorsGraph3D(bool create);
    // Shows or hides the tool window (the toggle; its close button calls it with false).
    void ShowColorsToolWindow(bool on);

    // ---- IGraphWindow
    bool Is3D() const override { return true; }
    IFunctionOwner *FunctionOwner() override { return &Surfaces; }
    TGraphFunctionList &FunctionList() override { return Functions; }
    bool MakeHeightField(int index) override { return Surfaces.MakeHeightField(index); }
    void RemoveHeightField(int index) override { Surfaces.RemoveHeightField(index); }
    void RemoveAllHeightFields() override { Surfaces.RemoveAllHeightFields(); }
    void TabHeightFieldAssign(int i, int j) override { Surfaces.ReassignHeightField(i, j); }
    void ExchangeHeightFields(int i, int j) override { Surfaces.ExchangeHeightFields(i, j); }
    // No sample cache: a new 3D function is marked for recomputation instead.
    void ClearSampleCacheKey(const QString &) override {}
    void SetAnalysisState(int state) override
    {
        AnalysisState = state;
        showEntryStatus();
    }
    void LabelErreurHasNewText(const QString &text) override;
    void SetMemoriseOffer(const QString &caption) override;
    QString EntryText() const override;
    void EntryAppended() override;
    void EntryFunctionStored(int index) override { EntryFunction = index; }
    void UpdateCursorAndBlockPos(bool showEntryNumber) override;
    void EntryCommandsAfterStore() override;
    // The 3D domain has no tool window whose edits an entry commits.
    void CommitDomainEdits() override {}
    void DropUnkeptObjects() override; // editmenu3d.cpp
    void Redraw() override;
    void RebuildFunctionMenus() override;

    // ---- IDrawingHost
    QImage *GraphBitmap() override { return &GraphBitmapImage; }
    QImage *ScreenImage() override;
    TGraphParam2D &GraphParam() override;
    TColor GraphBackColor() const override { return Params.GraphBackColor; }
    TGraphObjectTables &ObjectTables() override { return Objects.Tables; }
    int MaxObjectLevel() const override { return Objects.MaxObjectLevel(); }

    // ---- Labels and graduations tool window (graph3d/tools/labelswindow3d.cpp), docked on the
    // left; made on first use, a child of this window.
    class TFLabelsGraph3D *LabelsGraph3D = nullptr;
    // The tool window, made hidden when create and it does not exist (null when it cannot be).
    class TFLabelsGraph3D *LabelsToolWindow3D(bool create);
    // Shows or hides it; "&Graduations et étiquettes du graphique" of "&Afficher" is ticked as it
    // is shown.
    void TBItemToolsLabelsGraphClick(bool show);
    QAction *TBItemLabelsGraph = nullptr;
    // "&Couleurs et épaisseurs du graphique" in "&Afficher": shows or hides the colours tool
    // window.
    QAction *TBItemColorsGraph = nullptr;
    // After each full redraw: the tool window's increment edits show the increments in force.
    void RefreshLabelsIncrements();

    // ---- IGraph3DStateWindow: the status and menu items and the tool windows follow the state.
    void ShowRepereStatus(bool on) override;
    void ShowRepereItems(bool on) override;
    void RefreshColorsToolWindow() override;
    void RefreshLabelsToolWindow() override;
    void ShowGridState(int axis, bool on) override;
    // The font bar's bold item shows the bold bit of the entry font.
    void ShowEntryBoldState() override;
    // Xmin, Xmax, Ymin, Ymax, DeltaX and DeltaY of the domain submenus ("%.4g"); the submenus
    // show the graduations again as they open.
    void ShowBoundEdits(const std::array<double, 6> &values) override;
    void ShowAddVideoFrameItem(bool enabled, bool visible) override;
    int GroupableObjectCount() const override;

    // ---- Operators (operators3d.cpp): the pads, the operator menus, the typing aids of the
    // entry, the stored operators' commands and the operator files.
    // OcmdModeStandard .. OcmdModeCommandes (tool bar) and TBItemFonctionsStandard .. TBItemCommandes.
    std::array<QAction *, 6> ModeItems{};
    std::array<QAction *, 6> ModeMenuItems{};
    // Attaches the pad of the item's mode to the window that owns the item, or gives it back to
    // the calculator when that window has it.
    void cmdModeStandard_Click(QAction *sender);
    // The pad items of the menu: the pad placed at the window's top right, then the mode command.
    void OpenPadClick(int mode);
    QMenu *OperatorsMenu = nullptr; // "O&pérateurs"
    QMenu *TBSubMenuItemUserOperators = nullptr, *TBSubMenuItemStandOperators = nullptr,
          *TBSubmenuItemModifyCons = nullptr, *TBSubmenuItemTabSave = nullptr, *TBSubmenuItemVisuTable = nullptr;
    QAction *ActionEnregistrerLesFonctionsSous = nullptr, *ActionEnregistrerLesFonctionsDirect = nullptr,
            *ActionChargerDesFonctions = nullptr;
    QAction *TBItemMemoriser = nullptr, *TBItemEraseAllOperators = nullptr, *TBItemEraseSomeOperators = nullptr,
            *TBItemRenameOperator = nullptr, *TBItemOperatorsAsDefault = nullptr,
            *TBItemOperatorsDescription2 = nullptr, *TBItemListeOperateurs = nullptr,
            *TBItemListeOperateursMenu1 = nullptr, *TBItemListeOperateursMenu2 = nullptr,
            *OcmdFHistorique = nullptr, *Historique1 = nullptr, *TBItemAlgoParameters = nullptr,
            *TBItem1 = nullptr, *TBItemAbout = nullptr, *TBItemAllQuit = nullptr;
    QPushButton *SpeedButtonPunaise = nullptr;
    bool FunctionNewsPinned = false;
    TOperatorMenuSet operatorMenuSet() const;
    // Builds the operators menu, the pad items and the operator tool bar (at creation).
    void buildOperatorControls();
    // Rebuilds the stored-operator menus of both 3D windows and of the calculator, then the
    // operator menus.
    void PListeDesFonctions();
    void PListeDesOperateurs();
    void FonctionsItems_Click(QAction *sender);
    void OperateursItems_Click(QAction *sender);
    // The tick of the operator-list items of every window.
    static void CheckListeOperateursItems(bool checked);
    // The memorise offer of the entry: while hidden, no definition waits.
    QToolBar *TBToolbarButtonMemoriser = nullptr;
    QPushButton *AOLButtonMemoriser = nullptr;
    // The memorise command hidden and off until the analysis offers a definition again; the
    // definition offered is forgotten.
    void ResetMemoriseCommand();
    // The memorise command of the window's button and items: the definition its entry offers
    // is stored, the save commands of the stored operators on.
    void AOLButtonMemoriserClick();
    void ExtendText(TEntryRichEdit *edit, const QString &typed);
    void AfficheOpPopupDownComboList(const QStringList &names, TEntryRichEdit *edit, int typedLength,
                                     int wordPosition);
    void AfficheOpArg(TEntryRichEdit *edit, const QString &text);
    // Asks (dialog 4), then erases every stored operator; false when nothing was erased.
    bool ViderToutesLesFonctions();
    // A calculator button dropped on the entry.
    void Button1EndDrag(QObject *button, QWidget *target);
    void SpeedButtonPunaiseClick();
    void ToggleListeDesOperateursClick(QAction *item);
    // The calculator's commands of these items, run through its commands whatever its own
    // items show: the erase window, the description browser, the precision parameters, the
    // about box and the end of the program.
    void TBItemEraseSomeOperatorsClick();
    void TBItemOperatorsDescription2Click();
    void TBItemAlgoParametersClick();
    void TBItemAboutClick();
    void TBItemAllQuitClick();
    // Operator files: the save dialog ("Opérateurs.jop"), the direct save, the open dialog
    // (several files, the last selected read first) and the reading of an open file. Each
    // reports whether it saved or loaded.
    bool ActionEnregistrerLesFonctionsSousExecute();
    bool ActionEnregistrerLesFonctionsDirectExecute();
    bool SaveOperatorsAs();
    bool SaveOperatorsToFile(const QString &fileName);
    bool ActionChargerDesFonctionsExecute();
    bool LoadOperatorsDialog();
    bool LoadOperatorsFromFile(QIODevice &file, const QString &fileName, bool ask);
    QString LastOperatorFileOpened, LastOperatorFileSaved;

    // ---- Highlights and hints over the picture, graduation lengths (highlights3d.cpp,
    // marklength3d.cpp)
    // Raised by the redraws around their own marking of the remembered object, so that the
    // marking does not show the picture itself.
    bool SuppressSelectionPaint = false;
    // Per function: highlighted by a surface tool from the press to the release.
    std::vector<bool> HighlightedInScene;
    bool IsHighlightedInScene(int index) const;
    // The colour of every highlight: the complement of the background.
    TColor HighlightColor() const;
    // Select: the elements of the pick recoloured (scene) or marked by inversion (objects);
    // false: the scene elements back to their colours. Redraw: the scene drawn again from the
    // cached surfaces.
    void GraphSelectObject(const std::array<bool, 20> &flags, const std::vector<int> &functionHits, int textIndex,
                           int fillZoneIndex, int arrowIndex, int bitMapIndex, int groupIndex, bool select,
                           bool redraw);
    // Toggles the highlight of the surface of that height field.
    void SelectFunction(const TGLExtHeightField *field);
    // The picture's hint for the pick (none on a click that opens a menu).
    void UpdateImageGraphiqueHint(bool isClick, const std::array<bool, 20> &flags, int groupIndex, int bitMapIndex,
                                  int arrowIndex, int textIndex, const std::vector<int> &functionHits);
    bool ImageGraphiqueShowHint = false;
    // The marks of the object whose menu or panel is open drawn again after a redraw.
    void MarkRememberedObject();
    // The scene menu's highlight hooks.
    void InitHighlightHooks();
    // "longeur des graduations" of the graduation submenus of the scene menu: the pop-up at
    // the point where the menu opened.
    QAction *TBItemLabelXLength = nullptr, *TBItemLabelYLength = nullptr, *TBItemLabelZLength = nullptr;
    void AddGraduationLengthItems(QMenu *popup);
    void TBItemLabelXYZLengthClick(QAction *sender);
    // Runs the pop-up at the point (unset: its own loop; the tests set it).
    std::function<void(QWidget *popup, QPoint at)> RunMarkLengthPopup;
    // "Options des &bulles d'aide..." and "&Autres options...": their modal dialogs.
    QAction *TBItemHintOptions = nullptr, *TBItemConfiguration = nullptr;
    void TBItemHintOptionsClick();
    void TBItemConfigurationClick();
    void BuildOptionDialogItems();

    // ---- Zoom items and tool-window toggles (zoomitems3d.cpp); graduated range, increments,
    // coordinates panel and entry font (bounds3d.cpp, coordpanel3d.cpp, fontbar3d.cpp)
    // "Zoom a&vant" (factor x 0.9) and "Zoom a&rrière" (factor / 0.9) of the Graph menu.
    QAction *TBItemZoomPlus = nullptr, *TBItemZoomMoins = nullptr;
    // The factor the custom zoom dialog edits, from its opening on.
    double ZoomFactorEdit = 1;
    bool ZoomPersoOpen = false;
    // Ticks the zoom item of the factor in force, by exact comparison ("Personnalisé..." for
    // any other factor).
    void TBSubmenuItemZoomPopup();
    void TBItemZoomPlusMoinsClick(QAction *sender);
    // Ctrl+Insert is the copy key of the text controls; here it zooms in. For the window's
    // controls that take keys (the entry, the graph's key receiver): true when the key pressed
    // is an enabled zoom item's, which the control then leaves to the window.
    bool ZoomKeyLeftToWindow(QEvent *event) const;
    // "Personnalisé...": the dialog previews each arrow step; cancelled, the old factor comes back.
    void TBItemZoomPersoClick();
    // "Graduations, étiquettes" of the tool bar (its twin "&Graduations et étiquettes..." in the
    // Graph menu shows the same items): one item per axis, whose click shows or hides the axis's
    // graduations and whose drop-down is the axis's graduation submenu of the scene menu, then
    // "Outil", the toggle of the labels tool window.
    QMenu *TBItemToolsLabelsGraph = nullptr, *TBItemLabelsGraph2 = nullptr;
    std::array<QMenu *, 3> TBSubmenuItemGraduations{};
    // "Outil" of the two tool-bar drop-downs: checked while the tool window is shown.
    QAction *TBItemToolsLabelsGraph_2 = nullptr, *TBItemToolsColorsGraph_2 = nullptr;
    void TBItemToolsLabelsGraphPopup();
    // A checked sender hides the tool window, an unchecked one shows it (made on first use).
    void TBItemToolsLabelsGraphClick(QAction *sender);
    void TBItemToolsColorsGraphClick(QAction *sender);
    // "Domaine du graphique": the graduated range of each axis (Xmin, Xmax, Ymin, Ymax, ZMin,
    // ZMax) and the increments (DeltaX, DeltaY, DeltaZ), one edit in each submenu.
    QMenu *TBSubmenuItemToolsAxesGraph = nullptr;
    std::array<QMenu *, 6> TBSubmenuItemBounds{};
    std::array<QLineEdit *, 6> TBEditItemBounds{};
    std::array<QMenu *, 3> TBSubmenuItemIncrements{};
    std::array<QLineEdit *, 3> TBEditItemIncrements{};
    // A typed bound (0 X min, 1 X max, 2 Y min, ... 5 Z max): kept only when it is a number
    // strictly on its side of the other bound; newText becomes the bound in force. The axis line
    // is shown in any case.
    void TBEditItemBoundAcceptText(int bound, QString &newText);
    // A typed increment goes through the labels tool window's own check; newText becomes the
    // increment in force.
    void TBEditItemIncrementAcceptText(int axis, QString &newText);
    void TBSubmenuItemXYZminXYZmaxPopup();
    void TBSubmenuItemDXDYDZPopup();
    void UpdateBmpAfterAcceptedText() { RedrawFromCacheNow(); }
    // The coordinates panel: "C&oordonnées du curseur" (ticked while it is shown), the tool-bar
    // toggle and its close button; dragged by its grip and its picture.
    QAction *Coordonnesdupointeur1 = nullptr, *cmdVisuPanelCoordonnees = nullptr;
    QWidget *ShapePanelCoordonnees = nullptr, *ImageCrossCursorCoord = nullptr, *PanelCoordonneesQuit = nullptr;
    bool CoordPanelDragging = false;
    // The panel's offset in the picture and the press in the handle, when the drag began.
    QPoint CoordPanelDragOffset, CoordPanelDragPress;
    QPoint CoordPanelTarget;
    QRect CoordPanelOutline;
    void PanelCoordonneesQuitClick();
    void PanelCoordonneesMouseDown(Qt::MouseButton button, int X, int Y);
    void PanelCoordonneesMouseMove(int X, int Y);
    void PanelCoordonneesMouseUp();
    // The entry font of the whole program ("Police": its controls and handlers are
    // TEntryFontBar's).
    QAction *TBItemTextOptions = nullptr;
    void ActionOptionsDuTexteExecute();

    // ---- Printing, the print preview, the picture export and the copy of the graph (print3d.cpp)
    // The preview while cmdApercu runs (Apercu3D), else null.
    TFApercu *Preview3D() const;
    // The page model of the preview for the current printer placed on it (when it exists).
    void PrepareFApercu();
    // The preview shown; sender this: only the layout made, nothing shown.
    void cmdApercu(QObject *sender);
    // The print dialog, then the printout.
    void cmdPrint_Click();
    // The graph drawn again at print size from the cached surfaces and laid on the page of the
    // device where the layout places it. False when the device could not be painted on.
    bool GraphPrint(QPrinter &printer);
    bool GraphPrintOn(QPaintDevice &device, const TPrinterPage &page);
    // IPrintPreviewOwner
    int PreviewBorderSlot() const override { return clone_ ? 3 : 2; }
    QSize PreviewPictureSize() const override { return PictureSize(); }
    TPrintLayout &PreviewLayout() override { return PrintLayout; }
    // Every 3D printout is drawn in quality: the preview offers no choice.
    bool PreviewQualityOffered() const override { return false; }
    void PreviewPrint() override { cmdPrint_Click(); }
    QString PreviewCaption() const override;
    // "Enregistrement du graphique comme image...", then the picture written.
    void ActionSaveGraphiqueExecute();
    // Writes the graph's clean picture under the name in the type (1 bmp, 2 jpg, 3 jpeg, 4 gif).
    void Enregistrerlimage(const QString &fileName, int type);
    bool SavePictureDialogOpen = false;
    // The picture without marks on the clipboard, the Edit menu refreshed.
    void CopierLeGraphiqueClick();
    // The marks of the objects and of the graph kept aside while the scope lives.
    TUnmarkedScope UnmarkedScope3D();
    QAction *TBItemPrintGraph = nullptr, *TBItemImprimerGraphiqueToolBar = nullptr, *TBItemShowBeforePrint = nullptr,
            *TBItemApercu = nullptr, *ActionSaveGraphique = nullptr, *TBItemSaveGraphAsPicture = nullptr,
            *TBItem7 = nullptr, *CopierLeGraphique = nullptr, *TBItem14 = nullptr;
    QMenu *cmdPrint = nullptr; // "imprimer" of the standard tool bar
    // The items above, on the standard tool bar and the Edit menu (made with the window).
    void MakePrintItems3D();

    // ---- Graph commands of the entry lines (graphcommands3d.cpp): the picture, the shown
    // bounds and the objects of the overlay; the 2D-only view changes are refused before they
    // reach the window.
    bool CommandWindowIs3D() const override { return true; }
    int CommandPictureWidth() const override { return GraphBitmapImage.width(); }
    int CommandPictureHeight() const override { return GraphBitmapImage.height(); }
    TGraphCommandDomain CommandVisibleDomain() const override;
    TGraphCommandOutcome CommandAddLine(double x1, double y1, double x2, double y2, bool arrow) override;
    TGraphCommandOutcome CommandAddShape(TBitMapObjectType kind, double x1, double y1, double x2,
                                         double y2) override;
    // remplirzone_graph is refused on a 3D window before it reaches it.
    TGraphCommandOutcome CommandAddFillZone(double, double) override { return TGraphCommandOutcome::Dropped; }
    TGraphCommandOutcome CommandAddText(double x, double y) override;
    void CommandSetImageSize(int w, int h) override;
    // domaine_graph, echelle_graph and graddelta_graph are refused on a 3D window before they
    // reach it ("commande réservée aux graphiques 2D"); zoom_graph too (CommandZoomPixels).
    void CommandSetDomain(const TGraphCommandDomain &) override {}
    void CommandSetScales(double, double) override {}
    void CommandSetSteps(double, double) override {}
    void CommandZoomFactor(double factor) override;
    void CommandZoomPixels(int, int, int, int) override {}
    void CommandUnzoom() override;
    void CommandErase() override;
    void CommandToggleFrame() override;
    void CommandToggleGrid() override;
    bool CommandToggle(TGraphCommandSwitch which) override;
    void CommandRedraw() override;
    void CommandRedrawPaint() override;
    // An object a command added and kept marks the work modified.
    TGraphCommandOutcome KeepCommandObject3D(TGraphCommandOutcome outcome);

    // ---- Grid, frame, axis and tool commands of the menus (displaycommands3d.cpp)
    // A position typed in the edit of grid axis (0 YZ, 1 ZX, 2 XY): a number (either decimal
    // separator) rounded to 8 significant digits moves the grid; text becomes the position in
    // force ("%.4g").
    void TBEditItemGrillePositionAcceptText(int axis, QString &text);
    // "Tracer le repère" of the graph's status row.
    QAction *TBItemStatusShowRepere = nullptr;
    void TBItemStatusShowRepereClick();
    // The graduations, the line and the two-sided graduations of an axis (0 X, 1 Y, 2 Z) turned
    // over; the item clicked is ticked as the new value.
    void TBSubmenuItemReperesAxeXYZClick(int axis, QAction *sender);
    void TBSubmenuItemPopupAxeXYZClick(int axis, QAction *sender);
    void TBItemReperesAxeXYZBothSideClick(int axis, QAction *sender);
    std::array<QAction *, 3> TBItemReperesAxeBothSide{};
    // The scene menu's axis and graduation items and the two-sided graduations in each axis's
    // graduation submenu, linked as the menu is made.
    void LinkSceneDisplayCommands();
    // The stored constant of the item's caption, its dialog at its own place; the entry
    // pop-up's constant, its dialog at the pop-up's point.
    void SubItemModifyConsClick(QAction *item);
    void TBItemModifyConsClick();
    // "&Outils": the texture manager, the page and printer set-up, the descriptive hints of
    // the 3D objects and the virtual keyboard.
    QMenu *TBSubMenuItemOutils = nullptr;
    QAction *TBItemTexturesManager = nullptr, *TBItemConfigurePage = nullptr, *TBItemConfigurePageToolBar = nullptr,
            *TBItemConfigurePrint = nullptr, *TBItemGraphHint = nullptr,
            *TBVisibilityToggleItemVirtualKeyBoard = nullptr;
    void TBItemTexturesManagerClick();
    void TBItemGraphHintClick();
    void buildDisplayCommands();

    // ---- Light and viewpoint of the scene menu (lightviewcommands3d.cpp; the dialogs in
    // graph3d/tools/lightdialog3d.cpp and viewpointdialog3d.cpp)
    // "modifier..." of "Lumière" and of "point de vue": the dialog filled from the window, its
    // values applied after Ok or Cancel alike (after Cancel it still holds what it was given,
    // which undoes its preview); the picture drawn again from the cached surfaces only when
    // something changed.
    void TBItemPopupLightModifyClick();
    void TBItemPopupViewPointModifyClick();
    // The light from a power, colour, angles, switch and style, at its distance from the
    // origin and pointing at it; true when a value changed. Angles that are those of the light
    // leave it where it is; kept: the position and direction to take instead of those rebuilt
    // from the angles (the dialog gave its angles back as they came).
    bool ApplyLightSource(const TLightSourceValues &light, const std::array<TSceneVector, 2> *kept = nullptr);
    // The camera from its angles (at its distance from the target), target, projection and
    // zoom; true when a value differed. Unchanged angles leave the camera where it is; kept:
    // as for the light, the position relative to the target.
    bool ApplyViewPoint(const TViewPointValues &view, const TSceneVector *kept = nullptr);
    // The light's angles as the dialog takes them (from its position, else from its direction).
    void LightSourceAngles(float &teta, float &phi) const;
    // The quick redraw from the cached surfaces, then shown.
    void QuickRedrawFromCacheNow();
    void InitLightViewHooks();
    // ---- Document share and File menu (graph3d/documents/documentshare3dwindow.cpp,
    // graph3d/menus/filemenu3d.cpp). The window's share: its parameter record, its drawing
    // objects, its functions with their cached grids, the lists it carries and its layout.
    TDocumentLists3D DocumentLists;
    void WriteGraphParamToFile(BinaryWriter &f);
    void WriteObjectsToFile(BinaryWriter &f, const QString &fileName);
    void WriteFunctionsToFile(BinaryWriter &f, const QString &fileName);
    TGraphLayout3D DocumentLayout() const;
    // Reads a share that was checked whole into the window, F standing at its start in the
    // document; throws BinaryFieldError when it cannot.
    void LoadShare(BinaryReader &f, const QString &fileName, const QString &version);
    void ApplyParamShare(const TGraphParam3D &record, const TGraphParam3DExt *companion, const QString &version);
    void ApplyFunctionShareRead(TFunctionShare3D &share);
    void RestoreDocumentLayout(const TGraphLayout3D &layout);
    // The size the window settled at, and the sizes of a document read while it was hidden.
    TWindowSizing Sizing;
    void RestoreDocumentSizes(const TGraphLayout3D &layout);
    // The first picture after a document was read: from the grids it held, nothing evaluated
    // but the functions marked to be computed again.
    void RedrawAfterDocumentRead();
    QMenu *TBSubMenuItemFile = nullptr; // "&Fichier"
    QAction *TBItemNewDocument = nullptr, *TBItemOpen = nullptr, *TBItemOpen2 = nullptr,
            *TBItemCloseDocument = nullptr, *TBItemSave = nullptr, *TBItem6 = nullptr,
            *TBItemSaveUnder = nullptr, *TBItemProperties = nullptr;
    QMenu *TBSubmenuItemMRU2 = nullptr, *TBSubmenuItemMRU = nullptr, *TBSubMenuItemShow = nullptr;
    // "&?": the search for a newer version and the program's web page.
    QMenu *TBSubMenuItemHelp = nullptr;
    QAction *TBItemUpdateAppInfo = nullptr, *TBItemMainWebSite = nullptr;
    void TBSubMenuItemHelpPopup();
    // The update-check window, shown modally over this window.
    void TBItemUpdateAppInfoClick();
    class TRecentFileListItem *TBMRUListItemMain = nullptr, *TBMRUListItemOpr = nullptr,
                              *TBMRUListItemImages = nullptr, *TBMRUListItemMain2 = nullptr,
                              *TBMRUListItemOpr2 = nullptr, *TBMRUListItemImages2 = nullptr,
                              *TBMRUListItem1 = nullptr;
    QAction *TBItemMRUListMainVisible = nullptr, *TBItemMRUListOprVisible = nullptr,
            *TBItemMRUListImagesVisible = nullptr;
    // "réouvrir" of the picture sources: the recent pictures.
    QMenu *TBSubmenuItemBitMapObjectReFile = nullptr;
    class TRecentFileListItem *TBMRUListItemImagesPopup = nullptr;
    void TBSubmenuItemBitMapObjectReFilePopup();
    QToolBar *TBToolbarStandard3D = nullptr;
    void buildFileMenu3D();
    // Where the print, preview and picture export items join the File menu.
    void AddPrintItemsToFileMenu3D(QMenu *file);
    void TBItemOpenClick(QObject *sender);
    // Opens one file by its extension (else its header): a document, an operator file, a
    // table drawn in this window, or a picture for the picture tool.
    void Open(const QString &fileName, QObject *sender);
    void TBItemSaveClick();
    void TBItemSaveUnderClick();
    void TBItemNewDocumentClick();
    void TBItemCloseDocumentClick();
    void TBItemPropertiesClick();
    void TBSubMenuItemFilePopup();
    void TBSubMenuItemShowPopup();
    void TBSubmenuItemMRU2Popup();
    void TBSubmenuItemMRUPopup();
    void TBItemMRUListVisibleClick(QAction *sender);
    // Marks in the list the textures the window's objects and textured surfaces use.
    void UpdateObjectsTextures(TArrayTTexture &textures);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void buildMouseControls();
    void buildScenePopup();
    // The readout's labels refreshed at once.
    bool readoutImmediate_ = true;
    void buildEntryMenu();
    void buildValueTableItems();
    void buildFunctionMenus(QToolBar *tools, QMenu *graph);
    void buildColourMenus(QToolBar *tools, QMenu *graph);
    void buildZoomStatus(QMenu *graph);
    // The items of the zoom, tool windows, ranges, coordinates panel and font (after the
    // picture's controls and the tool menu).
    void buildToolItems3D();
    void buildBoundItems3D(QToolBar *tools, QMenu *graph);
    void buildCoordPanelItems3D(QToolBar *tools);
    void buildFontBar3D();
    QPoint coordHandleOrigin_; // the pressed handle's top-left on the screen
    void buildVideoMenu(QToolBar *tools);
    bool videoSaveDialogOpen_ = false, videoOpenDialogOpen_ = false;
    QWidget *buildEntryStatusRow(QWidget *parent);
    void placeGraphStatusRow(const std::array<int, 4> &w);
    void placeEntryStatusRow(const std::array<int, 4> &w);
    TEntryMenuItems entryMenu_;
    void onCreate();
    void syncSurfaceNodes();
    // The target, the camera's style, scale, position, direction and up vector.
    void applyCamera();
    void drawOverlayObjects(QImage &target, double ratio, bool printing);
    void showRenderUnavailable();
    QString statusAsked_; // the entry status's text as last given
    bool surfaceValuesAsked_ = false; // the values a shown value window lacks asked once
    void showEntryStatus();
    // Shown again after its sampling was cut short: the picture is completed.
    void completePicture();
    bool clone_;
    // The picture's size when a size change started (the scale is kept across it).
    QSize sizeAtResizeStart_;
    void pictureResized();
    void endOfResize();
    void startResizeEndTimer();
    QSize lastPictureSize_;
    bool sizeTracking_ = false;
    QTimer *resizeEnd_ = nullptr;
    bool created_ = false; // the creation ended: size changes redraw
    QSize fixedImageSize_;
};

// The surface takes its function's origin and its angles (teta, phi, psi).
void PlaceHeightField(TGLExtHeightField &field, const CFcomposite &f);

// The windows by identity (null until made).
TFGraphiques3D *FGraphiques3D();
TFGraphiques3D *FGraphiques3DClone();
// Makes the main window when it does not exist ("Mémoire disponible insuffisante !" and null
// when it cannot be made).
TFGraphiques3D *CreateFGraphiques3D();
// The same for the clone (the main window made first).
TFGraphiques3D *CreateFGraphiques3DClone();

// The message of a render that found no usable OpenGL (dialog 15), and its picture.
QString Render3DUnavailableText();
QImage Render3DUnavailablePicture();

} // namespace jorvane
