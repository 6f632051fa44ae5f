#pragma once
// The 3D graph window: the function entry and its status, the picture of the scene rendered
// off screen with the drawing objects laid over it, the parameters (TGraph3DState), the
// functions with their surfaces (TGraph3DFunctions) and the scene with its frame of axes.
// Two instances at most: the main window ("FGraphiques3D") and its clone ("FGraphiques3D_1").
// The redraws (full, quick) and the paint are in redraw3d.cpp, the surface settings applied
// by the full redraw in surfacesettings3d.cpp.
#include <QImage>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>

#include "drawing/drawinghost.h"
#include "graph2d/plot/objecttables2d.h"
#include "graph3d/scene/repere3d.h"
#include "graph3d/scene/scene3d.h"
#include "graph3d/state/graph3dstate.h"
#include "graph3d/surfaces/graph3dfunctions.h"
#include "language/hosts/graphhost.h"

class QAction;
class QLabel;
class QPushButton;

namespace jorvane {

class TEntryRichEdit;
class TEntryStatusBar;
class TGraphImage;
class TSceneSurface;
class TSelectObject;

// What asked for a full redraw, where it matters: the three erase commands.
enum class TRedraw3DSender : std::uint8_t { None, CmdRaz, CmdRazMenu, EffacerEntreesToutes };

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

    // ---- Entry
    // Enter (13) analyses the editor's text while the editor is ready.
    void RichEditFonction_OnKeyPress(int key);
    void ButtonOk_Click();
    int AnalysisState = 4;
    QString StatusText() const;
    // The erase commands: the picture drawn again without the entries' functions (and the
    // objects, for the first two).
    void cmd_Raz(TRedraw3DSender sender);
    void cmdModeSuperpo_OnClick();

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
    void EntryAppended() override {}
    void UpdateCursorAndBlockPos(bool showEntryNumber) override;
    void EntryCommandsAfterStore() override {}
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void onCreate();
    void syncSurfaceNodes();
    // The target, the camera's style, scale, position, direction and up vector.
    void applyCamera();
    void drawOverlayObjects(QImage &target, double ratio, bool printing);
    void showRenderUnavailable();
    bool clone_;
    bool entryReady_ = true;
    bool created_ = false; // the creation ended: size changes redraw
    QSize fixedImageSize_;
};

// The windows by identity (null until made).
TFGraphiques3D *FGraphiques3D();
TFGraphiques3D *FGraphiques3DClone();
// Makes the main window when it does not exist ("Mémoire disponible insuffisante !" and null
// when it cannot be made).
TFGraphiques3D *CreateFGraphiques3D();

// The message of a render that found no usable OpenGL (dialog 15), and its picture.
QString Render3DUnavailableText();
QImage Render3DUnavailablePicture();

} // namespace jorvane
