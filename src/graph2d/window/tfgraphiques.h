#pragma once
// The 2D graph window: the function entry with its buttons and status, the graph image that
// shows GraphBitmap, the function-news panel with the extremes of the last function, the
// clone ("FGraphiques_1"), the operator-panel modes, and the life of the window. The plotting
// itself is TGraph2DCore's; the calculator window, the operator pads and the 3D window are
// reached through small interfaces.
#include <QImage>
#include <QMainWindow>
#include <QPointF>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/typingaids.h"
#include "common/maths/planetypes.h"
#include "drawing/objects/baseobject.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/objects/texturetable.h"
#include "controls/entries/entrykeys.h"
#include "graph2d/documents/documentshare2d.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "graphwidgets/entries/entrymenu.h"
#include "graphwidgets/links/calculatorlinks.h"
#include "graphwidgets/links/graphlinks.h"
#include "graphwidgets/menus/entryfontbar.h"
#include "graphwidgets/menus/operatormenus.h"
#include "graphwidgets/panels/panelowner.h"
#include "graphwidgets/tables/tabsaveformat.h"
#include "graphwidgets/window/graphimage.h"
#include "graphwidgets/window/windowtexts.h"
#include "graphwidgets/documents/printpreview.h"
#include "graphwidgets/objects/unmarkedpicture.h"
#include "graph2d/plot/redraw2d.h"
#include "graph2d/window/zoom2d.h"
#include "language/compiled/cfcompositehost.h"
#include "language/entry/graphcommandtarget.h"
#include "language/hosts/graphhost.h"
#include "language/optable/operatorexamples.h"

class QAction;
class QFont;
class QComboBox;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTimer;
class QVBoxLayout;
class QToolBar;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QPrinter;
class QToolButton;

namespace jorvane {

class TEntryRichEdit;
class TEntryStatusBar;

class TObjectTables2D;

class TFGraphiques : public QMainWindow,
                     public IGraphWindow,
                     public IFunctionOwner,
                     public IRedrawWindow2D,
                     public IDrawingHost,
                     public IPanelOwner,
                     public IGraphImageMouse,
                     public IPrintPreviewOwner,
                     public IGraphCommandTarget,
                     public IMultiConstantOwner,
                     public TEntryFontBar {
    Q_OBJECT
public:
    // The main window, or the clone when `clone` (component name "FGraphiques_1").
    explicit TFGraphiques(bool clone, QWidget *parent = nullptr);
    ~TFGraphiques() override;

    bool IsClone() const { return clone_; }
    TGraph2DCore Core;

    // ---- Entry
    // The key-press handler, and the way other windows send the editor's text: Enter (13)
    // analyses it while the editor is ready.
    void RichEditFonction_OnKeyPress(int key);
    // The analysis of the editor's text (and the redraw when it drew nothing).
    void ButtonOk_Click();
    void ApplyGraphParam(const TGraphParam2D &record);
    // The state and text of the entry status.
    int AnalysisState = 4;
    QString StatusText() const override;
    // The state the entry status shows: AnalysisState, unless it says the function is drawn
    // while the picture is incomplete.
    int ShownAnalysisState = 4;

    // ---- Picture
    void OnPaint() override;
    void bmpDrawing(TEraseKind erase = TEraseKind::None) { Core.bmpDrawing(erase); }
    // Fixes the size of the graph image (the headless driver).
    void SetImageSize(int w, int h);
    void PanelGraphique_OnResize();
    // The hint of the image after a hit (empty: none shown).
    void UpdateImageGraphiqueHint(bool forClick, const TGraphHit &hit,
                                  const std::vector<int> &functionFlags);
    void affichePanelFunctionNews();
    void PanelFunctionNewsRepositionning();
    // The domain edits of the tool bar show the domain ("%.4g") and the scales ("%5.2e").
    void RefreshDomainEdits();
    // The window's colours join the shared palette.
    void CreateColorDialogAndAddSelfColorsToContainer();

    // ---- Drawing tools and insertion (drawingtools2d.cpp, insertobject2d.cpp)
    // The armed tool (0: "Mode normal"; 1 selection, 2 group frame, 9 picture, 10..51 shapes
    // of kind code - 5, 52 text, 53 fill zone, 54 line, 55 arrow) and its checked item.
    uint8_t InsertToolCode = 0;
    QAction *InsertToolItem = nullptr;
    QToolBar *TBToolbarInserer = nullptr;   // "Dessiner/insérer"
    QToolBar *TBToolbarMouseMode = nullptr; // "Mode normal", group frame, selection
    QMenu *TBSubmenuItemInserer = nullptr;  // "dessiner/insérer": every tool as a menu item
    QAction *TBItemNormalMode = nullptr;        // "Mode normal"
    QAction *TBItemGroupObjectToolBar = nullptr; // "Sélection d'un groupe d'objets"
    QAction *TBItemSelectObjectToolBar = nullptr; // "Sélection d'une zone"
    QAction *TBItemFillZoneObject = nullptr;       // "remplir une zone" (menu)
    QAction *TBItemFillZoneObjectModify = nullptr; // "modifier le remplissage de la zone"
    std::unique_ptr<QImage> PendingPicture; // what tool 9 inserts
    QString PendingText;                    // what tool 52 inserts
    TBaseGraphObject *InsertedObject = nullptr; // made by the current press until the release
    bool InsertionDone = false;
    bool FirstMoveAfterInsert = false;
    bool CreatingFreePolygon = false;
    // The left button went down on an object, a new object or the zoom box and is held.
    bool MouseDragging = false;
    // An object is being moved, resized, rotated or reshaped.
    bool ObjectInteraction = false;
    TPoint BitMapDragPoint, GroupDragPoint, ArrowDragPoint;
    // Where the graph's context menu last opened (screen); commands from it place objects there.
    TPoint MenuScreenPoint;
    // The graph elements picked for highlighting and the context-menu commands.
    TGraphHit GraphPick;
    // Arms the tool of a tool-bar or menu item (an item of no tool gives "Mode normal").
    void TBItemRectangleObjectToolBarClick(QAction *sender);
    void TBItemFillZoneObjectClick(QAction *sender);
    void UnCheckTBToolBarInsererItems() override;
    // The object of the armed tool at pixel (X, Y) of the graph image.
    void InsertObject(int X, int Y);
    // The release that ends an insertion (InsertionDone set).
    void EndInsertion(int X, int Y);
    // A vertex at (X, Y) for the free shape being built (first: the press that inserted it).
    void AddFreePolygonVertex(int X, int Y, bool first);
    // Ends the free shape being built: selected, "Mode normal".
    void FinishFreePolygon();
    void UnSelectImageObjectsWithoutDrawing() override;
    void UnselectImageObjects();
    void SelectAllImageObjects();
    // The position in its own list of the object at Index of the depth table (-1: none).
    int FindIOriginInTabBase(int index, TGraphObjectType kind) const;
    // The index of the first sub-item of Item named Name; -1 when none.
    int IndiceFromItemName(QAction *item, const QString &name) const;
    void UpdateRegions();
    // Pixel of the graph image to world point.
    QPointF PixelToWorld(int X, int Y) const;
    // The graph redrawn from the cached samples (fill zones filled again when refill). The
    // redraw shows the picture once, whether the caller asks for it (repaint) or not.
    void RedrawObjects(bool refill = false, bool repaint = true);

    // ---- Mouse on the graph image (mouse2d.cpp, objectmouse2d.cpp)
    // Sender: the graph image, or the window when a file opening simulates a press.
    void FGraphiques_OnMouseDown(QObject *sender, Qt::MouseButton button,
                                 Qt::KeyboardModifiers shift, int X, int Y);
    void FGraphiques_OnMouseMove(QObject *sender, Qt::MouseButtons buttons,
                                 Qt::KeyboardModifiers shift, int X, int Y);
    void FGraphiques_OnMouseUp(QObject *sender, Qt::MouseButton button,
                               Qt::KeyboardModifiers shift, int X, int Y);
    void ObjectMouseDown(bool &hit, int X, int Y);
    void ObjectMouseMove(int X, int Y, bool &hit);
    void ObjectMouseUp();
    // The fields the objects' mouse (graphwidgets/objects/objectmouse.h) reads and writes.
    struct TObjectMouseState objectMouseState();
    // The pointer's coordinates in Editx, Edity, Editi, editj.
    void ShowPointerCoordinates(int X, int Y);
    bool ObjectHit = false;
    bool SkipNextMouseDown = false;
    TPoint TextDragPoint;
    double TextRotationStart = 0, BitMapRotationStart = 0, GroupRotationStart = 0;
    // The zoom box: press point, current point, and the inverted frame on the screen.
    TPoint ZoomBoxFrom, ZoomBoxTo;
    TRect ZoomBoxRect;
    bool ZoomBoxShown = false;
    // The graph elements under a point: with show, the editor of the picked axis end, axis
    // title, axis values or drawing object, else the graph's context menu showing the items of
    // the picked elements (contextmenus2d.cpp); without show, only the hint and the hand
    // cursor. True when one was hit.
    bool ImageGraphiquePopups(int X, int Y, bool show);
    // The Edit menu's items follow the selection and the clipboard (editmenu2d.cpp).
    void TBSubMenuItemEditionPopup();

    // ---- Drawing order, erasing, double-click (objectorder2d.cpp)
    QMenu *TBSubmenuItemObjectOrdre = nullptr; // "Ordre"
    // Where the one object concerned by the order commands stands, when there is one.
    struct TOrderPlace {
        bool One = false, Front = false, Back = false;
        // A single object alone at the back and in front cannot move.
        bool Offered() const { return One && !(Front && Back); }
    };
    TOrderPlace orderPlace();
    // Their data() is their Tag: -1 for the objects, a function index + 1 for a function.
    QAction *TBItemMettreAvantPlan = nullptr;   // "mettre au premier plan"
    QAction *TBItemMettreArrierePlan = nullptr; // "mettre à l'arrière-plan"
    QAction *TBItemAvancer = nullptr;           // "avancer"
    QAction *TBItemReculer = nullptr;           // "reculer"
    QAction *TBItemShowRepere = nullptr;        // "repère"
    QAction *TBItemNotShowRepere = nullptr;     // "pas de repère"
    QAction *TBItemSupprFillZoneObject = nullptr; // "Supprimer le remplissage de la zone"
    void TBItemMettreArrierePlanClick(QAction *sender);
    void TBSubmenuItemObjectOrdreSelect(QMenu *sender);
    // "Ordre" offered exactly when one object is concerned by the order commands and it can
    // move; kept as the objects, the selection and the open editors change.
    void UpdateObjectOrderItem();
    void TBSubMenuItemFunctionContainerOnPopup(QMenu *sender);
    void EraseObject();
    void TBItemSupprFillZoneObjectClick();
    void ClearGraphBZone();
    void ImageGraphiqueDblClick(QObject *sender, int X, int Y);
    // IGraphImageMouse: the image's mouse goes to the handlers above.
    void ImageMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int X,
                        int Y) override;
    void ImageMouseMove(QObject *sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int X,
                        int Y) override;
    void ImageMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int X,
                      int Y) override;
    void ImageDoubleClick(QObject *sender, int X, int Y) override;
    void TBItemShowRepereClick(QAction *sender);

    // ---- The key receiver and the graph selection (graphselection2d.cpp)
    QLineEdit *EditKeyReceiver = nullptr; // hidden: takes the keys once the graph was clicked
    bool GraphSelectedFlag = false;
    bool GraphSelected() const override { return GraphSelectedFlag; }
    void SetGraphSelected(bool value) override { GraphSelectedFlag = value; }
    void SetEditKeyReceiverFocused();
    void EditKeyReceiverExit();
    void UnSelectGraph();
    // The receiver's and the window's keys (keyboard2d.cpp): an arrow key (Qt key code) moves
    // every selected object one pixel; F7, F8, F9 take screen captures when the capture keys
    // are on. Every key is consumed: key becomes 0.
    void EditKeyReceiverKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    // One pixel step of an object for an arrow key, committed at once.
    void MoveSelectedObjectByKey(TBaseGraphObject *object, int key);
    // "Copier le graphique": the picture without selection marks or graph frame put on the
    // clipboard, then the selection as it was.
    void CopierLeGraphiqueClick();
    QAction *TBItemCopierLeGraphique = nullptr;        // "Copier le &graphique" (Edit menu)
    QAction *TBItemCopierLeGraphiqueToolBar = nullptr; // "Copier le graphique" (tool bar)
    // The picture of the image on the clipboard; false without a clipboard or a picture.
    static bool ImageGraphiqueCopyToClipBoard(const TGraphImage *image);

    // ---- Drivers (toolcodes2d.cpp)
    // Arms the tool of that code as its tool-bar item would; false when no item has the code.
    bool ArmToolByCode(int code);

    // ---- Life cycle
    void cmdExit_Click() { close(); }
    void cmdClone_Click();
    void cmdFGraphiques3D_Click();
    // Shows the hidden window at the top of the screen, its right edge `margin` pixels from the
    // screen's (the calculator's command, 10; the clone's, 0), without a redraw per resize.
    void ShowAtTopRight(int margin);
    void cmdModeSuperpo_OnClick();
    void cmdModeStandard_Click(QAction *sender);
    bool BCreated = false;
    bool BShowing = false;
    bool BModeSuperpo = false;
    std::array<bool, OperatorModeCount> Modes{};
    // Options of the tabulated export of the functions (handed to the export dialog).
    struct TabSaveOptions : TTabSaveFormat {
        bool BTabSaveX = true, BtabSaveRe = true, BtabSaveReT = true,
             BtabSaveReFx = true, BtabSaveReFy = true;
        QString Text;
    } TabSave;
    // Where the picture goes on the printed page (kept from one preview or printout to the next).
    TPrintLayout PrintLayout;

    // ---- Controls (object names as the design names them)
    TGraphImage *ImageGraphique = nullptr;
    TEntryRichEdit *RichEditFonction = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *effacerentrees = nullptr;
    QPushButton *cmdRichEditFonctionRaz = nullptr;
    QWidget *PanelFunctionNews = nullptr;
    QLabel *LabelFmin = nullptr;
    QLabel *LabelFmax = nullptr;
    QLabel *LabelEnPlus = nullptr;
    QLabel *LabelEntrezVotreFonction = nullptr;
    std::array<TEntryStatusBar *, 3> StatusBarRichEditFonction{};
    QAction *OcmdClone = nullptr;
    QAction *Clnedelafentregraphique1 = nullptr;
    QAction *TBItemGraphique3D = nullptr;
    QAction *OcmdFGraphiques3D = nullptr;
    QAction *OcmdModeSuperpo = nullptr;
    QAction *OcmdModeSuperpoMenu = nullptr;
    std::array<QAction *, OperatorModeCount> ModeItems{};
    std::array<QAction *, OperatorModeCount> ModeMenuItems{};
    QAction *TBItemMemoriser = nullptr;
    // The domain in the tool bar: Xmin, Xmax, Ymin, Ymax, DX, DY, XScale, YScale.
    std::array<QLineEdit *, 8> DomainEdits{};

    // ---- Operator menus: every operator that can be typed, inserted into the entry.
    QMenu *OperatorsMenu = nullptr;                 // "Opérateurs"
    QMenu *TBSubMenuItemUserOperators = nullptr;    // the stored operators
    QMenu *TBSubMenuItemStandOperators = nullptr;   // variables and built-in operators
    QMenu *TBSubmenuItemModifyCons = nullptr;
    QMenu *TBSubmenuItemTabSave = nullptr;
    QMenu *TBSubmenuItemVisuTable = nullptr;
    QAction *ActionEnregistrerLesFonctionsSous = nullptr;
    QAction *ActionEnregistrerLesFonctionsDirect = nullptr;
    // Rebuilds the stored-operator menus of both 2D windows (the save commands on exactly
    // when an operator is stored), then the operator menus.
    void PListeDesFonctions();
    // Rebuilds the "&Variables et opérateurs" menus of both 2D windows.
    void PListeDesOperateurs();
    // Inserts the stored operator of the item into the entry of the window owning its menu.
    void FonctionsItems_Click(QAction *sender);
    // Inserts the variable or built-in operator of the item the same way.
    void OperateursItems_Click(QAction *sender);
    // The drawn functions that depend on Name lose their samples and are computed again.
    void StoredOperatorChanged(const QString &name);
    // Stored operators were erased (SlotNames: the names the slots held before): each drawn
    // function is bound again by name; one calling an erased operator is dropped.
    void StoredOperatorsErased(const std::vector<QString> &slotNames);
    // The memorise command hidden and off until the analysis offers a definition again; the
    // definition offered is forgotten.
    void ResetMemoriseCommand();
    // The memorise command of the window's button and items: the definition its entry offers
    // is stored, the save commands of the stored operators on.
    void AOLButtonMemoriserClick();

    // ---- Zoom and domain (zoom2d.cpp)
    QMenu *TBSubmenuItemZoom = nullptr;            // "Zoom"
    std::array<QAction *, ZoomItemCount> ZoomMenuItems{}; // by position, separators included
    QAction *TBItemFixerDomaine = nullptr;
    int FixerDomaineImage = 0; // 0: fixing state, 4: restoring state
    QMenu *TBSubMenuItemGraph = nullptr;           // "&Graphique"
    QAction *cmdRazMenu = nullptr;
    QAction *TBItemZoomPlus = nullptr;
    QAction *TBItemZoomMoins = nullptr;
    QAction *TBItemRecomputeAllFunctions = nullptr;
    // The fixed items (sender: one of them; anything else is ignored).
    void TBItemZoom100Click(QAction *sender);
    void ZoomPerso(double factor);
    void TBItemZoomAutoClick(QAction *sender);
    // Before the Zoom submenu opens: check marks and "Automatique".
    void TBSubmenuItemZoomPopup();
    // "Zoom a&vant" and "Zoom a&rrière": the next fixed item on the ladder.
    void TBItemZoomPlusMoinsClick(QAction *sender);
    void FixerDomaineClick();
    void UpdateTBItemFixerDomaine(bool restore, bool enabled);
    // An edit of the domain (its place in DomainEdits) accepts a text: the value goes through
    // the tool windows' rules and the text of the value in force comes back.
    QString DomainEditAccept(int edit, const QString &text);
    void TBSubMenuItemGraphPopup();
    void UpdateGraphParam();

    // ---- Status rows (statusbars2d.cpp)
    QWidget *PanelStatusGraphique = nullptr;
    QWidget *PanelSubStatusGraphique = nullptr;
    std::array<TEntryStatusBar *, 4> StatusBarGraphique{};
    std::array<QWidget *, 3> SplitterSBG{};
    QToolBar *TBToolbarSBG0 = nullptr;
    QToolBar *TBToolbarSBG1 = nullptr;
    QAction *TBItemGrilleStatusBarreGraphique = nullptr; // "Tracer la grille"
    QAction *TBSubmenuItemGrilleToolsGraphique_2 = nullptr; // "Grille"
    QAction *TBVisibilityToggleItemStatusBarGraphique = nullptr;
    QAction *TBVisibilityToggleItemStatusBarRichEdit = nullptr;
    QWidget *PanelSubStatusRichEdit = nullptr;
    std::array<QWidget *, 2> SplitterRE{};
    QToolButton *PanelOpenRichEditView = nullptr;
    // Widths the texts need: graph bars 0 .. 3, then editor bars 0 .. 2.
    std::array<int, 7> StatusNeedWidth{};
    void UpdateStatusBarGraphiques();
    // Distribute the width of a row: its new width, or -1 to refit after a text changed;
    // previousWidth: the row's width before a resize (-1: its width now).
    void AdjustStatusBarsGraphique(int newWidth, int previousWidth = -1);
    void AdjustStatusBarsRichEdit(int newWidth, int previousWidth = -1);
    void TBItemGrilleStatusBarreGraphiqueClick();

    // ---- Window layout, info panels and caption (windowlayout2d.cpp)
    QSplitter *SplitterHautBas = nullptr;
    QWidget *PanelHaut = nullptr;
    QWidget *PanelBas = nullptr;
    QWidget *PanelGraphique = nullptr;
    QWidget *PanelCoordonnees = nullptr;
    QLabel *Editx = nullptr, *Edity = nullptr, *Editi = nullptr, *editj = nullptr;
    QAction *Coordonnesdupointeur1 = nullptr;
    QAction *TBItemPanelFunctionNews = nullptr;
    // The tool-bar twins of the two panels' menu items.
    QAction *cmdVisuPanelCoordonnees = nullptr, *TBItemToolsPanelFunctionNews = nullptr;
    QToolButton *SpeedButtonPunaise = nullptr;
    QAction *TBItemPleinEcran = nullptr;
    int PleinEcranImage = 15;
    // While set, a resize of the graph stretches the picture instead of redrawing it.
    bool BSuspendResizeRedraw = false;
    bool BFirstShow = true;
    struct TRestoreLayout {
        int Height = 0, Width = 0, HautHeight = 0, HautWidth = 0;
    } RestoreLayout;
    struct TPanelDragState {
        int StartLeft = 0, StartTop = 0, MouseX = 0, MouseY = 0;
        QPoint GripOrigin; // the grip's top-left on the screen when the drag began
        bool Dragging = false;
        int NewLeft = 0, NewTop = 0;
        QRect FocusRect;
    };
    std::array<TPanelDragState, 2> PanelDrag; // coordinates, function news
    void FormShow();
    bool FormCloseQuery();
    void TBItemPleinEcranClick();
    void PanelCoordonneesQuitClick();
    void PanelFunctionNewsQuitClick();
    void SpeedButtonPunaiseClick();
    // The drags of an info panel by its grip (0 coordinates, 1 function news); x, y in the grip.
    void InfoPanelMouseDown(int panel, int x, int y);
    void InfoPanelMouseMove(int panel, int x, int y);
    void InfoPanelMouseUp(int panel);
    QString GetCaptionText() const;
    void RefreshCaption();
    // The end of a size or move (the debounce timer of the resizes stands for it).
    void SizeMoveEnded();
    // ---- Function editor (functioneditor2d.cpp)
    // False only while an Enter is analysed: keys and the analyse command wait.
    bool EntryReady = true;
    // The operator hint under the mouse is shown only while this holds.
    bool MouseHintsAllowed = true;
    TEntryRecallKeys RecallKeys;
    // A key of the editor: key-down, then the key itself; true when the editor must not see it.
    bool RichEditFonctionKeyEvent(QKeyEvent *event);
    bool RichEditFonction_KeyDown(int key);
    void RichEditFonctionKeyUp(int key);
    void cmdExe_Click();
    // Draws: the erase commands (cmdRaz, cmdRazMenu, TBItemEffacerEntreesToutes) redraw the
    // graph; the others analyse the entry.
    void cmd_Raz(QObject *sender);
    void cmdRichEditFonctionRaz_Click();
    void hautClick();
    void basClick();
    // Shows the current entry of the window's list in the editor.
    void UpdateEntrees(bool caretToStart);
    void TBItemEffacerEntreeCoursClick();
    // The entry list of the window is now empty: the buttons and items that walk, print, show
    // or erase entries are disabled.
    void DisableEntryControls();
    // An operator button dropped on an entry box of this window.
    void Button1EndDrag(QObject *button, QWidget *target);
    // The prompt, the next-illustration item and the caption as before an illustration.
    void ResetPrompt();
    // An illustration's caption is shown (the prompt reset gives the window's own back).
    bool IllustrationCaption = false;
    // The window's entry list and current index.
    QStringList *EntryTexts() const;
    int *CurrentEntry() const;
    QPushButton *haut = nullptr;
    QPushButton *bas = nullptr;
    QPushButton *cmdGraph = nullptr;
    QPushButton *cmdRaz = nullptr;
    QPushButton *SpeedButtonOpenRichEditView = nullptr;
    QAction *TBItem16 = nullptr;
    QAction *TBItemCmdExe = nullptr;
    QAction *TBItemCmdRaz = nullptr;
    QAction *TBItemEffacerEntreeCours = nullptr;
    QAction *TBItemEffacerEntreesToutes = nullptr;
    QAction *TBItemPrintEntries = nullptr;
    QAction *TBItemPrintEntriesToolBar = nullptr;
    QAction *TBItemOpenRichEditView = nullptr;
    QAction *TBItemSuivant = nullptr;
    QMenu *TBSubmenuItemEffacerEntrees = nullptr;

    // ---- Editor commands (editorcommands2d.cpp)
    QString PopupTableName, PopupConstantName, PopupOperatorName;
    // Where the editor's popup opened (screen), the place of the dialogs it opens;
    // (-32000, -32000) after the colours menus opened: the dialogs take their default place.
    QPoint EditorPopupPoint{-32000, -32000};
    QMenu *TBSubmenuItemRichEditFonction = nullptr;
    TEntryMenuItems EntryMenu; // its items
    QAction *TBItemDescriptionDUnOperateurRichEditFonction = nullptr;
    QAction *TBItemExempleNumeriqueRichEditFonction = nullptr;
    QAction *TBItemExempleGraphiqueRichEditFonction = nullptr;
    QAction *TBItemMemoriserPopup = nullptr;
    QAction *TBItemEffacer = nullptr;
    QAction *TBItemDecrire = nullptr;
    QAction *TBItemTabSave = nullptr;
    QAction *TBItemVisuTable = nullptr;
    QAction *TBItemModifyCons = nullptr;
    // The value of the stored constant Name changed in its dialog, shown at a screen point
    // (both coordinates DefaultDialogPosition: centred); nothing when Name is no stored constant.
    void ModifierUneConstante(const QString &name, QPoint position);
    // An item of "Modifier la v&aleur d'une constante" (its caption is the constant's name).
    void SubItemModifyConsClick(QAction *item);
    // The editor pop-up's item: the constant under the mouse, the dialog at the click.
    void TBItemModifyConsClick();
    // What the constants items of every graph window do, through the main 2D window's dialog:
    // the constant an item names (its caption, "&&" read as "&"), the dialog centred; or the
    // constant name, the dialog at position (nothing when name is empty).
    static void ModifyConstantOfItem(const QAction *item);
    static void ModifyConstantAt(const QString &name, QPoint position);
    // Fills the editor's context menu for a click at `at` (editor coordinates); popUp opens it.
    void RichEditFonctionMouseDown(QPoint at, bool popUp = true);
    // The operator name written under the point of the editor; empty when none.
    QString TBSubMemuItemRichEditFonctionBeforepopup(QPoint at) const;
    void TBItemDescriptionDUnOperateur2Click();
    void TBItemExempleClick(QAction *sender);
    void TBItemSuivantClick();
    // An operator's graphic example typed in and drawn: the label line, the caption with the
    // phrase of the member that shows it, the example's domain, the next-illustration item
    // when there are more.
    void showIllustration(const TOperatorExample &example, const QString &name,
                          const QString &phrase = QStringLiteral("illustration des operateurs standard"));
    void TBItemEffacerEntreesToutesClick();
    // Removes the function drawn from entry `entryIndex` and renumbers the later entries.
    void TabTextIndiceDeleteTextIndex(int entryIndex);
    // "&Imprimer les entrées...": the print dialog, then the entries printed.
    void PrintEntriesClick();
    bool PrintDlgFonctionAccept(QPrinter &printer);
    // Whether function n lies under the pixel (x, y) of the graph (the hit test of a click).
    bool ContainFunction(int x, int y, int n, int radius, int tolerance) const;

    // ---- IGraphWindow
    bool Is3D() const override { return false; }
    IFunctionOwner *FunctionOwner() override { return this; }
    TGraphFunctionList &FunctionList() override { return Core.Functions; }
    bool MakeHeightField(int) override { return true; }
    void RemoveHeightField(int) override {}
    void RemoveAllHeightFields() override {}
    void TabHeightFieldAssign(int, int) override {}
    void ExchangeHeightFields(int, int) override {}
    void ClearSampleCacheKey(const QString &expressionText) override;
    void SetAnalysisState(int state) override;
    void LabelErreurHasNewText(const QString &text) override;
    void SetMemoriseOffer(const QString &caption) override;
    QString EntryText() const override;
    void EntryAppended() override;
    void UpdateCursorAndBlockPos(bool showEntryNumber) override;
    void EntryCommandsAfterStore() override;
    void CommitDomainEdits() override; // axesgraph2d.cpp
    void DropUnkeptObjects() override; // objectorder2d.cpp
    void Redraw() override;
    void RebuildFunctionMenus() override; // functionmenus2d.cpp

    // ---- IFunctionOwner
    TFunctionOwnerKind OwnerKind() const override { return fokGraph2D; }
    TFunctionDefaults2D &FunctionDefaults2D() override;
    TFunctionDefaults3D *FunctionDefaults3D() override { return nullptr; }

    // ---- IRedrawWindow2D
    void SynchroniseEntry() override;
    void RefreshToolWindows() override;
    void SetFixedDomainItem(bool restoreState, bool enabled) override
    {
        UpdateTBItemFixerDomaine(restoreState, enabled);
    }
    void EraseEntry(TEraseKind kind) override;
    void HideReport() override;
    void ShowReport(const TExtremesReport &report, bool colourLabels, bool showPanel) override;
    void PaintNow() override { OnPaint(); }
    void AfterRedraw(bool hasFunctions) override; // valuetables2d.cpp
    void EnableValueTableItems(bool hasFunctions) override; // toolwindows2d.cpp
    void PictureCompleteness(bool incomplete) override;
    void SetBusyCursor(bool busy) override;
    // "Tracer la grille" and "Grille" checked as on, the grid's colour, style and width
    // submenus enabled exactly when on (statusbars2d.cpp).
    void ShowGridState(bool on) override;

    // ---- IDrawingHost (graphobjects2d.cpp)
    QImage *GraphBitmap() override { return &Core.Plot.GraphBitmap; }
    QImage *ScreenImage() override;
    TGraphParam2D &GraphParam() override;
    TGraphBackgroundParam *GraphBackground() override;
    TColor GraphBackColor() const override { return Core.Graph.GraphBackColor; }
    TGraphObjectTables &ObjectTables() override;
    int MaxObjectLevel() const override;
    bool BitMapObjectGraphBackGround() const override;
    void SetModified() override;
    void AddColor(TColor color) override;
    // Every window with colour menus rebuilds them from the shared palette.
    void UpdateAllToolBarColors() override;
    // The graph image shows the cursor number the objects ask for (objectcursor2d.cpp).
    void SetImageCursor(int cursor) override;

    // ---- The window's share of a document (documentshare2dwindow.cpp). Writers throw
    // BinaryFieldError when a write fails; readers show "Le fichier %s n'est pas un fichier
    // Jorvane valide!" and return false when the share is damaged, the window left as it was.
    void WriteGraphParamToFile(BinaryWriter &f, const QString &fileName);
    bool LoadGraphParamFromFile(BinaryReader &f, const QString &fileName);
    // Documents "documentJorvane1.0".
    bool LoadGraphParamV10FromFile(BinaryReader &f, const QString &fileName);
    void WriteObjectsToFile(BinaryWriter &f, const QString &fileName);
    bool LoadObjectsFromFile(BinaryReader &f, const QString &fileName);
    void WriteFunctionsToFile(BinaryWriter &f, const QString &fileName);
    // version: the document's header text.
    bool LoadFunctionsFromFile(BinaryReader &f, const QString &fileName, const QString &version);
    // Functions, caches and layout read by ReadFunctionShare become the window's.
    void ApplyFunctionShareRead(TFunctionShare2D &share);
    // The sizes of the window's parts as documents keep them, and their restore.
    TGraphWindowLayout DocumentLayout() const;
    void RestoreDocumentLayout(const TGraphWindowLayout &layout);
    // Set while a stored layout is restored: resizes do not redraw.
    bool LayoutRestoring = false;
    // The size the window settled at, and the sizes of a document read while it was hidden.
    TWindowSizing Sizing;
    void RestoreDocumentSizes(const TGraphWindowLayout &layout);
    // Whether a stored layout is one the window had: the graph pane at least as high as the
    // window lets it be and holding the graph. A window never laid out (saved before it was
    // ever shown, or driven headless) wrote the sizes of panels that had none.
    bool LayoutWasLaidOut(const TGraphWindowLayout &layout) const;

    // ---- Drawing order and graph selection: the "repère" submenu, the frame of a selected graph
    QMenu *TBSubmenuItemShowRepere = nullptr; // "repère"
    // The dashed inverted frame round a picture.
    void SelectGraph(QImage &picture);
    void FramePicture(QImage &picture) override;
    // The receiver's key and focus handling; it goes before the rest of the window.
    std::unique_ptr<QObject> KeyReceiverFilter;

    // ---- Mouse on the graph image, what the handlers share (mouse2d.cpp, objectmouse2d.cpp)
    // The drag feedback of OnPaint while objects are dragged: the dotted outlines of the
    // dragged objects, or the redrawn picture when the drag draws no outline.
    void PaintObjectDrags();
    // The press that inserted the object being drawn.
    TPoint InsertPressPoint;
    // The template an item of the stored-operator (storedOperator) or operator menus inserts.
    static QString OperatorItemTemplate(const QAction *item, bool storedOperator);
    // View of all entries (entryview2d.cpp): its dock and splitter above the editor, the toggle.
    void BuildEntryViewPanels();
    // Gives the editor's panel its smallest height for what it holds now; that height.
    int KeepEditorPanelFloor();
    void SpeedButtonOpenRichEditViewClick();

    // ---- Completion, argument hint and operator hint of the function editor (typingaids2d.cpp)
    // The editor's pop-ups, owned by the window and null when absent: the completion list of
    // operator names, the argument hint of the call around the caret, the operator hint under
    // the mouse (alive only while shown). The aids of catalogue/typingaids hold them.
    class TOpPopupDownComboList *CompletionList = nullptr;
    class TOperatorKeyboardInfoWindow *ArgumentHintWindow = nullptr;
    class TOperatorInfoWindow *OperatorHintWindow = nullptr;
    TTypingAids TypingAids;
    // Connects the aids to the editor (end of the editor's construction).
    void InitTypingAids();
    // Completion of the name before the caret: data is the editor's text up to the caret
    // followed by the typed character (inserted here), or by character 8 after a Backspace.
    void ExtendText(TEntryRichEdit *editor, const QString &data);
    // Shows, moves or closes the completion list under the word at the 1-based wordStart.
    void AfficheOpPopupDownComboList(const QStringList &matches, TEntryRichEdit *editor,
                                     int prefixLength, int wordStart);
    // The argument hint of the call around the caret (text: the editor's whole text).
    void AfficheOpArg(TEntryRichEdit *editor, const QString &text);
    // The mouse over the editor (viewport and screen points): the operator hint under it.
    void RichEditFonctionMouseMove(QPoint at, QPoint global);
    // A key pressed in the editor after its key-down handling: true when the completion took
    // it. A key released: the argument hint.
    bool TypingAidsKeyPress(QKeyEvent *event);
    void TypingAidsKeyRelease(int key);


    // ---- Containers of the graph menus (graphmenus2d.cpp): the tool bar "Outils graphique",
    // the graph popup and the menus of the menu bar that the builders below fill.
    QToolBar *TBToolbarOutilsGraphique = nullptr;   // "Outils graphique"
    QMenu *TBItemToolsColorsGraph = nullptr;        // "Couleurs, épaisseurs"
    QMenu *TBItemToolsLabelsGraph = nullptr;        // "Graduations, étiquettes"
    QMenu *TBSubmenuItemPopup = nullptr;            // the graph popup (shown by the graph's clicks)
    // Its axis and graduation submenus: the colour item first (palette), then thickness and
    // graduation items (thickness builder).
    QMenu *TBSubmenuItemPopupAxeX = nullptr;        // "Axe X"
    QMenu *TBSubmenuItemPopupAxeY = nullptr;        // "Axe Y"
    QMenu *TBSubmenuItemReperesAxeX = nullptr;      // "Graduations axe X"
    QMenu *TBSubmenuItemReperesAxeY = nullptr;      // "Graduations axe Y"
    QMenu *TBSubMenuItemFile = nullptr;             // "&Fichier"
    QMenu *TBSubMenuItemOutils = nullptr;           // "O&utils"
    QMenu *TBSubmenuItemMenuColorsGraph = nullptr;  // "&Couleurs et épaisseurs..."
    QMenu *TBSubMenuItemHelp = nullptr;             // "&?"
    // Hidden tool bar that holds the shared template submenus (palette, thickness, ...).
    QToolBar *TBToolbarTemplates = nullptr;
    void buildGraphMenus();

    // ---- Colour palette and colour targets (colormenus2d.cpp)
    QMenu *TBSubmenuItemCol = nullptr; // the palette template ("Col")
    QAction *PopupTargetItem = nullptr; // the colour item whose palette opened last
    QList<QImage> TBImageListColors;    // 12 x 12 swatches, palette order, then foreign colours
    void MakeTToolBarColors();
    void TBToolBarColorsBeforePopup(QAction *target, TColor color);
    void TBSubmenuItemCOLXXXPopup(QAction *sender);
    void TToolBarSubColorItemClick(QAction *sender);
    void TBItemAutresCouleursClick();
    void TBItemDegradesTexturesClick();
    void MakeTBImageListAutresCouleurs();
    void buildColorMenus();
    // "Couleurs, épaisseurs" opens: its dialogs take their default place, the window's colours
    // join the palette, the function menus, the palette and the axis items are made again.
    void TBSubmenuItemBkgColorPopup();
    // The palette behind TBSubmenuItemCol (its menu), shared code with the option windows.
    class TColorPaletteMenu *ColorPalette = nullptr;
    // The items that open the palette: "Arrière plan" of "Couleurs, épaisseurs", and in the
    // graph popup "arrière plan" and the colour items of the axis and graduation submenus.
    QMenu *TBSubmenuItemBkgColor = nullptr;
    QMenu *TBSubmenuItemPopupBkgColor = nullptr;
    QMenu *TBSubmenuItemPopupAxeXCol = nullptr;
    QMenu *TBSubmenuItemPopupAxeYCol = nullptr;
    QMenu *TBSubmenuItemReperesAxeXColor = nullptr;
    QMenu *TBSubmenuItemReperesAxeYColor = nullptr;
    // 12 x 12: the "Autres couleurs..." icon, then the preview of the graph background.
    QList<QImage> TBImageListAutresCouleurs;
    // The colour a colour target stands for now (by its Name, or its Tag for a function).
    TColor ColorTargetColor(const QAction *target) const;
    // Gives a colour to a colour target, with the side effects of its row of the target table.
    void ApplyColorToTarget(const QAction *target, TColor color);
    // The graph-background picture object leaves the object list (nothing when there is none).
    void RemoveGraphBackgroundObject();
    // The graph-background picture object made again from the window's background record,
    // under everything else, when the record shows a fill of its own (window creation).
    void RecreateGraphBackgroundObject();
    // PopupTargetItem, cleared when that item no longer exists.
    QAction *currentColorTarget();

    // ---- Thickness, line-style, dash-cap, grid and graduation items (thicknessmenus2d.cpp)
    QMenu *TBSubmenuItemThickness = nullptr; // "T"
    QMenu *TBSubmenuItemLineStyle = nullptr; // "linestyle"
    QMenu *TBSubmenuItemDashCap = nullptr;   // "dashcap"
    QMenu *TBSubmenuItemGrad = nullptr;      // "Grad"
    QAction *ThicknessTargetItem = nullptr;
    QAction *LineStyleTargetItem = nullptr;
    QAction *DashCapTargetItem = nullptr;
    QAction *GraduationTargetItem = nullptr;
    QList<QImage> TBImageListEpaisseurs;   // 100 x 12, widths 1 .. 9 with text
    QList<QImage> TBImageListColThickFunc; // one icon per function, then the x and y axis icons
    QPoint GraphPopupPoint;                // where the graph popup opened last (screen)
    void MakeTBToolBarEpaisseurs();
    void MakeTBToolBarLineStyle();
    void MakeTBToolBarDashCap();
    void MakeTToolBarAxesColThick();
    // Appends the x then y axis icons (thickness icons of the axis width in the axis colour).
    void AppendAxisIcons(QList<QImage> &list) const;
    void TBToolBarEpaisseursBeforePopup(QAction *target, int width);
    void TBToolBarLineStyleBeforePopup(QAction *target, int style);
    void TBToolBarDashCapBeforePopup(QAction *target, int cap);
    void TBToolBarGraduationsBeforePopup(QAction *target, int type);
    void TBSubmenuItemEPAISSXXXPopup(QAction *sender);
    void buildThicknessMenus();
    // Templates and lists beside the four above.
    std::array<QAction *, 4> TBItemG{};              // TBItemG0 .. TBItemG3 of "Grad"
    QList<QImage> TBImageListEpaisseursFirst;       // 12 x 12: the icon of a width item
    QList<QImage> TBImageListLineStyle;             // 35 x 8, dash styles 0 .. 6
    QList<QImage> TBImageListStyleGrilleFirst;      // 12 x 12: the icon of a dash-style item
    QList<QImage> TBImageListEndLineStyle;          // 36 x 10, dash caps 0 .. 2
    QList<QImage> TBImageListEndLineStyleFirst;     // 12 x 12: the icon of a dash-cap item
    QList<QImage> TBImageListGraduations;           // 35 x 8, graduation types 0 .. 3
    QList<QImage> TBImageListStyleGrille;           // 35 x 8, grid styles 0 .. 4
    QList<QImage> TBImageListReperes;               // 12 x 12, x then y graduation marks
    // The grid submenu "Grille" (tool bar and graph popup) and its items.
    QMenu *TBSubmenuItemGrilleToolsGraphique = nullptr;
    QMenu *TBSubmenuItemGridColor = nullptr;
    QMenu *TBSubmenuItemGrilleWidth = nullptr;
    QMenu *TBSubmenuItemStyle = nullptr;
    std::array<QAction *, 5> TBItemStyleGrille{}; // by style: TBItemStyleGrille0 .. 4
    // "Axe X" and "Axe Y" of "Couleurs, épaisseurs": colour, width, and the axis toggle.
    QMenu *TBSubmenuItemAxeXColThick = nullptr;
    QMenu *TBSubmenuItemAxeYColThick = nullptr;
    // Sub-items of the graph popup's axis and graduation submenus.
    QMenu *TBSubmenuItemPopupAxeXThickness = nullptr;
    QMenu *TBSubmenuItemPopupAxeYThickness = nullptr;
    QMenu *TBSubmenuItemReperesAxeXThickness = nullptr;
    QMenu *TBSubmenuItemReperesAxeYThickness = nullptr;
    QMenu *TBSubmenuItemReperesAxeXGraduation = nullptr;
    QMenu *TBSubmenuItemReperesAxeYGraduation = nullptr;
    QAction *TBItemLabelXHeight = nullptr;
    QAction *TBItemLabelYWidth = nullptr;
    QMenu *TBSubmenuItemDeltaX = nullptr;
    QMenu *TBSubmenuItemDeltaY = nullptr;
    // The step edits of TBSubmenuItemDeltaX and TBSubmenuItemDeltaY (filled and applied as the
    // domain submenu's step edits).
    std::array<QLineEdit *, 2> GraduationStepEdits{};
    // Qt opens a submenu on a click instead of triggering it: each axis and graduation
    // submenu ends with a checked item that does what a click on the submenu would.
    QAction *TBItemPopupAxeXToggle = nullptr;
    QAction *TBItemPopupAxeYToggle = nullptr;
    QAction *TBItemReperesAxeXToggle = nullptr;
    QAction *TBItemReperesAxeYToggle = nullptr;
    // "Graduations axe X" / "Graduations axe Y" of "Graduations, étiquettes" (links).
    QMenu *TBSubmenuItemGraduationsX = nullptr;
    QMenu *TBSubmenuItemGraduationsY = nullptr;
    void MakeTBToolBarGraduations();
    void MakeTBToolBarGrille();
    void MakeTBImageListReperes(QList<QImage> &list);
    void TToolBarSubEpaisseurItemClick(QAction *sender);
    void TToolBarSubLineStyleItemClick(QAction *sender);
    void TToolBarSubDashCapItemClick(QAction *sender);
    void TToolBarSubGraduationsItemClick(QAction *sender);
    void TBItemStyleGrille0Click(QAction *sender);
    void TBSubmenuItemPopupAxeXYClick(QAction *sender);
    void TBSubmenuItemReperesAxeXYClick(QAction *sender);
    void TBItemLabelXYWidthHeightClick(QAction *sender);
    void TBSubmenuItemSTYLEXXXPopup(QAction *sender);
    void TBSubmenuItemDASHCAPXXXPopup(QAction *sender);
    void TBSubmenuItemGraduationXXXPopup(QAction *sender);
    void TBSubmenuItemGrillePopup();
    void TBSubmenuItemPopupPopup();
    void TBItemToolsLabelsGraphPopup();
    // Redraw from the cached samples, function menus and axis items rebuilt, colours tool
    // windows of both 2D windows refreshed.
    void ThicknessCommonTail();

    // ---- Cursors of the drawing tools (cursors2d.cpp)
    // Builds and registers the cursors of every tool icon (main window, once).
    void MakeInsertCursors();

    // ---- Function attribute menus (functionmenus2d.cpp)
    QMenu *TBSubmenuItemFunctions = nullptr; // "Fonctions" of "Couleurs, épaisseurs"
    void MakeTToolBarFunctions(QMenu *container);
    void MakeTToolBarSupprFunctions(QMenu *container);
    void TBSubmenuItemEPAISSCOLXXXPopup(QAction *sender);
    void buildFunctionMenus();
    // Templates shown under every function's items (owned by the window, kept on the hidden
    // tool bar). The pen-mode template is not shown by the window itself.
    QMenu *TBSubmenuItemFunctionPenMode = nullptr;
    QAction *TBItemFunctionPenModeSolid = nullptr;
    QMenu *TBSubmenuItemFunctionPenModeSolid = nullptr;
    // Points: symbol, size, colour.
    QMenu *TBSubmenuItemFunctionPenModePoint = nullptr;
    QMenu *TBSubmenuItemFunctionPointSymbol = nullptr;
    QMenu *TBSubmenuItemFunctionPointSize = nullptr;
    QMenu *TBSubmenuItemFunctionPointColor = nullptr;
    // Error bars: three kinds, each with its symbol and colour submenus.
    QMenu *TBSubmenuItemFunctionPenModeError = nullptr;
    QMenu *TBSubmenuItemFunctionErrorStat = nullptr;
    QMenu *TBSubmenuItemFunctionErrorSystUp = nullptr;
    QMenu *TBSubmenuItemFunctionErrorSystDown = nullptr;
    QMenu *TBSubmenuItemFunctionErrorStatMode = nullptr;
    QMenu *TBSubmenuItemFunctionErrorSystUpMode = nullptr;
    QMenu *TBSubmenuItemFunctionErrorSystDownMode = nullptr;
    QMenu *TBSubmenuItemFunctionErrorStatColor = nullptr;
    QMenu *TBSubmenuItemFunctionErrorSystUpColor = nullptr;
    QMenu *TBSubmenuItemFunctionErrorSystDownColor = nullptr;
    // Icons: pen modes (0 line, 1 points, 2 errors, 3 line and points, 8 parameters,
    // 9 "modifier..."), the width / dash style / dash cap items of a line submenu, the 11 point
    // symbols, the 13 point sizes of one function, the error kinds (1 .. 9 by symbol item Tag),
    // the removal items (one per function, then the two axis icons), the order item.
    QList<QImage> TBImageListFunctionPenMode;
    QList<QImage> TBImageListFunctionPenModeFirst;
    QList<QImage> TBImageListFunctionPointSymbol;
    QList<QImage> TBImageListFunctionPointSize;
    QList<QImage> TBImageListFunctionErrorMode;
    QList<QImage> TBImageListSupprColThickFunc;
    QImage FunctionOrderIcon;
    // Lets a click on a submenu item that is also a check box toggle it.
    QObject *FunctionComboClicks = nullptr;
    // One icon per function into TBImageListColThickFunc (emptied first); the thickness
    // builder appends the two axis icons after them.
    void MakeColThickFunc();
    // The same icons crossed out, then the two axis icons, into TBImageListSupprColThickFunc.
    void MakeSupprColThickFunc();
    // The 13 size images of function `index` (0-based): its symbol in its point colour.
    void MakeTBImageListFunctionPointSize(int index);
    void MakeTToolBarFunctionPointAttributes();
    // kind: 0 statistical (Tags 1 .. 3), 1 upper systematic (4 .. 6), 2 lower (7 .. 9).
    void MakeTToolBarFunctionErrPointAttributes(QMenu *submenu, int kind);
    void TBToolBarFunctionPenModeBeforePopup(QAction *target, int mode);
    void TBSubmenuItemFunctionPenModeClick(QAction *sender);
    void TBSubmenuItemFunctionPenModeSolidPointSelect(QAction *item);
    void TBSubmenuItemFunctionPointSymbolSizePopup(QMenu *item);
    void TBSubItemFunctionPointSymbolClick(QAction *sender);
    void TBSubItemFunctionPointSizeClick(QAction *sender);
    void TBSubItemFunctionErrPointSymbolClick(QAction *sender);
    void TBSubmenuItemFunctionPenModeErrorXXXClick(QAction *sender);
    void TBSubmenuItemFunctionErrorModeSelect(QMenu *sender);
    void TToolBarSubFunctionPenModeItemClick(QAction *sender);
    void TBSubMenuItemFunctionModifyParamClick(QAction *sender);
    void TBItemSupprFunctionClick(QAction *sender);

    // ---- Menus of the window: files, operators, zoom, help, tool windows, entry font
    // (commandmenus2d.cpp, toolwindows2d.cpp)
    // The colours tool window of this window, refreshed (AllRefresh then its palette) when it
    // exists; the labels tool window (UpdateAllComponent) when it is visible.
    void RefreshColorsToolWindow() override;
    void RefreshLabelsToolWindow() override;
    void buildCommandMenus();
    // Documents, stored operators, help and tools.
    QAction *TBItemNewDocument = nullptr;      // "&Nouveau"
    QAction *TBItemCloseDocument = nullptr;    // "Fe&rmer"
    QAction *TBItemSaveOperators = nullptr;    // "Enregi&strer les opérateurs mémorisés"
    QAction *TBItemRenameOperator = nullptr;
    QAction *TBItemOperatorsAsDefault = nullptr; // hidden and off
    QAction *TBItemEraseSomeOperators = nullptr;
    QAction *TBItemUp = nullptr, *TBItemDown = nullptr; // "Entrée &précédente", "Entrée &suivante"
    QAction *TBItemUpdateAppInfo = nullptr;
    QAction *TBItemAbout = nullptr;            // "À &propos de Jorvane..."
    QAction *TBItemMainWebSite = nullptr;
    // The calculator's description browser, precision parameters and end of the program.
    QAction *TBItemOperatorsDescription2 = nullptr, *TBItemAlgoParameters = nullptr, *TBItem4 = nullptr,
            *TBItemAllQuit = nullptr;
    // The hint options and the other options dialogs, shown modally over this window.
    QAction *TBItemHintOptions = nullptr, *TBItemConfiguration = nullptr;
    void buildCalculatorCommandItems();
    void TBItemOperatorsDescription2Click();
    void TBItemAlgoParametersClick();
    void TBItemAboutClick();
    void TBItemAllQuitClick();
    QAction *TBItemTexturesManager = nullptr;
    QAction *TBItemGraphHint = nullptr;
    QAction *TBItemTextOptions = nullptr;
    QAction *TBItemAfficheIcones = nullptr;
    // "Domaine du graphique": its "Outil" item, then a submenu per bound, step and scale whose
    // edit shows the value and takes a new one (DomainMenuEdits in the order of DomainEdits).
    QMenu *TBSubmenuItemDomaine = nullptr;
    std::array<QMenu *, 8> DomainMenus{};
    std::array<QLineEdit *, 8> DomainMenuEdits{};
    // The memorise offer of the function editor: while hidden, no definition waits.
    QToolBar *TBToolbarButtonMemoriser = nullptr;
    QPushButton *AOLButtonMemoriser = nullptr;
    void TBSubMenuItemOperatorsPopup();
    void TBSubMenuItemHelpPopup();
    void TBItemNewDocumentClick();
    void TBItemCloseDocumentClick();
    void ActionEnregistrerLesFonctionsDirectExecute();
    void TBItemRenameOperatorClick();
    void TBItemUpdateAppInfoClick();
    void TBItemMainWebSiteClick();
    void TBItemGraphHintClick();
    void TBItemTexturesManagerClick();
    // Filled when a submenu of "Domaine du graphique" opens: bounds (all six) or steps (those
    // of the graduation submenus too).
    void TBSubmenuItemXYminXYmaxXYScalePopup();
    void TBSubmenuItemDXDYPopup();
    // Enter in the domain submenu's edit of that place (the order of DomainEdits).
    void TBEditItemAcceptText(int item, QLineEdit *edit);
    void TBToolbarButtonMemoriserVisibleChanged(bool visible);
    // Every drawing object marks in the table the textures it uses.
    void SetTexturesOfObjects(TArrayTTexture &textures);
    // Option tool windows, operator list, history, text options, entry font, menu icons,
    // function values (toolwindows2d.cpp).
    QAction *TBItemAxesGraph = nullptr, *TBSubmenuItemToolsAxesGraph_2 = nullptr;
    QAction *TBItemLabelsGraph = nullptr, *TBItemToolsLabelsGraph_2 = nullptr;
    QAction *TBItemColorsGraph = nullptr, *TBItemToolsColorsGraph_2 = nullptr;
    // This window's instances of the option tool windows, by TOptionToolKind.
    std::array<std::shared_ptr<class IOptionToolWindow2D>, 3> OptionToolWindows;
    void TBSubmenuItemToolsAxesGraphClick(QAction *sender);
    void TBItemToolsLabelsGraphClick(QAction *sender);
    void TBItemToolsColorsGraphClick(QAction *sender);
    QAction *TBItemListeOperateurs = nullptr, *TBItemListeOperateursMenu1 = nullptr,
            *TBItemListeOperateursMenu2 = nullptr;
    // The item tells by its check mark, as it was before the click, whether the list shows.
    void ToggleListeDesOperateursClick(QAction *item);
    QAction *OcmdFHistorique = nullptr, *Historique1 = nullptr;
    void OcmdFHistoriqueClick();
    void TBItemEraseSomeOperatorsClick();
    void ActionOptionsDuTexteExecute();
    // "Police": its controls and handlers are TEntryFontBar's.
    void TBItemAfficheIconesClick();
    QAction *TBItemSaveTab = nullptr;       // "dans un fichier &texte"
    QAction *TBItemViewTab = nullptr, *TBItemViewTabToolBar = nullptr;
    std::shared_ptr<class ITabViewer2D> ViewTab;
    void TBItemSaveFunctionsTextTabClick();
    void TBItemSaveFunctionBinaryTabClick(QAction *sender);
    void TBItemSaveFunctionExcelTabClick(QAction *sender);
    void TBItemViewTabClick();
    void buildToolWindowItems();

    // ---- Constants, parameters and tables (tables2d.cpp)
    // The constants and constant call arguments of drawn function `index` (from 0) tried with
    // other values in the multi-constant dialog, shown at `position` (screen; both -32000: its
    // default place). The function's text never changes.
    void ModifyFCompositeParam(int index, QPoint position);
    // The multi-constant dialog while it runs (it redraws the graph as the user edits).
    IModifyMultiConstanteDialog *MultiConstantDialogInProgress = nullptr;
    // IMultiConstantOwner
    TGraphFunctionList &ConstantOwnerFunctions() override;
    bool ConstantOwnerDrawing() override;
    void ConstantOwnerRedraw(int index) override;
    void SetConstantDialogInProgress(IModifyMultiConstanteDialog *dialog) override;
    // The stored table named by the item's caption viewed and edited; edits go into its
    // definition. Also called by the calculator window.
    // The viewer of the table the item names, owned by this window, opened over the window
    // whose command asks for it (this one when null).
    void VisualiserTableau(QAction *item, QWidget *askedFrom = nullptr);
    void TBItemVisuTableClick();
    // The stored table named by the item's caption written to a table file (the writer of
    // writefile_tab asks for the name). Also called by the calculator window.
    void EnregistrerTableau(QAction *item);
    void TBItemTabSaveClick();
    // "Charger un &tableau...": openfile_tab typed at the end of the entry and entered.
    void TBItemLoadTableClick();
    // The editor popup's erase and describe items, on the operator under the mouse.
    void TBItemEffacerClick();
    void TBItemDecrireClick();
    // Fills "dans un fichier &binaire" or "dans un fichier &Excel" with one item per drawn
    // function (Tag k from 1) before it opens; their clicks are the export commands'.
    void TBSubmenuItemSaveBinaryOrExcelTabPopup(QMenu *sender);
    QAction *TBItemLoadTable = nullptr;                // "Charger un &tableau..."
    QMenu *TBSubmenuItemSaveFunctionsTab = nullptr;    // "Enregistrer les fonctions tracées sous forme &tabulées"
    QMenu *TBSubmenuItemSaveFunctionsBinaryTab = nullptr; // "dans un fichier &binaire"
    QMenu *TBSubmenuItemSaveFunctionsExcelTab = nullptr;  // "dans un fichier &Excel"
    void buildTableMenus();

    // ---- Printing and the print preview (print2d.cpp)
    TFApercu *Apercu = nullptr; // the preview while it exists
    bool PrintCancelled = false;
    // The page model of this window's preview placed on it (the preview must exist).
    void PrepareFApercu();
    // The preview shown; sender this: only the layout made, nothing shown.
    void cmdApercu(QObject *sender);
    // The graph printed after the print dialog.
    void cmdPrint_Click();
    // The graph drawn at print size and laid on the page of the device at the layout's place.
    // False when the device could not be painted on.
    bool GraphPrintOn(QPaintDevice &device, const TPrinterPage &page);
    bool GraphPrint(QPrinter &printer);
    int PrinterPageWidth() const override { return printPage_.PageWidth; }
    // IPrintPreviewOwner
    int PreviewBorderSlot() const override { return clone_ ? 1 : 0; }
    QSize PreviewPictureSize() const override { return {Core.ImageWidth, Core.ImageHeight}; }
    TPrintLayout &PreviewLayout() override { return PrintLayout; }
    bool PreviewQualityOffered() const override { return Core.Functions.FunctionCount() > 0; }
    void PreviewPrint() override { cmdPrint_Click(); }
    QString PreviewCaption() const override;
    QAction *TBItemShowBeforePrint = nullptr; // "&Aperçu avant impression..."
    QAction *TBItemConfigurePage = nullptr;   // "C&onfigurer la page..."
    QAction *TBItemConfigurePrint = nullptr;  // "Co&nfigurer l'impression..."
    QAction *TBItemPrintGraph = nullptr;      // "I&mprimer le graphique..."
    QAction *TBItemApercu = nullptr;          // "aperçu" (tool bar)
    void buildPrintCommands();
    // The graph saved as a BMP, JPEG or GIF picture (print2d.cpp).
    QAction *ActionSaveGraphique = nullptr; // "Enregistrer &le graphique..."
    QAction *TBItemSaveGraphAsPicture = nullptr;
    bool SavePictureDialogOpen = false;
    void ActionSaveGraphiqueExecute();
    // Writes the graph's clean picture under the name in the type; the name is remembered.
    void Enregistrerlimage(const QString &fileName, int type);

    // ---- Graph context menus and the element pick (contextmenus2d.cpp)
    // Screen point of the last shown pick: the per-function parameter commands open there.
    QPoint PickScreenPoint;
    // The editor of an axis end while it is open (null otherwise).
    class IGraphAxisPopup *AxesPopup = nullptr;
    // Items of the graph popup that show other menus' items: "repère", "dessiner/insérer",
    // "Edition"; and its two separators.
    QMenu *TBSubmenuItemPopupShowRepere = nullptr;
    QMenu *TBSubmenuItemPopupInserer = nullptr;
    QMenu *TBSubmenuItemPopupEdition = nullptr;
    QAction *TBSeparatorItemPopup = nullptr;
    QAction *TBSeparatorItemPopup2 = nullptr;
    // The element pick at pixel (X, Y) of the graph image without showing anything: the hit
    // record (axis end -1: none) and one entry per function (1: under the point). An entry of
    // the display order that names no function is skipped; the first such goes to badOrderEntry
    // (INT_MIN when none).
    void PickGraphElements(int X, int Y, TGraphHit &hit, std::vector<int> &functionFlags,
                           int *badOrderEntry = nullptr);
    // The graph popup for the elements of GraphPick, at screen point S (functionFlags: the
    // picked functions); its command runs after the pick has returned.
    void showContextMenu(QPoint S, const std::vector<int> &functionFlags);
    // The axis-end editor is open: a redraw overtaken by a newer one asks it to close.
    bool PopupShowing() const override { return AxesPopup != nullptr; }
    void PostPopupClose() override;
    void buildContextMenus();

    // ---- Grouping, the Edit menu, pictures and the clipboard (grouping2d.cpp, editmenu2d.cpp)
    QMenu *TBSubMenuItemEdition = nullptr; // "&Edition" (made with the function editor)
    void buildEditMenus();
    // "Outils standard": the twins of the Edit menu's items (found or made by its builder).
    QToolBar *TBToolbarStandardFGraphiques = nullptr;
    // The Edit menu's items (…1, coller1) and their tool-bar twins (…2, Coller2). Their
    // captions, hints and commands follow the selection (TBSubMenuItemEditionPopup).
    QAction *TBItemcouper1 = nullptr, *TBItemCouper2 = nullptr;
    QAction *TBItemCopier1 = nullptr, *TBItemCopier2 = nullptr;
    QAction *coller1 = nullptr, *Coller2 = nullptr;
    QAction *TBItemSupprimer1 = nullptr, *TBItemSupprimer2 = nullptr;
    QAction *TBItemToutSelectionner1 = nullptr, *TBItemToutSelectionner2 = nullptr;
    QAction *TBItemModifyObject = nullptr, *TBItemModifyObject2 = nullptr;     // "&Modifier" (Ctrl+M)
    QAction *TBItemGroupingObject = nullptr, *TBItemGroupingObject2 = nullptr; // "G&rouper" (Ctrl+Alt+G)
    QAction *TBItemUnGroupingObject = nullptr, *TBItemUnGroupingObject2 = nullptr; // "D&issocier" (Ctrl+Alt+D)
    QAction *TBItemProperties = nullptr; // "Propriétés..." of "&Fichier"
    // The picture sources of "Insérer une image" (the picture tool's submenu, also in
    // "dessiner/insérer") and the recent pictures under "réouvrir".
    QMenu *TBSubmenuItemBitMapObjectToolBarMenu = nullptr;
    QMenu *TBSubmenuItemBitMapObjectReFile = nullptr; // "réouvrir"
    class TRecentFileListItem *TBMRUListItemImagesReFile = nullptr;
    QAction *TBItemBitMapObjectFile = nullptr, *TBItemBitMapObjectColler = nullptr,
            *TBItemBitMapObjectThisGraph = nullptr, *TBItemBitMapObjectTheOtherGraph = nullptr,
            *TBItemBitMapObjectTheGraphXD1 = nullptr, *TBItemBitMapObjectTheGraphXD2 = nullptr;
    // "&Dessiner/insérer dans le graphique" of "&Graphique": the tools placed mid-graph.
    QMenu *TBSubmenuItemMenuInserer = nullptr;
    // An insertion submenu of the menu bar is opening (objects go to the middle of the graph).
    bool InsertMenuSelected = false;
    // Grouping (sender TBItemCopier1: a passing copy carrier, never redrawn), dissolving,
    // the editor panel of the one selected object, the document's properties.
    void TBItemGroupingObjectClick(QAction *sender);
    void TBItemUnGroupingObjectClick(QAction *sender);
    void TBItemModifyObjectClick(QAction *sender);
    void TBItemPropertiesClick();
    // Selected groups with members, shapes and pictures, texts, lines and arrows.
    int SelectedObjectCount() const;
    // Arms the picture tool with the picture of the sender's source ("Mode normal" without one).
    void CreateBitMapObject(QAction *sender);
    void CollerImageDansGraphique(QAction *sender);
    // The Edit commands: paste (sender coller1 or Coller2), copy, cut, delete, clearing the
    // graph, cut of the graph, select all.
    void coller1Click(QAction *sender);
    void Copier1Click();
    void Couper1Click();
    void TBItemSupprimer1Click();
    void SupprimerGraphClick();
    void CouperGraphClick();
    void ToutSelectionner1Click();
    // Arms the text tool with the clipboard's plain text (sender coller1) or "Mode normal".
    void CreateTextObject(QAction *sender);
    void TBSubmenuItemInsererPopup();
    void TBSubmenuItemBitMapObjectToolBarPopup();
    void TBSubmenuItemBitMapObjectReFilePopup();
    void TBSubmenuItemMenuInsererSelect();
    // The picture open dialog; picture null unless a picture was read.
    void OpenPictureFromFileForBitMapObject(QImage &picture, bool &failed);
    // Reads a picture file (recent pictures kept up to date); failed with the message shown
    // when it cannot be read.
    static void Chargerlimage(const QString &path, QImage &picture, bool &failed);
    // The graph picture without any selection mark nor graph frame, copied into bitmap.
    void ClearAndAssignBmp(QImage &bitmap);
    // Keeps the tool-bar twins in step with the clipboard, the focus and the focused control's
    // selection; a member, so that its connections end before the window's tables go.
    std::unique_ptr<QObject> EditTwinsWatch;
    // The graph has the keyboard focus (through the key receiver): the Edit items serve it.
    bool GraphFocused() const;
    // Runs the command an Edit item (or its twin) stands for now.
    void runEditCommand(QAction *item);
    // How an object's editor panel is opened at a screen point (tests replace it).
    using TObjectPopupRunner = std::function<void(TBaseGraphObject &object, int X, int Y)>;
    static void SetObjectPopupRunner(TObjectPopupRunner runner);

    // ---- File menu, opening by extension, panel splitters (filemenu2d.cpp, splitters2d.cpp)
    void buildFileMenus();
    QAction *TBItemOpen = nullptr;       // "&Ouvrir..."
    QAction *TBItemSave = nullptr;       // "Enregi&strer"
    QAction *TBItemSaveUnder = nullptr;  // "Enregistrer &sous..."
    // The standard tool bar (TBToolbarStandardFGraphiques) starts with "&Ouvrir..."
    // (TBItemOpen2), or in its place once a recent file exists "&Ouvrir/réouvrir"
    // (TBSubmenuItemMRU2), and "&Enregistrer" (TBItem6).
    QAction *TBItemOpen2 = nullptr;
    QAction *TBItem6 = nullptr;
    QMenu *TBSubmenuItemMRU2 = nullptr;
    QMenu *TBSubmenuItemMRU = nullptr;  // "Rech&arger" (operators menu)
    QMenu *TBSubMenuItemShow = nullptr; // "&Afficher"
    QAction *TBItemMRUListMainVisible = nullptr;   // "Liste des documents au format Jorvane récents"
    QAction *TBItemMRUListOprVisible = nullptr;    // "Liste des fichiers d'opérateurs récents"
    QAction *TBItemMRUListImagesVisible = nullptr; // "Liste des fichiers image récents"
    // The calculator's recent lists shown here (null while the calculator has none): in the
    // File menu, in "&Ouvrir/réouvrir", and the operator files in "Rech&arger".
    class TRecentFileListItem *TBMRUListItemMain = nullptr, *TBMRUListItemOpr = nullptr,
                              *TBMRUListItemImages = nullptr, *TBMRUListItemMain2 = nullptr,
                              *TBMRUListItemOpr2 = nullptr, *TBMRUListItemImages2 = nullptr,
                              *TBMRUListItem1 = nullptr;
    void TBItemSaveClick();
    void TBItemSaveUnderClick();
    // The open dialog; the chosen file goes to Open with the item as its sender.
    void TBItemOpenClick(QObject *sender);
    // Opens a file by its extension, any other by its header: documents, operator files (read
    // by the main window), tables, pictures, videos (played in "Visualisation vidéo"). Sender: the menu
    // or tool-bar item it came from. With any other sender (the command line, the start-up
    // file: nullptr) a table goes to the calculator and a picture is inserted at once at the
    // top-left corner of the graph.
    void Open(const QString &fileName, QObject *sender);
    // A picture opened by a file command (already read): the window shown and brought to the
    // front, the picture tool armed with it. At once (the command line, the calculator): the
    // window centred on the screen and the picture inserted there and then, its top-left
    // corner at the graph's; otherwise it waits for a click on the graph. An empty picture
    // leaves the window in "Mode normal".
    void TakeOpenedPicture(const QImage &picture, bool atOnce);
    // Whether the sender is one of this window's menu or tool-bar items.
    bool IsMenuSender(QObject *sender) const;
    void TBSubMenuItemFilePopup();
    void TBSubMenuItemShowPopup();
    void TBItemMRUListVisibleClick(QAction *sender);
    void TBSubmenuItemMRU2Popup();
    void TBSubmenuItemMRUPopup();

    // The splitters (splitters2d.cpp): under the graph panel, under the docked view of all
    // entries, and at the left of the panel right of the editor (absent in this layout: null).
    class TMySplitter *MySplitterHautBas = nullptr, *MySplitterView = nullptr, *MySplitterBas = nullptr;
    QWidget *PanelBasDroit = nullptr;
    void buildSplitters();
    // Hooks the view's splitter (made with the view's panels) to the window's rules.
    void SplitterViewCreate();
    void MySplitterViewOnEndMoving(TMySplitter *sender);
    void MySplitterBasEndMoving(TMySplitter *sender);
    // The editor row of the bottom panel: the editor with its status bars, the splitter and
    // the panel at the right holding the entry buttons.
    void buildEditorRow(QVBoxLayout *bottom, QWidget *entryPanel);
    // PanelHaut takes that height (kept within its minimum and what the editor's panel leaves),
    // the editor's panel the rest.
    void SetPanelHautHeight(int height);
    // The function editor's panel below the graph: its height without the docked view.
    int PanelBasHeight() const;
    // The smallest height the window lets PanelHaut take.
    int PanelHautMinimumHeight() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void buildOperatorMenus();
    void buildEditorControls();
    void buildEditorMenu();
    void fillUserOperators();
    void fillOperators();
    TOperatorMenuSet operatorMenuSet() const;
    void insertTemplate(const QString &templateText);
    void onCreate();
    TFGraphiques *target(QAction *sender) const;
    int modeOf(QAction *sender, TFGraphiques *&owner) const;
    void buildZoomMenus(QMenu *view);
    QWidget *buildGraphStatusRow(QWidget *parent);
    QWidget *buildEntryStatusRow(QWidget *parent);
    void buildInfoPanels(QMenu *view);
    void placeGraphStatusRow(const std::array<int, 4> &widths);
    void placeEntryStatusRow(const std::array<int, 3> &widths);
    void zoomRedraw(int index, double factor);
    void zoomReset();
    void checkZoomItem();
    bool infoPanelEvent(int panel, QEvent *event);
    void graphResized();
    QTimer *SizeMoveTimer = nullptr;
    QSize SizeMoveStartImage;
    Qt::WindowStates StateBeforeChange;

    bool clone_ = false;
    TPrinterPage printPage_; // the page of the printout under way
    QString statusAsked_; // the entry status's text as last given
    void showEntryStatus();
    // Shown again after its plot was cut short: the picture is completed from its caches.
    void completePicture();
    TObjectTables2D *objectTables_ = nullptr; // owned by Core
    void installObjectTables();
    // The order, "repère" and fill-zone items of the graph menu, and the hidden key receiver.
    void buildOrderControls();
    void buildKeyReceiver();

    // ---- Drawing tools: their tool bars and menu, built with the controls (drawingtools2d.cpp)
    void buildDrawingTools();

    // ---- Editor panels of the drawing objects: their openers and what the panels reach of
    // their owner (panelowner2d.cpp)
    void ShowShapePopup(TBitMapObject &object) override;
    void ShowShapeTextPopup(TBitMapObject &object) override;
    void ShowTextPopup(TTextObject &object) override;
    void ShowGroupPopup(TGroupObject &object, int x, int y) override;
    void ShowArrowPopup(TArrowObject &object, int x, int y) override;
    void ShowFillZonePopup(TFillZoneObject &object, int x, int y) override;
    QWidget *PanelOwnerWidget() override { return this; }
    IDrawingHost *PanelDrawingHost() override { return this; }
    bool PanelOwnerIs3D() const override { return false; }
    QMenu *PanelColorMenu() override { return TBSubmenuItemCol; }
    TColorPaletteMenu *PanelColorPalette() override { return ColorPalette; }
    QList<QImage> &PanelColorImages() override { return TBImageListColors; }
    void PanelMakeTToolBarColors() override { MakeTToolBarColors(); }
    QMenu *PanelThicknessMenu() override { return TBSubmenuItemThickness; }
    const QList<QImage> &PanelThicknessImages() const override { return TBImageListEpaisseurs; }
    const QList<QImage> &PanelThicknessFirstImages() const override { return TBImageListEpaisseursFirst; }
    const QList<QImage> &PanelLineStyleImages() const override { return TBImageListLineStyle; }
    const QList<QImage> &PanelLineStyleFirstImages() const override { return TBImageListStyleGrilleFirst; }
    const QList<QImage> &PanelEndLineStyleImages() const override { return TBImageListEndLineStyle; }
    const QList<QImage> &PanelEndLineStyleFirstImages() const override { return TBImageListEndLineStyleFirst; }
    QMenu *PanelOrderMenu() override { return TBSubmenuItemObjectOrdre; }
    void PanelOrderMenuSelect() override;
    bool PanelOrderEnabled() const override;
    void SetPanelListClient(IPanelListClient *client) override { PanelListClient_ = client; }
    IPanelListClient *PanelListClient() const override { return PanelListClient_; }
    bool PanelColorDialog(TColor &color) override;
    bool PanelRunFillChooser(TFillChoice &choice) override;
    void PanelGraphPicture(QImage &picture) override { ClearAndAssignBmp(picture); }
    IPanelOwner *PanelOtherGraph() override;
    void PanelOpenPictureFile(QImage &picture, bool &failed) override
    {
        OpenPictureFromFileForBitMapObject(picture, failed);
    }
    void PanelLoadPictureFile(const QString &path, QImage &picture, bool &failed) override
    {
        Chargerlimage(path, picture, failed);
    }
    TRecentFileList *PanelRecentPictures() override;
    void PanelRedrawFromCache(bool refill) override { RedrawObjects(refill, true); }
    QImage *PanelScreenImage() override { return ScreenImage(); }
    void PanelRepaintScreen() override;
    // The panel that takes the clicks of the shared lists while it prepared them last.
    IPanelListClient *PanelListClient_ = nullptr;

    // ---- Labels and graduations tool window and its menus (labelsgraph2d.cpp)

    // ---- Colours tool window and the axis-label pop-ups (colorsgraph2d.cpp, axislabelpopups2d.cpp)
    // "Fonction(s)..." of the colours tool window follows the window's functions.
    void FunctionsRefreshColorsToolWindow();

    // ---- Domain tool window, bound and mark-length pop-ups, custom zoom (axesgraph2d.cpp, ...)
    // "Personnalisé..." of the Zoom submenu: the percentage asked in "Zoom personnalisé", then
    // the window zoomed by its factor (zoomperso2d.cpp).
    void TBItemZoomPersoClick();

    // ---- Graph commands typed in entry lines (graphcommands2d.cpp)
public:
    bool CommandWindowIs3D() const override { return false; }
    int CommandPictureWidth() const override;
    int CommandPictureHeight() const override;
    TGraphCommandDomain CommandVisibleDomain() const override;
    TGraphCommandOutcome CommandAddLine(double x1, double y1, double x2, double y2,
                                        bool arrow) override;
    TGraphCommandOutcome CommandAddShape(TBitMapObjectType kind, double x1, double y1,
                                         double x2, double y2) override;
    TGraphCommandOutcome CommandAddFillZone(double x, double y) override;
    TGraphCommandOutcome CommandAddText(double x, double y) override;
    void CommandSetImageSize(int w, int h) override;
    void CommandSetDomain(const TGraphCommandDomain &domain) override;
    void CommandSetScales(double ex, double ey) override;
    void CommandSetSteps(double dx, double dy) override;
    void CommandZoomFactor(double factor) override;
    void CommandZoomPixels(int left, int top, int right, int bottom) override;
    void CommandUnzoom() override;
    void CommandErase() override;
    void CommandToggleFrame() override;
    void CommandToggleGrid() override;
    bool CommandToggle(TGraphCommandSwitch which) override;
    void CommandRedraw() override;
    void CommandRedrawPaint() override;

private:
    // A hidden window is shown before a command draws on it.
    void showForCommand();
    // An object a command added and kept marks the work modified.
    TGraphCommandOutcome keepCommandObject(TGraphCommandOutcome outcome);
    // The tool windows of a kind, of both 2D windows, read the graph again.
    void refreshCommandToolWindows(int kind);
};

// While it lives the window's picture shows no selection mark: the selected objects, the
// rubber band and the graph's own mark are put back (and drawn) when it ends.
class TUnmarkedPicture {
public:
    explicit TUnmarkedPicture(TFGraphiques &window);

private:
    TUnmarkedScope scope_;
};

// The main 2D window and its clone while they exist.
TFGraphiques *FGraphiques();
TFGraphiques *FGraphiquesClone();
// Creates the main window when missing (nullptr when it could not be made).
TFGraphiques *CreateFGraphiques();
// A capture key pressed in a pop-up: the main 2D window is activated, its key receiver takes
// the focus and the key, and takes the capture while the capture keys are on (keyboard2d.cpp).
void SendCaptureKeyToMainGraph2D(int key);


} // namespace jorvane
