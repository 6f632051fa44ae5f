#pragma once
// The view of all entries of a window that takes entries (the calculator, the 2D graph window and
// its clone, the 3D graph window and its clone): a read-only list of every entry with its result
// in a tool window docked above the owner's expression box, or floating. The owner fills it
// through UpdateRichEditView; the view copies, searches and prints.
//
// The tool window is a dock widget that docks into the owner's view dock: a small main window
// named "TBDockView" that the owner places above its entry panel. The view reaches the owner's
// controls by their names: the panel around the dock, the middle panel kept at 105 pixels, the
// splitter under the dock "MySplitterView", the top panel "PanelHaut" of a graph window, the
// toggle "SpeedButtonOpenRichEditView" and its item "TBItemOpenRichEditView".
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QPrintDialog;
class QPrinter;
class QTextCharFormat;
class QTextEdit;
class QTimer;

namespace jorvane {

class TModalFindDialog;

// The smallest client height of the view's tool window.
constexpr int EntryViewMinClientHeight = 50;

enum TEntryViewOwner { evCalculator, evGraph2D, evGraph2DClone, evGraph3D, evGraph3DClone, evOwnerCount };

// The look of the views: background, the entry font and the recall font of the highlighted entry.
struct TEntryViewLook {
    QFont EntryFont;
    QColor EntryColor = Qt::black;
    QFont RecallFont;
    QColor RecallColor = QColor(0x57, 0x84, 0xA3);
    QColor Back = QColor(0xEF, 0xEF, 0xEF);
};
// The calculator window gives the look of its text options when it is made; without it the
// defaults above.
void SetEntryViewLookSource(std::function<TEntryViewLook()> source);
TEntryViewLook EntryViewLook();

// The pictures of the owners' toggles: view closed (offers to open it) and view open.
void SetEntryViewGlyphs(const QIcon &open, const QIcon &close);

// The lines of entry Index (0-based): "3>> 2+2" and its result line (empty, an error without its
// "@", a table listing on one line, the value; a graph window's entries read "analysé et tracé").
// Line breaks inside them are paragraph breaks of the view ("\n").
QString EntryViewEntryLine(int index, const QString &text);
QString EntryViewResultLine(TEntryViewOwner list, const QString &result);

// Making room in the owner when the view docks or becomes visible.
struct TViewRoomInput {
    bool GraphOwner = false;
    bool Docking = true;       // false: the docked view becomes visible
    int Bevel = 0;             // both bevels of the panel around the view dock
    int PanelHeight = 0;       // that panel's height (P)
    int MiddleHeight = 0;      // the middle panel kept at 105 pixels (M)
    int SplitterHeight = 0;    // the view splitter (S)
    int ToolHeight = 0;        // the tool window (h)
    int MinClientHeight = 50;  // its minimum client height (m)
    int OwnerHeight = 0;       // the owner's client height
    int FrameHeight = 0;       // what its frame adds to it (title bar and borders)
    int AreaHeight = 0;        // the height of the screen's available area
    int TopPanelHeight = 0;    // a graph window's top panel
};
struct TViewRoom {
    bool Changed = false;      // the owner's height changes
    int OwnerHeight = 0;
    int ToolHeight = 0;
    int TopPanelHeight = 0;
};
TViewRoom ViewRoom(const TViewRoomInput &in);
// The docked view's height after its splitter moved by Split: up never below the minimum client
// height + 4, down only as far as the middle panel keeps 105 pixels.
int ViewHeightAfterSplit(int height, int split, int minClientHeight, int middleHeight);

// How near a floating view comes to its owner's editor area (the entry box with its buttons)
// to snap to it.
constexpr int EntryViewMagnetDistance = 16;
// The editor area of the window that owns a list of entries, on the screen: its entry box with
// its buttons (a graph window's below its docked view of all entries, or with it when WithView),
// and the calculator's x/y panel above it while that panel sits in the window; empty while the
// window is not shown. What floats over the window keeps off it.
QRect EntryEditorArea(TEntryViewOwner list, const QWidget *owner, bool withView = false);
// A floating tool window's frame kept off an editor area (frames in screen coordinates): as it
// is when it covers none of it; else cut just above the area when it starts above it and keeps
// MinimumHeight so; else beside Window (the frame of the window the area belongs to), at its
// right or else its left, where the screen has room for it; else moved whole just above the
// area, or just below it where only that side has room; else made lower, down to MinimumHeight,
// on the side with more room. It stays within the screen's available area.
QRect FrameClearOf(const QRect &frame, const QRect &editor, int minimumHeight, const QRect &area,
                   const QRect &window = QRect());
// Where a floating view snaps to its owner's editor area (frames, title bar included, in screen
// coordinates): just above it, or just below it when Below, with its width, within the screen's
// available area. Where the side has no room for its height the other side is taken; where
// neither has, the side with more room, the view made lower down to MinimumHeight.
QRect MagnetFrame(const QRect &editor, int height, int minimumHeight, const QRect &area, bool below);
// The frame lies over the editor area or within the magnet's distance of it.
bool NearEditor(const QRect &frame, const QRect &editor);

class TFRichEditViewNew : public QWidget {
    Q_OBJECT
public:
    // Made hidden, in its own dock; Owner is the window whose entries it shows.
    TFRichEditViewNew(TEntryViewOwner list, QMainWindow *owner);
    ~TFRichEditViewNew() override;

    TEntryViewOwner List() const { return list_; }
    QMainWindow *Owner() const { return owner_; }
    // Moves the view into the owner's view dock the first time (making room), else brings it
    // to the front.
    void DockInOwner();
    // The tool window holding the view is shown.
    bool ToolWindowVisible() const;
    void SetToolWindowVisible(bool visible);
    // The tool window sits in the owner's view dock, not floating.
    bool Docked() const;
    // Floats the tool window or docks it back into the owner's view dock.
    void SetFloating(bool floating);
    int ToolWindowHeight() const;
    void SetToolWindowHeight(int height);
    // The floating view sticks to its owner's editor area (it snapped to it and has not been
    // moved away since): it follows the owner's moves.
    bool Magnetised() const { return magnetised_; }
    // The owner's editor area on the screen (empty when the owner is not shown).
    QRect EditorArea() const;

    // The commands of the hidden tool bar (also the view's context menu).
    void TBItemCopyClick();
    void TBItemSelectAllClick();
    void TBItemSearchFindClick();
    void TBItemSearchFindNextClick();
    void TBItemPrintDlgClick();
    void TBItemExitClick();
    // Hides the tool window and resets the owner's toggle; the close is allowed.
    bool FormCloseQuery();
    // The enabling of the menu items for a right click (and the shortcuts of docking).
    void PrepareMenu();
    // Prints all the text, or the selection when SelectionOnly; false when printing failed,
    // failure then saying why.
    bool PrintDlgEntreesAccept(QPrinter &printer, bool selectionOnly, QString *failure = nullptr);
    // Rewrites the content (see UpdateRichEditView).
    void UpdateContent(const QStringList &texts, const QStringList *results, int current, bool rebuild,
                       bool recall);

    QTextEdit *RichEditView = nullptr;
    QDockWidget *TBToolWindow1 = nullptr;
    QMainWindow *TBDock1 = nullptr;
    QMenu *TBToolbar1 = nullptr;
    QAction *TBItemCopy = nullptr;
    QAction *TBItem2 = nullptr;
    QAction *TBItem3 = nullptr;
    QAction *TBItem4 = nullptr;
    QAction *TBItem1 = nullptr;
    QAction *TBItemExit = nullptr;
    TModalFindDialog *FindDialog = nullptr;
    // The index of the entry highlighted last (-1 after creation).
    int LastHighlighted() const { return lastHighlighted_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The floating view snapped to the editor area, above or below it.
    void magnet(bool below);
    // A floating view moved otherwise than by the magnet: snapped again when it came near the
    // editor area, no longer magnetised when it went away (once the user has let it go).
    void movedByOthers(int delay);
    void settleMoved();
    QRect toolFrame() const;
    struct Span {
        int Start = 0;
        int EntryLength = 0;
        int ResultLength = 0;
        int Total() const { return EntryLength + 1 + ResultLength + 1; }
    };
    void makeRoom(bool docking);
    void dockingChanged(bool floating);
    void setDockShortcuts(bool docked);
    void showSplitter(bool visible);
    void showDockPanel(bool visible);
    QWidget *ownerChild(const char *name) const;

    TEntryViewOwner list_;
    QMainWindow *owner_;
    std::vector<Span> spans_;
    int lastHighlighted_ = -1;
    int styledIndex_ = -1; // the entry written in the recall font, -1 for none
    int toolHeight_ = 150;
    bool magnetised_ = false;
    bool magnetBelow_ = false;
    bool magnetPlacing_ = false;
    bool titleDoubleClick_ = false; // the event handled now is a double click on the title
    bool toolGone_ = false; // the tool window destroyed with the owner's dock
    QRect magnetGiven_; // the tool window's geometry the magnet last gave
    QTimer *moveSettle_ = nullptr;
};

// Makes an owner's view dock "TBDockView" filling Panel (a main window kept a plain child).
QMainWindow *NewEntryViewDock(QWidget *panel);

// The view of each owner while it exists (nullptr until its owner first needs it).
TFRichEditViewNew *&EntryViewRef(TEntryViewOwner list);
// The height each owner's view takes when it is shown again (calculator 0: the designed height).
int &EntryViewRememberedHeight(TEntryViewOwner list);
// Gives every owner's view its designed height again (a new session, and tests).
void ResetEntryViewHeights();

// Writes the entries of the list (each with its number and result line) into its view, the
// current entry highlighted in the recall font when Recall, and scrolled into view; Rebuild
// rewrites everything, otherwise only what changed. Nothing when the view does not exist.
void UpdateRichEditView(TEntryViewOwner list, bool rebuild, bool recall);
// The same for a view that is shown, after an owner's entries changed (nothing otherwise).
void RefreshEntryView(TEntryViewOwner list, bool rebuild);
// The owner's toggle button and item show the view open or closed.
void SetEntryViewToggle(QMainWindow *owner, bool open);
// The toggle of an owner: makes the view on first use, shows or hides it (Rebuild with the
// recall highlight when showing). False when the view could not be made.
bool ToggleEntryView(TEntryViewOwner list, QMainWindow *owner);

} // namespace jorvane
