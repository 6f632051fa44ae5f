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

#include <array>
#include <cstdint>
#include <memory>

#include "catalogue/typingaids.h"
#include "controls/entrykeys.h"
#include "drawing/drawinghost.h"
#include "graph2d/plot/objecttables2d.h"
#include "graphwidgets/entries/entrymenu.h"
#include "graphwidgets/menus/operatormenus.h"
#include "graph3d/scene/repere3d.h"
#include "graph3d/scene/scene3d.h"
#include "graph3d/state/graph3dstate.h"
#include "graph3d/surfaces/graph3dfunctions.h"
#include "language/hosts/graphhost.h"

class QAction;
class QIODevice;
class QTimer;
class QLabel;
class QMenu;
class QPushButton;

namespace jorvane {

class TEntryRichEdit;
class TEntryStatusBar;
class TGraphImage;
class TSceneSurface;
class TSelectObject;
struct TOperatorExample;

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
                       public IGraph3DStateWindow {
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
    TObjectTables2D Objects;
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
    int VideoFrameCount = 0;
    bool AddVideoFrameRequest = false;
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
    QAction *cmdRaz = nullptr, *cmdRazMenu = nullptr, *TBItemEffacerEntreesToutes = nullptr;
    QAction *OcmdModeSuperpo = nullptr, *OcmdModeSuperpoMenu = nullptr;
    QAction *TBItemMoveXObjectToolBar = nullptr, *TBItemMoveYObjectToolBar = nullptr,
            *TBItemMoveZObjectToolBar = nullptr, *TBItemRotateFuncObjectToolBar = nullptr;
    QAction *TBSubmenuItemSaveTab = nullptr, *TBSubMenuItemSaveTabToolBar = nullptr,
            *TBItemViewTab = nullptr, *TBItemViewTabToolBar = nullptr;
    QAction *TBItemShowRepere = nullptr, *TBItemNotShowRepere = nullptr;
    // "Plei&n écran" or, while maximised, "Taille &normale" (picture 15 or 16).
    QAction *TBItemPleinEcran = nullptr;
    int PleinEcranImage = 15;
    void TBItemPleinEcranClick();
    QAction *TBItemAfficheIcones = nullptr; // "Icônes des &menus"

    // ---- Window state set at creation (the clone copies the table options of the main one)
    int AviFramesPerSecond = 0, AviFrameCount = 0, AviQuality = 0;
    bool AviManualFrames = false, AviRecording = false;
    float ZoomScale = 0; // the zoom factor is the parameters' ZoomFactor
    double PrintWidthCm = 0, PrintHeightCm = 0, PrintLeftCm = 0, PrintTopCm = 0;
    int PrintPictureLeft = 0, PrintPictureTop = 0;
    double PrintScaleX = 0, PrintScaleY = 0;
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
    QString StatusText() const;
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
    QPushButton *SpeedButtonOpenRichEditView = nullptr;
    QAction *TBItemOpenRichEditView = nullptr;
    // "&Imprimer les entrées..." while the window has entries.
    QAction *TBItemPrintEntries = nullptr;
    void PrintEntriesClick();

    // ---- Context menu of the entry (entries3d.cpp): rebuilt for the name under each click.
    void RichEditFonctionMouseDown(QPoint at, bool popUp = true);
    QMenu *TBSubmenuItemRichEditFonction = nullptr;
    QAction *TBItemDescriptionDUnOperateurRichEditFonction = nullptr,
            *TBItemExempleNumeriqueRichEditFonction = nullptr, *TBItemExempleGraphiqueRichEditFonction = nullptr,
            *TBItemEffacer = nullptr, *TBItemDecrire = nullptr, *TBItemTabSave = nullptr,
            *TBItemVisuTable = nullptr, *TBItemModifyCons = nullptr;
    QString EntryClickTableName, EntryClickConstantName, EntryClickOperatorName;
    // "voir une illustration numérique" (false) or "... graphique" (true) of the operator of the
    // description item: a graphic one goes to the clone when its standard operators' panel is
    // on, else to the main window.
    void TBItemExempleClick(bool graphic);
    // The example shown and entered: its label, caption, domain and text.
    void ShowIllustration(const TOperatorExample &example, const QString &name);
    // The operator pads this window shows (TOperatorMode): the standard panel and the palettes.
    std::array<bool, 6> PadModes{};
    bool PadModeStandard() const { return PadModes[0]; }
    // The mode command with this window's item of that mode (operators3d.cpp).
    void cmdModeStandard_Click(int mode);
    QAction *TBItemSuivant = nullptr;

    // ---- Life cycle
    // Opens the clone, brings it back or closes it.
    void cmdClone_Click();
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
    // objects, for the first two).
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
    void OnPaint();
    void GL_RenderSceneToBitMap(QImage &bitmap);
    void GL_AdapteLinesPointsWidth(float factor);
    void OrderGLSceneHeightFields();
    void ClearBmpDrawingMemFuncArrays();
    void ClearBmpDrawingMemArrays();
    TSelectObject *UpdateTabBaseGraphObject();
    void UpdateTBToolBarInsererItemsState();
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

    // ---- IGraphWindow
    bool Is3D() const override { return true; }
    IFunctionOwner *FunctionOwner() override { return &Surfaces; }
    TGraphFunctionList &FunctionList() override { return Functions; }
    bool MakeHeightField(int index) override { return Surfaces.MakeHeightField(index); }
    void RemoveHeightField(int index) override { Surfaces.RemoveHeightField(index); }
    void RemoveAllHeightFields() override { Surfaces.RemoveAllHeightFields(); }
    void TabHeightFieldAssign(int i, int j) override { Surfaces.ReassignHeightField(i, j); }
    void ExchangeHeightFields(int i, int j) override { Surfaces.ExchangeHeightFields(i, j); }
    void ClearSampleCacheKey(const QString &) override {}
    void SetAnalysisState(int state) override { AnalysisState = state; }
    void LabelErreurHasNewText(const QString &text) override;
    void EntryAppended() override;
    void UpdateCursorAndBlockPos(bool showEntryNumber) override;
    void EntryCommandsAfterStore() override;
    void CommitDomainEdits() override {}
    void DropUnkeptObjects() override {}
    void Redraw() override;
    void RebuildFunctionMenus() override {}

    // ---- IDrawingHost
    QImage *GraphBitmap() override { return &GraphBitmapImage; }
    QImage *ScreenImage() override;
    TGraphParam2D &GraphParam() override;
    TColor GraphBackColor() const override { return Params.GraphBackColor; }
    TGraphObjectTables &ObjectTables() override { return Objects.Tables; }
    int MaxObjectLevel() const override { return Objects.MaxObjectLevel(); }

    // ---- IGraph3DStateWindow: the tool windows, menus and status items come later.
    void ShowRepereStatus(bool) override {}
    void ShowRepereItems(bool on) override;
    void RefreshColorsToolWindow() override {}
    void RefreshLabelsToolWindow() override {}
    void ShowGridState(int, bool) override {}
    void ShowEntryBoldState() override {}
    void ShowBoundEdits(const std::array<double, 6> &) override {}
    void ShowAddVideoFrameItem(bool, bool) override {}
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
    QMenu *OperatorsMenu = nullptr; // "&Opérateurs"
    QMenu *TBSubMenuItemUserOperators = nullptr, *TBSubMenuItemStandOperators = nullptr,
          *TBSubmenuItemModifyCons = nullptr, *TBSubmenuItemTabSave = nullptr, *TBSubmenuItemVisuTable = nullptr;
    QAction *ActionEnregistrerLesFonctionsSous = nullptr, *ActionEnregistrerLesFonctionsDirect = nullptr,
            *ActionChargerDesFonctions = nullptr;
    QAction *TBItemMemoriser = nullptr, *TBItemEraseAllOperators = nullptr, *TBItemEraseSomeOperators = nullptr,
            *TBItemRenameOperator = nullptr, *TBItemOperatorsAsDefault = nullptr,
            *TBItemOperatorsDescription2 = nullptr, *TBItemListeOperateurs = nullptr,
            *TBItemListeOperateursMenu1 = nullptr, *TBItemListeOperateursMenu2 = nullptr,
            *OcmdFHistorique = nullptr, *Historique1 = nullptr, *TBItemAlgoParameters = nullptr,
            *TBItemAbout = nullptr, *TBItemAllQuit = nullptr;
    QPushButton *SpeedButtonPunaise = nullptr;
    bool FunctionNewsPinned = false;
    TOperatorMenuSet operatorMenuSet() const;
    // Builds the operators menu, the pad items and the operator tool bar (at creation).
    void buildOperatorControls();
    // Rebuilds the stored-operator menus of both 3D windows and of the calculator, then the
    // operator menus.
    void PListeDesFonctions();
    void PListeDesOperateurs();
    void EnableStoredOperatorCommands(bool enabled);
    void FonctionsItems_Click(QAction *sender);
    void OperateursItems_Click(QAction *sender);
    // The tick of the operator-list items of every window.
    static void CheckListeOperateursItems(bool checked);
    void ResetMemoriseCommand();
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void buildEntryMenu();
    TEntryMenuItems entryMenu_;
    void onCreate();
    void syncSurfaceNodes();
    // The target, the camera's style, scale, position, direction and up vector.
    void applyCamera();
    void drawOverlayObjects(QImage &target, double ratio, bool printing);
    void showRenderUnavailable();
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
