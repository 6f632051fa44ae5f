#pragma once
// The calculator window: the expression box and its result box, the entry buttons and status
// bars, the x/y panel with the standard functions and the keypad, the font tool bar, and the
// life of the window (placement, guided tour, close query and ordered shut-down). It is the
// calculator host of the analysis.
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <array>
#include <functional>
#include <memory>

#include "calculator/startup/documentwindows.h"
#include "platform/systemhelpers.h"
#include "catalogue/typingaids.h"
#include "documents/calculatorstate.h"
#include "language/hosts/analysishost.h"
#include "controls/entries/editfocuswatch.h"
#include "controls/entries/entrykeys.h"
#include "language/hosts/entryeditor.h"

class QAction;
class QComboBox;
class QDockWidget;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTimer;
class QToolBar;
class QWidget;

namespace jorvane {

class TEntryRichEdit;
class TEntryStatusBar;
struct TPadSwitches;
class TFormData;
class TFGraphiques;
class TRecentFileList;
class TRecentFileListItem;

// ClampToDesktop and FitToDesktop: platform/systemhelpers.h.
// The first-run place: centred on a desktop wider than 800 pixels, else its top-left corner.
QPoint FirstRunPosition(QSize window, QRect desktop);

// The widths of the three status bars for a panel width b (Algorithms of the status bars):
// fixed: splitters and end panel; preferred and current widths per bar; panelWidth the panel's
// width now. b < 0 asks for a full layout.
std::array<int, 3> DistributeStatusBarWidths(int b, int fixed, std::array<int, 3> preferred,
                                              std::array<int, 3> current, int panelWidth);

// The caption of the calculator: document prefix (GetDocumentCaptionPrefix), title and
// number-mode suffix.
QString CalculatorCaption(const QString &prefix, bool numberModeReal);

// Font combos of the entry font: the catalogue's families (sorted, the name selected) and the
// sizes (a bitmap family's own, else the standard list) with the size as text.
void ComboBoxFontNamesInit(QComboBox *combo, const QString &name);
void ComboBoxFontSizesInit(QComboBox *combo, int size, const QString &name);
// Reads a size typed in a size combo: empty gives 1; false (size unchanged) for anything but a
// whole number.
bool ApplyFontSizeText(const QString &text, int &size);

// The operator tables exist (the lexer needs them before x and y can be committed).
bool OperatorTablesBuilt();
void SetOperatorTablesBuilt(bool built);

class TForm1 : public QMainWindow, public ICalculatorHost, public ICalculatorStateHost {
    Q_OBJECT
public:
    explicit TForm1(TFormData *data);
    ~TForm1() override;

    // ---- ICalculatorHost
    IRichEditor &RichEditExpression() override;
    IRichEditor &Edit1() override;
    IRichEditor &Edit2() override;
    IRichEditor &Edit3() override;
    TEntryLook EntryLook() const override;
    void SetStatusState(int state) override;
    void LabelErreurHasNewText(const QString &text) override;
    // Kept in the cells the evaluator reads, so entries see the x and y of the edits.
    TComplexData PanelX() const override { return calculatorPanels().PanelX; }
    TComplexData PanelY() const override { return calculatorPanels().PanelY; }
    void SetPanelX(TComplexData x) override { calculatorPanels().PanelX = x; }
    void SetPanelY(TComplexData y) override { calculatorPanels().PanelY = y; }
    void UpdateCursorAndBlockPos(bool withEntryNumber) override;
    void TBItemEffacerEntreeCoursClick() override;
    void EntryAppended() override;
    void EntryCommandsAfterStore() override;
    void SetMemoriseOffer(const QString &caption) override;
    QString TakeHistoryNote() override;
    void SetHistoryNote(const QString &note) override { HistoryNote = note; }
    void AddHistoryLine(const QString &line) override;
    void EnableHistoryCommands() override;

    // ---- ICalculatorStateHost (tform1document.cpp)
    QStringList HistoryLines() const override;
    void SetHistoryLines(const QStringList &lines) override;
    QString LastOperation() const override;
    QString LastResultText() const override;
    QString LastErrorText() const override { return QuickResultText; }
    void ShowLastResult(const QString &operation, const QString &resultText,
                        const QString &errorText) override;
    QString XText() const override;
    QString YText() const override;
    void EnterXY(const QString &x, const QString &y) override;
    IRichEditor *UnfinishedEntryEditor(int slot) override;
    void CalculatorStateRestored() override;
    // The calculator's share of the workspace reset: its boxes, operation and entry commands
    // as in a fresh work.
    void ResetEntries();

    // ---- Life cycle
    void FormShow();
    // The close query (true: the program may end); runs the ordered shut-down on Yes. Asked
    // while a command runs, the command waits for the answers; once the user has confirmed,
    // the command is stopped and the close is made when it has ended.
    bool FormCloseQuery();
    void SetSelfInitPositions(bool firstRun);
    // Shows or hides the keypad above the function buttons.
    void SetKeypadVisible(bool visible);
    void UpdateCaption();
    // Called last in the shut-down (closes the starting form, which ends the program).
    std::function<void()> OnShutDownDone;
    // The windows the guided tour shows one after the other (empty ones are skipped).
    struct TourWindow {
        std::function<void()> Open;
        std::function<void()> Close;
        std::function<bool()> IsVisible;
    };
    std::array<TourWindow, 7> TourWindows;
    // The tour's windows: the 2D graph window, the five pads and the history, each opened
    // through the calculator's own command and disabled while it shows.
    void InitTourWindows();
    // Milliseconds since the tour started (empty: the window's own clock; tests set their own).
    std::function<qint64()> TourElapsed;
    void TimerStartTimer();
    double ProcessorClock = 1515.0;
    double ReferenceClock = 1515.0;
    bool TourRunning() const;

    // ---- Entry
    void hautClick();
    void basClick();
    void UpdateEntrees(bool toStart);
    void cmdRaz_Click();
    void cmdExe_Click();
    void TBItemEffacerEntreesToutesClick();
    void RichEditChangeFromExternal();
    void WithdrawMemoriseOffer();
    void AdjustStatusBarsRichEdit(int width);
    int StatusState() const { return StatusState_; }
    QString StatusText() const;

    // ---- x/y panel and keypad
    void Edit_OnOk(TEntryRichEdit *edit);
    void QuickCalcXY(const QString &operation);
    void cmdClassiquesX_Click(const QString &caption);
    void cmdClassiquesXY_Click(const QString &caption);
    void cmdRaz0_Click();

    // ---- Fonts
    void ApplyEditFonts(QObject *sender);
    void AddSelfColorsToContainer();

    bool AnalysisAllowed = true;
    bool TypingIdle = true;
    bool Closing = false;

    // Controls found by tests through their object names as well.
    TEntryRichEdit *RichEditExpression_ = nullptr;
    TEntryRichEdit *Edit1_ = nullptr;
    TEntryRichEdit *Edit2_ = nullptr;
    TEntryRichEdit *Edit3_ = nullptr;
    TEntryRichEdit *Edit4_ = nullptr;
    TEntryStatusBar *StatusBars[3] = {};
    QPushButton *cmdExe = nullptr;
    QPushButton *cmdRaz = nullptr;
    QPushButton *haut = nullptr;
    QPushButton *bas = nullptr;
    QPushButton *effacerentrees = nullptr;
    QPushButton *cmdRaz0 = nullptr;
    QPushButton *SpeedButtonOpenRichEditView = nullptr;
    QLabel *LabelEntrezVotreExpression = nullptr;
    QLabel *LabelOperation = nullptr;
    QAction *TBItemEffacerEntreeCours = nullptr;
    QAction *TBItemEffacerEntreesToutes = nullptr;
    QAction *TBItemMemoriser = nullptr;
    QAction *TBItemPrintEntries = nullptr;
    QAction *TBItemPrintEntriesToolBar = nullptr; // the standard tool bar's twin
    QAction *TBItemOpenRichEditView = nullptr;
    QAction *ActionExit = nullptr;
    QToolBar *TBToolbarButtonMemoriser = nullptr;
    QPushButton *AOLButtonMemoriser = nullptr;
    QComboBox *ComboBoxFontNames = nullptr;
    QComboBox *ComboBoxFontSizes = nullptr;
    QAction *TBItemGras = nullptr;
    QAction *TBItemItalique = nullptr;
    QWidget *PanelUp = nullptr;
    QMenu *MenuAfficheNumPad = nullptr;
    QAction *TBVisibilityToggleItem4 = nullptr;
    QAction *TBItemPleinEcran = nullptr;

    // ---- Menus and window commands (tform1menus.cpp)
    // The window buttons of the bottom tool bar around the pads' buttons: "Graphique 2D" and
    // "Historique" before them, "Description...", "Paramètres..." and the exit after them.
    void InitWindowButtons();
    QAction *OcmdFGraphiques = nullptr, *OcmdFHistorique = nullptr, *OcmdDescription = nullptr,
            *OcmdParametres = nullptr, *OcmdQuit = nullptr;
    // "&Quitter" and the exit button: the window closes, which runs the close query.
    void CmdExitClick();
    // The memorise command of the button, the "Opérateurs" item and the entry's pop-up item:
    // the definition the expression offers is stored.
    void AOLButtonMemoriserClick();
    // Shows, restores or closes the history, made on first use with the waiting records.
    void cmdFHistoriqueClick();
    // Shows, restores or closes the 2D graph window.
    void cmdFGraphiques_Click();
    // "Graphique 3&D...": the 3D window shown or closed.
    void cmdFGraphiques3D_Click();
    // The precision parameters window, in front or centred and shown.
    void TBItemAlgoParametersClick();
    // Where the history goes beside the calculator (frame), kept on the screen and 30 pixels
    // above its bottom.
    static QPoint HistoryPlace(QRect calculator, QSize history, QSize screen);
    // "O&pérateurs par défaut...": the item does nothing.
    void TBItemOperatorsAsDefaultClick() {}
    void ActionEnregistrerLesFonctionsSousExecute();
    void ActionlistedesfonctionsExecute();
    // Number mode: the clicked item of the pair ("&Complexe", "&Réel pur").
    void TBItemModeReelComplexeClick(QAction *sender);
    // The analysis has left real mode (integexpert): the pair and the captions follow.
    void TBItemModeReelComplexeClick() override { TBItemModeReelComplexeClick(TBItemModeComplexe); }
    void TBItemAfficheIconesClick();
    void TBItemModifyConsClick();
    void TBItemEffacerClick();
    // "décrire/voir la description de" the stored operator of the entry's pop-up: its own
    // description dialog, over the calculator.
    void TBItemDecrireClick();
    void TBSubMenuItemFilePopup();
    void TBSubmenuItemMRU2Popup();
    void TBSubmenuItemMRUPopup();
    void TBSubMenuItemEditionPopup();
    void TBSubMenuItemOperatorsPopup();
    void TBSubMenuItemShowPopup();
    void TBSubMenuItemHelpPopup();
    // The targets of the expression pop-up's constant and stored-operator items.
    QString PopupConstantName, PopupOperatorName, PopupTableName;
    // The stored table under the click saved to a table file, or viewed and edited (the 2D
    // window's table save and viewer).
    void TBItemTabSaveClick();
    void TBItemVisuTableClick();
    QPoint PopupPoint;
    QMenu *TBSubMenuItemFile = nullptr, *TBSubMenuItemEdition = nullptr,
          *TBSubMenuItemOperators = nullptr, *TBSubMenuItemShow = nullptr,
          *TBSubMenuItemHelp = nullptr, *TBSubmenuItemMRU = nullptr, *TBSubmenuItemMRU2 = nullptr,
          *TBSubMenuItemEraseOperators = nullptr, *TBSubMenuItemUserOperators = nullptr,
          *TBSubMenuItemStandOperators = nullptr, *TBSubmenuItemModifyCons = nullptr,
          *TBSubmenuItemTabSave = nullptr, *TBSubmenuItemVisuTable = nullptr,
          *TBSubmenuItemComplexeReel = nullptr, *TBSubmenuItemEffacerEntrees = nullptr;
    QAction *TBItemNewDocument = nullptr, *TBItemOpen = nullptr, *TBItemSave = nullptr,
            *TBItemSaveUnder = nullptr, *TBItemCloseDocument = nullptr,
            *TBItemConfigurePage = nullptr, *TBItemConfigurePrint = nullptr,
            *Chargerdesfonctions1 = nullptr, *TBItemSaveOperators = nullptr,
            *TBItemSaveOperatorsUnder = nullptr, *TBItemEraseSomeOperators = nullptr,
            *TBItemEraseAllOperators = nullptr, *TBItemRenameOperator = nullptr,
            *TBItemOperatorsAsDefault = nullptr, *TBItemLoadTab = nullptr,
            *TBItemModeComplexe = nullptr, *TBItemModeReel = nullptr,
            *TBItemAlgoParameters = nullptr, *TBItemMRUListMainVisible = nullptr,
            *TBItemMRUListOprVisible = nullptr, *TBItemMRUListImagesVisible = nullptr,
            *TBItemAfficheIcones = nullptr, *Fentregraphique1 = nullptr,
            *Fentregraphique3D1 = nullptr, *ActionFHistorique = nullptr,
            *TBItemHintOptions = nullptr, *TBItemConfiguration = nullptr,
            *TBItemTextOptions = nullptr, *TBItemTexturesManager = nullptr,
            *TBItemProperties = nullptr, *TBItemOperatorsDescription = nullptr,
            *TBItemAbout = nullptr, *TBItemUpdateAppInfo = nullptr,
            *TBItemMainWebSite = nullptr, *TBItemCmdRaz = nullptr, *TBItemUp = nullptr,
            *TBItemDown = nullptr, *TBItemOpen2 = nullptr, *TBItemSaveUnder2 = nullptr;
    QToolBar *TBToolbarStandard = nullptr;


    // ---- Documents and recent files (tform1files.cpp)
    // Opens a file by its extension: a document, an operator file, a table, a picture.
    void Open(const QString &fileName);
    // The caption of the calculator: document prefix, title and number-mode suffix, or the
    // operator-panel title while the 2D window holds the standard functions.
    static QString MakeCaption(const QString &prefix, bool numberModeReal, bool graph2DPanels,
                               bool graph2DClonePanels);
    void TBItemNewDocumentClick();
    // The open dialog's filters: each description as shown, its patterns hidden.
    static QStringList OpenDialogNameFilters();
    void TBItemOpenClick();
    // Reads an operator file into the stored operators (its loader reports a refused file).
    bool OpenOperatorsFile(const QString &fileName);
    // Enters openfile_tab("<fileName>") at the caret and analyses it.
    void OpenTableFile(const QString &fileName);
    // Reads a picture file and inserts it at once at the top-left corner of the graph of the
    // visible 2D window (else the main one, opened), centred on the screen.
    void OpenPicture(const QString &fileName);
    // The save dialog of the operator file, then the file written (its name in written); the
    // menu items and writefile_op without a name.
    // The save dialog opens over owner (the calculator when none); cancelled, no window is left
    // chosen for the save animation.
    bool SaveOperatorsFileAs(QString *written = nullptr, QWidget *owner = nullptr);
    // "Enregistrer les fonctions/constantes mémorisées" for the window the user is in (the
    // calculator or a 2D window): the save animation starts from it, the dialog opens over it.
    void SaveOperatorsDirect(QWidget *from);
    // The open dialog of the operator file, then the file read (its name in loaded); the menu
    // item and openfile_op without a name. The dialog opens over owner (the calculator when
    // none), the open animation starts from it; cancelled, no window is left chosen.
    bool OpenOperatorsFileFromDialog(QString &loaded, QWidget *owner = nullptr);
    void TBItemSaveClick();
    void TBItemSaveUnderClick();
    void TBItemCloseDocumentClick();
    void TBMRUListMainClick(const QString &fileName);
    void TBMRUList1Click(const QString &fileName);
    void TBMRUListImagesClick(const QString &fileName);
    // One of the three visibility items of the recent lists.
    void TBItemMRUListVisibleClick(QAction *sender);
    // The recent-files drop-down takes the place of the open button of the window's standard
    // tool bar.
    static void EnableMRUToolBarButton(QWidget *window);
    // The same in the calculator and in every graph window (those that exist), once a recent file
    // was added to one of the lists, whichever window's command added it.
    static void EnableMRUToolBarButtons();
    void ActionChargerDesFonctionsExecute();
    void ActionEnregistrerLesFonctionsDirectExecute();
    void ViderToutesLesFonctions();
    void TBItemLoadTabClick();
    static void OpenAnimSenderIsActiveForm();
    static void SaveAnimSenderIsActiveForm();
    // The windows the open and save animations start from.
    static QPointer<QWidget> OpenAnimationTarget, SaveAnimationTarget;
    TRecentFileList *TBMRUListMain = nullptr, *TBMRUList1 = nullptr, *TBMRUListImages = nullptr;
    TRecentFileListItem *TBMRUListItemMain = nullptr, *TBMRUListItemOpr = nullptr,
                        *TBMRUListItemImages = nullptr, *TBMRUListItem1 = nullptr,
                        *TBMRUListItemMain2 = nullptr, *TBMRUListItemOpr2 = nullptr,
                        *TBMRUListItemImages2 = nullptr;


    // ---- View of all entries (tform1view.cpp)
    // Shows or hides the calculator's view of all entries.
    void SpeedButtonOpenRichEditViewClick();
    // At start-up, when tool-bar layouts are kept: the view is opened (its toggles enabled),
    // then, after a first run, left as it was at the last quit (shown or hidden, docked at its
    // stored height or floating where it was).
    void RestoreEntryViewAtStart(bool firstRun);
    // At quit: the view's layout and height kept for the next start (when the view exists).
    bool SaveEntryViewAtQuit();
    // The view's look and toggle pictures; the toggle button's command.
    void InitEntryView();
    // Puts the view dock and its splitter above the middle panel; returns the whole.
    QWidget *BuildViewPanels(QWidget *panelMilieu);
    // The view splitter was released: the docked view takes the move, within limits.
    void MySplitterViewOnEndMoving();
    class TMySplitter *MySplitterView = nullptr;
    QMainWindow *TBDockView = nullptr;


    // ---- Printing (tform1print.cpp)
    void TBItemConfigurePageClick();
    // The page and printer set-up opened from a window (a graph window, the history), over it.
    void ConfigurePageFrom(QWidget &from);
    void ConfigurePrinterFrom(QWidget &from);
    void TBItemConfigurePrintClick();
    void TBItemPrintEntriesClick();
    // The printer's limits; the dialog shows and the stored margins become the larger of each
    // limit and stored margin.
    void PageSetupDialogBeforeExecute();
    // The margins chosen are stored; the graph windows' print layouts are dropped when the
    // margins or the printer's page or resolution changed.
    void PageSetupDialogAccept();
    // The view of all entries made (hidden) when needed, as wide as the entry panel; false when
    // it cannot be made.
    bool PrintDlgExpressionBeforeExecute();
    // Prints every entry and result on the current printer; false when printing failed, failure
    // then saying why.
    bool PrintDlgExpressionAccept(QString *failure = nullptr);
    class TPageSetupDialog *PageSetupDialog = nullptr; // the page set-up while it runs
    // The stored margins raised to what the printer can print (at the window's creation).
    void RaisePageMarginsToPrinter();


    // ---- Operator pads; the calculator's own buttons as a member of the pad family
    //      (tform1pads.cpp)
    // The pads' windows installed, the pad items and the calculator's own buttons made
    // draggable, with their menu and hints (at the end of the construction).
    void InitPads();
    // The pad items: the pad taken by the calculator and shown, or closed.
    void Fetendues_Click();
    void FElliptiques_Click();
    void FConstantes_Click();
    void FTableaux_Click();
    void FCommandes_Click();
    void PadCommandClick(int kind);
    // A calculator button dropped on an entry edit (its own edits, or a graph window's
    // function edit, which the graph window fills); false when nothing took it.
    bool TButton_EndDrag(TEntryRichEdit *target);
    // The calculator's buttons: switches, Button1, menu, hints.
    class TPadMember *OwnButtons = nullptr;
    // By pad kind (pkEtendues .. pkCommandes): OcmdFEtendues, OcmdFElliptiques, OcmdFConstantes,
    // OCmdFTableaux, OCmdFCommandes, and the menu items TBItemFonctionsEtendues ...
    // TBItemCommandes.
    std::array<QAction *, 6> PadItems{};
    std::array<QAction *, 6> PadMenuItems{};
    QToolBar *TBToolbarMainForm1 = nullptr;
    // "Glisser", "Exemple", "Insérer" of the calculator's buttons.
    QAction *cmdglisserdeposer = nullptr, *cmdExemples = nullptr, *cmdExemplesInserer = nullptr;


    // ---- Standard-functions tool window, number pad and virtual keyboard (tform1tools.cpp)
    // Making room when the standard-functions tool window docks back or shows docked (heights
    // of the outer window and panels in pixels).
    struct TStandardsRoomInput {
        int Needed = 147;            // PanelHaut's bevels + the tool window's client height + 4
        bool ViewShown = false;      // the view of all entries exists, is visible and docked
        int ViewHeight = 0;
        int ViewMinClientHeight = 50;
        int MiddleHeight = 0;        // PanelMilieu
        int WindowHeight = 0;
        int ScreenHeight = 0;
        int ToolHeight = 0;
    };
    struct TStandardsRoom {
        bool WindowChanged = false;
        int WindowHeight = 0;
        bool ViewChanged = false;
        int ViewHeight = 0;
        int ToolHeight = 0;
    };
    static TStandardsRoom StandardsRoom(const TStandardsRoomInput &in);
    // Connects the items of the tool windows and the keyboard (end of the constructor).
    void InitToolWindows();
    // "F&onctions standard": shows or hides the tool window; the tick follows.
    void FonctionsStandards_Click();
    // The close box: unticks the item and hides the tool window.
    void TBToolWindowStandardsCloseQuery();
    // The tool window docks back into TBDockStandards / shows while docked: room is made.
    void TBToolWindowStandardsDockChanging();
    void TBToolWindowStandardsVisibleChanging();
    // The number pad changed visibility: the tool window grows or shrinks by its height.
    void TBVisibilityToggleItemMenuNumPadClick();
    void jvTransparentBurronCloseNumPadClick();
    // The client height of the tool window (the number pad included when shown).
    int StandardsClientHeight() const;
    void TBVisibilityToggleItemVirtualKeyBoardClick();
    QFrame *PanelHaut = nullptr;
    QMainWindow *TBDockStandards = nullptr;
    QDockWidget *TBToolWindowStandards = nullptr;
    QWidget *Panelfstandards = nullptr;
    QAction *TBItemFonctionsStandard = nullptr;
    QAction *TBVisibilityToggleItemMenuNumPad = nullptr;
    QAction *TBVisibilityToggleItemVirtualKeyBoard = nullptr;
    // Applies the room rules with the window's present heights.
    void makeStandardsRoom();
    // PanelHaut's height around the docked tool window's client height (bevels, title, dock).
    int standardsChrome_ = 0;
    // The tool window's height before the number pad changed (-1: none noted).
    int standardsHeightBefore_ = -1;


    // ---- Operator list window (tform1list.cpp)
    // The list items made and connected, the list's hosts installed (end of the constructor).
    void InitOperatorListItems();
    // Shows or moves the operator list here, or hides it; the clicked item's tick tells
    // whether the list is shown.
    void ToggleListeDesOperateursClick(QAction *item);
    // Brings the list back as it was left, once, at the first showing of the window.
    void InitTBToolListOp();
    // The ticks of the list items of every window.
    static void SetListeOperateursChecked(bool checked);
    // The list's state written with the tool-bar layouts.
    bool SaveOperatorListState();
    // The window's width without the list docked in it.
    int WidthWithoutOperatorList() const;
    // The list leaves with the window.
    void FreeOperatorList();
    QAction *TBItemListeOperateurs = nullptr, *TBItemListeOperateursMenu1 = nullptr,
            *TBItemListeOperateursMenu2 = nullptr;
    bool ListRestorePending = false; // the stored list state is still to be brought back
    bool ListRestoreDone = false;


    // ---- Example mode of the calculator's buttons and the examples window (tform1examples.cpp)
    // A function or keypad button clicked while a mode of the pad family is on: true when the
    // mode took the click (an example shown or inserted, or nothing in drag mode).
    bool ExampleModeClick(const QString &caption, bool twoOperands);


    // ---- Constants pad and description browser (tform1constants.cpp)
    // The description items enabled, the 2D windows' description hook and the constant
    // editing items connected; called at the end of the constructor.
    void InitConstantsAndDescription();
    // Opens the description browser on the list of the sender's window: the standard operators
    // for this window and the 2D windows, a pad's own category for a pad, none for the others.
    void MyActionDescriptionClick(QObject *sender);


    // ---- Completion, argument hint and hover description of the entry edits (tform1hints.cpp)
    // Connects the aids to the expression box and the x and y edits (end of the constructor).
    void InitTypingAids();
    class TOpPopupDownComboList *CompletionList = nullptr;
    class TOperatorKeyboardInfoWindow *ArgumentHintWindow = nullptr;
    class TOperatorInfoWindow *HoverInfoWindow = nullptr;
    // Completion of the name being typed in edit: text is the text before the caret followed
    // by the typed character (inserted here), or by character 8 after a Backspace.
    void ExtendText(TEntryRichEdit *edit, const QString &text);
    // Shows, moves or closes the completion list (prefixStart 1-based; no names: closes it).
    void AfficheOpPopupDownComboList(const QStringList &names, TEntryRichEdit *edit,
                                     int prefixLength, int prefixStart);
    // The argument hint of the call around the caret of edit (text: its whole text).
    void AfficheOpArg(TEntryRichEdit *edit, const QString &text);
    // The mouse over the expression box (viewport and screen points): the hover description.
    void RichEditExpressionMouseMove(QPoint at, QPoint global);
    // The operator name under a point of edit's viewport; empty when none.
    QString TBSubMemuItemRichEditExpressionBeforepopup(const TEntryRichEdit *edit, QPoint at) const;
    // A key press in the expression box or (xyEdit) in the x and y edits, after the window's own
    // key handling: true when the completion took the key.
    bool TypingAidsKeyPress(TEntryRichEdit *edit, QKeyEvent *event, bool xyEdit);
    // A key release there: the argument hint.
    void TypingAidsKeyRelease(TEntryRichEdit *edit, QKeyEvent *event);
    // The operator items of the entry edits' pop-up menu for a click at a point of edit's
    // viewport: description, numeric and graphic examples, insertion of an operator.
    void AddOperatorMenuItems(QMenu &menu, TEntryRichEdit *edit, QPoint at);
    TTypingAids TypingAids;


    // ---- Erase and rename windows of the stored operators (tform1erase.cpp)
    // Creates the erase window, installs the windows' operator-memory host and enables the
    // erase and rename items (end of the constructor).
    void InitEraseAndRename();
    // "Effacer cert&ains des opérateurs mémorisés...": the erase window brought to the front
    // when it shows, else shown modally (the graph windows' items of that name run it too).
    void TBItemEraseSomeOperatorsClick();
    // Puts the operator-memory host found before back and releases the erase window (destructor).
    void FreeEraseAndRename();
    class IOperatorMemoryHost *PreviousOperatorMemoryHost = nullptr;
    class IOperatorMemoryHost *EraseWindowMemoryHost = nullptr;


    // ---- Option dialogs and the help menu's windows (tform1options.cpp)
    // Connects and enables the items of the text, hint and other options, the about box and the
    // update check (end of the constructor).
    void InitOptionDialogs();
    // The texture library from the settings or the folders (once, at start-up), and the
    // textures manager's item.
    void InitTextures();
    void InitTexturesManager();
    void TBItemTexturesManagerClick();
    void ActionAutresOptionsDuTexteExecute();
    void TBItemHintOptionsClick();
    void TBItemConfigurationClick();
    void MyActionAproposClick();
    void TBItemUpdateAppInfoClick();


    TComplexData QuickXValue;
    TComplexData QuickYValue;
    bool QuickXSet = false, QuickYSet = false;
    TComplexData LastQuickX, LastQuickY;
    QString LastQuickOperation;
    QString CurrentQuickOperation;
    QString QuickResultText;
    QString HistoryNote;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    // The Edit menu's cut, copy, paste, delete and select all (made with the menus) kept as the
    // entry box the user is in allows (once the boxes exist).
    void followEditItems();
    TEntryEditItems EditItems_;
    TEntryEditItemsFollower *EditItemsFollower_ = nullptr;
    void buildFontBar();
    QWidget *buildStandards();
    void offersKeypad(QWidget *panel);
    void updateFullScreenItem();
    void fitXYEditHeights();
    void applyFontSizeText(const QString &text);
    void adjustStatusBars(int width, int panelWidth);
    void placeStatusBars(const std::array<int, 3> &widths);
    bool statusSplitterEvent(int k, QEvent *event);
    QWidget *buildEntryPanel();
    QWidget *buildStatusPanel();
    bool entryKeyPress(QKeyEvent *event);
    // A press in the expression box or the focus coming to it: the recall keys start afresh and
    // the caret's place shows.
    void entryPressedOrFocused();
    bool xyKeyPress(TEntryRichEdit *edit, QKeyEvent *event);
    void typingLook(TEntryRichEdit *edit);
    void greyResultBox();
    // The question to quit, then the offer to save the work; true when the user confirmed.
    bool AskToClose();
    void StopCommandThenClose();
    void ShutDown();
    void showResult(TEntryRichEdit *edit, TComplexData value);

    TFormData *data_;
    TDocumentWindows DocumentWindows_;
    int StatusState_ = 4;
    TEntryRecallKeys RecallKeys;
    std::array<int, 3> StatusBarPreferredWidths{{80, 80, 120}};
    QWidget *PanelSubStatusRichEdit = nullptr;
    QWidget *SplitterRE[2] = {};
    QWidget *PanelOpenRichEditView = nullptr;
    QTimer *TimerStart = nullptr;
    QElapsedTimer TourStart;
    int tourStep_ = 0;
    bool closeConfirmed_ = false;
    bool askingToClose_ = false;
    bool closePending_ = false; // a confirmed close waits for the running command to end
    bool shutDown_ = false;
    bool shownOnce_ = false;
    int splitterDrag_ = -1;
    int splitterStartX_ = 0;
    std::array<int, 3> splitterStartWidths_{};
};

// The calculator window while it exists.
TForm1 *Form1();

// Every main menu of the existing windows in text only (TextOnly) or with pictures; ticks
// "Icônes des &menus" of the calculator and graph windows when pictures are shown.
void ChangeMenusDisplayMode(bool textOnly);

} // namespace jorvane
