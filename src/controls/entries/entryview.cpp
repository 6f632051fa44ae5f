#include "controls/entries/entryview.h"

#include <algorithm>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <array>
#include <new>

#include "common/program/dialogs.h"
#include "common/text/textutils.h"
#include "controls/entries/entrykeys.h"
#include "controls/entries/richeditsearch.h"
#include "language/hosts/analysishost.h"
#include "platform/eventhook.h"
#include "platform/richprint.h"
#include "platform/systemhelpers.h"
#include "platform/windowplacement.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

constexpr int MinClientHeight = EntryViewMinClientHeight;
constexpr int MiddlePanelFloor = 105;

std::function<TEntryViewLook()> &lookSource()
{
    static std::function<TEntryViewLook()> source;
    return source;
}

struct Glyphs {
    QIcon Open, Close;
};
Glyphs &glyphs()
{
    static Glyphs g;
    return g;
}

QString viewTitle(TEntryViewOwner list)
{
    switch (list) {
    case evCalculator: return QStringLiteral("entrées de") + u' ' + QStringLiteral("Jorvane");
    case evGraph2D: return QStringLiteral("entrées de la fenêtre graphique");
    case evGraph2DClone: return QStringLiteral("entrées du clône de la fenêtre graphique");
    case evGraph3D: return QStringLiteral("entrées de la fenêtre graphique 3D");
    case evGraph3DClone: return QStringLiteral("entrées du clône de la fenêtre graphique 3D");
    case evOwnerCount: break;
    }
    return QString();
}

// Paragraph breaks of the view: CR LF, CR and LF each end a line.
QString asParagraphs(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

QTextCharFormat charFormat(const QFont &font, const QColor &color)
{
    QTextCharFormat f;
    f.setFont(font);
    f.setForeground(color);
    return f;
}

// The entry list, current index of a view's owner.
struct ListRef {
    const QStringList *Texts = nullptr;
    const QStringList *Results = nullptr;
    int Current = 0;
};

ListRef listOf(TEntryViewOwner list)
{
    TEntryLists &l = entryLists();
    switch (list) {
    case evCalculator: return {&l.EntryTexts, &l.EntryResults, l.CurrentEntryIndex};
    case evGraph2D: return {&l.Graph2DEntryTexts, nullptr, l.Graph2DEntryIndex};
    case evGraph2DClone: return {&l.Graph2DCloneEntryTexts, nullptr, l.Graph2DCloneEntryIndex};
    case evGraph3D: return {&l.Graph3DEntryTexts, nullptr, l.Graph3DEntryIndex};
    case evGraph3DClone: return {&l.Graph3DCloneEntryTexts, nullptr, l.Graph3DCloneEntryIndex};
    case evOwnerCount: break;
    }
    return {};
}

bool graphOwner(TEntryViewOwner list)
{
    return list != evCalculator;
}

const char *panelName(TEntryViewOwner list)
{
    return graphOwner(list) ? "PanelHautBasView" : "PanelHautMilieuView";
}

const char *middleName(TEntryViewOwner list)
{
    return graphOwner(list) ? "PanelBas" : "PanelMilieu";
}

} // namespace

void SetEntryViewLookSource(std::function<TEntryViewLook()> source)
{
    lookSource() = std::move(source);
}

TEntryViewLook EntryViewLook()
{
    return lookSource() ? lookSource()() : TEntryViewLook();
}

void SetEntryViewGlyphs(const QIcon &open, const QIcon &close)
{
    glyphs() = {open, close};
}

QString EntryViewEntryLine(int index, const QString &text)
{
    return asParagraphs(QString::number(index + 1) + QStringLiteral(">> ") + text);
}

QString EntryViewResultLine(TEntryViewOwner list, const QString &r)
{
    if (graphOwner(list))
        return QStringLiteral("analysé et tracé");
    if (r.startsWith(u'@'))
        return asParagraphs(r.mid(1));
    if (r.startsWith(u'['))
        return asParagraphs(FlattenTableListing(r));
    return asParagraphs(r);
}

TViewRoom ViewRoom(const TViewRoomInput &in)
{
    TViewRoom out{false, in.OwnerHeight, in.ToolHeight, in.TopPanelHeight};
    const bool visibleGraph = in.GraphOwner && !in.Docking;
    const int need = in.ToolHeight + (visibleGraph ? 0 : 4) + in.Bevel - in.PanelHeight;
    const int least = in.MinClientHeight + 4 + in.Bevel - in.PanelHeight;
    if (in.MiddleHeight - need >= MiddlePanelFloor)
        return out;
    int h = in.OwnerHeight + need + MiddlePanelFloor - in.MiddleHeight + in.SplitterHeight;
    // The window grows no taller than its frame fits in the screen's free area (grown to a
    // client height of the screen's height + 12, its frame ran past the screen's bottom and cut
    // the entry row's buttons and the status bar).
    const int most = in.AreaHeight - in.FrameHeight;
    if (h > most) {
        const int excess = h - most;
        if (!in.GraphOwner) {
            out.ToolHeight -= excess;
        } else {
            const int floor = in.MinClientHeight + (in.Docking ? 0 : 4);
            if (in.ToolHeight - excess >= floor) {
                out.ToolHeight -= excess;
            } else {
                out.TopPanelHeight -= least + in.SplitterHeight;
                out.ToolHeight = floor;
            }
        }
        h = most;
    }
    out.Changed = true;
    out.OwnerHeight = h;
    return out;
}

int ViewHeightAfterSplit(int height, int split, int minClientHeight, int middleHeight)
{
    if (split < 0)
        return qMax(height + split, qMin(height, minClientHeight + 4));
    if (split > 0)
        return height + qMin(split, qMax(0, middleHeight - MiddlePanelFloor));
    return height;
}

QRect MagnetFrame(const QRect &editor, int height, int minimumHeight, const QRect &area, bool below)
{
    height = std::max(height, minimumHeight);
    QRect f(editor.left(), 0, std::min(editor.width(), area.width()), height);
    f.moveLeft(std::clamp(f.left(), area.left(), area.left() + area.width() - f.width()));
    const int above = editor.top() - area.top();
    const int under = area.top() + area.height() - (editor.top() + editor.height());
    bool down = below;
    if (height > (below ? under : above)) {
        if (height <= (below ? above : under)) {
            down = !below;
        } else {
            down = under > above;
            f.setHeight(std::max(minimumHeight, down ? under : above));
        }
    }
    if (down)
        f.moveTop(editor.top() + editor.height());
    else
        f.moveTop(editor.top() - f.height());
    // Where the screen has no room beside the editor, the view stays on the screen all the same.
    f.moveTop(std::clamp(f.top(), area.top(), std::max(area.top(), area.top() + area.height() - f.height())));
    return f;
}

bool NearEditor(const QRect &frame, const QRect &editor)
{
    const int d = EntryViewMagnetDistance;
    return !editor.isEmpty() && frame.intersects(editor.adjusted(-d, -d, d, d));
}

// ---------------------------------------------------------------- the view

TFRichEditViewNew::TFRichEditViewNew(TEntryViewOwner list, QMainWindow *owner)
    : QWidget(owner, Qt::Tool), list_(list), owner_(owner)
{
    setObjectName(QStringLiteral("FRichEditViewNew"));
    setGeometry(50, 50, 252, 302);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TBDock1 = new QMainWindow(this);
    TBDock1->setWindowFlags(Qt::Widget);
    TBDock1->setObjectName(QStringLiteral("TBDock1"));
    layout->addWidget(TBDock1);

    TBToolWindow1 = new QDockWidget(TBDock1);
    TBToolWindow1->setObjectName(QStringLiteral("TBToolWindow1"));
    TBToolWindow1->setAllowedAreas(Qt::TopDockWidgetArea);
    TBToolWindow1->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                               QDockWidget::DockWidgetFloatable);
    TBToolWindow1->setMinimumSize(50, MinClientHeight);
    auto *panel1 = new QFrame(TBToolWindow1);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel1->setLineWidth(1);
    auto *pl = new QVBoxLayout(panel1);
    pl->setContentsMargins(3, 3, 3, 3);
    RichEditView = new QTextEdit(panel1);
    RichEditView->setObjectName(QStringLiteral("RichEditView"));
    RichEditView->setFrameStyle(QFrame::NoFrame);
    RichEditView->setReadOnly(true);
    RichEditView->setUndoRedoEnabled(false);
    RichEditView->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEditView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEditView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEditView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEditView->setContextMenuPolicy(Qt::NoContextMenu);
    RichEditView->setFocusPolicy(Qt::StrongFocus);
    pl->addWidget(RichEditView);
    TBToolWindow1->setWidget(panel1);
    TBDock1->addDockWidget(Qt::TopDockWidgetArea, TBToolWindow1);
    {
        const TEntryViewLook look = EntryViewLook();
        QPalette pal = RichEditView->palette();
        pal.setColor(QPalette::Base, look.Back);
        pal.setColor(QPalette::Text, look.EntryColor);
        RichEditView->setPalette(pal);
        RichEditView->document()->setDefaultFont(look.EntryFont);
    }

    // The hidden tool bar: the context menu and the holder of the shortcuts.
    TBToolbar1 = new QMenu(this);
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    auto item = [this](const char *name, const QString &caption, const QKeySequence &keys) {
        QAction *a = TBToolbar1->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        TBToolWindow1->addAction(a);
        return a;
    };
    TBItemCopy = item("TBItemCopy", QStringLiteral("Copier"), QKeySequence(QStringLiteral("Ctrl+C")));
    TBItem2 = item("TBItem2", QStringLiteral("Tout sélectionner"), QKeySequence(QStringLiteral("Ctrl+A")));
    TBItem3 = item("TBItem3", QStringLiteral("&Chercher..."), QKeySequence());
    TBItem4 = item("TBItem4", QStringLiteral("&Occurrence suivante"), QKeySequence());
    TBItem1 = item("TBItem1", QStringLiteral("Imprimer les entrées..."), QKeySequence());
    TBItemExit = item("TBItemExit", QStringLiteral("Fermer"), QKeySequence());
    connect(TBItemCopy, &QAction::triggered, this, &TFRichEditViewNew::TBItemCopyClick);
    connect(TBItem2, &QAction::triggered, this, &TFRichEditViewNew::TBItemSelectAllClick);
    connect(TBItem3, &QAction::triggered, this, &TFRichEditViewNew::TBItemSearchFindClick);
    connect(TBItem4, &QAction::triggered, this, &TFRichEditViewNew::TBItemSearchFindNextClick);
    connect(TBItem1, &QAction::triggered, this, &TFRichEditViewNew::TBItemPrintDlgClick);
    connect(TBItemExit, &QAction::triggered, this, &TFRichEditViewNew::TBItemExitClick);
    RichEditView->installEventFilter(this);
    RichEditView->viewport()->installEventFilter(this);
    TBToolWindow1->installEventFilter(this);
    connect(TBToolWindow1, &QDockWidget::topLevelChanged, this,
            [this](bool floating) { dockingChanged(floating); });
    // The magnet: the floating view keeps to the owner's editor area as the owner moves, and
    // snaps to it when it is let go near it.
    moveSettle_ = new QTimer(this);
    moveSettle_->setSingleShot(true);
    connect(moveSettle_, &QTimer::timeout, this, &TFRichEditViewNew::settleMoved);
    // Docked once, the tool window belongs to the owner's dock, and goes before the view when
    // the owner is destroyed: the owner's last moves no longer place it.
    connect(TBToolWindow1, &QObject::destroyed, this, [this] {
        toolGone_ = true;
        magnetised_ = false;
        moveSettle_->stop();
    });
    if (owner_)
        owner_->installEventFilter(this);
    if (QWidget *middle = ownerChild(middleName(list_)))
        middle->installEventFilter(this);

    // FormCreate: the title, the owner's remembered height, hidden in its own dock.
    setWindowTitle(viewTitle(list_));
    TBToolWindow1->setWindowTitle(viewTitle(list_));
    lastHighlighted_ = -1;
    const int remembered = EntryViewRememberedHeight(list_);
    if (graphOwner(list_) || remembered > 0)
        toolHeight_ = qMax(MinClientHeight, remembered);
    TBToolWindow1->hide();
    hide();
}

TFRichEditViewNew::~TFRichEditViewNew()
{
    // Still in the view's own dock, the tool window goes after the view's members.
    if (!toolGone_)
        TBToolWindow1->disconnect(this);
    if (EntryViewRef(list_) == this)
        EntryViewRef(list_) = nullptr;
    delete FindDialog;
}

QWidget *TFRichEditViewNew::ownerChild(const char *name) const
{
    return owner_ ? owner_->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
}

bool TFRichEditViewNew::Docked() const
{
    auto *dock = owner_ ? owner_->findChild<QMainWindow *>(QStringLiteral("TBDockView")) : nullptr;
    return dock && TBToolWindow1->parentWidget() == dock && !TBToolWindow1->isFloating();
}

void TFRichEditViewNew::DockInOwner()
{
    auto *dock = owner_ ? owner_->findChild<QMainWindow *>(QStringLiteral("TBDockView")) : nullptr;
    if (!dock || TBToolWindow1->parentWidget() == dock) {
        if (TBToolWindow1->isFloating()) {
            TBToolWindow1->raise();
            TBToolWindow1->activateWindow();
        }
        return;
    }
    // Into the owner's dock, still hidden: room is made when it is shown.
    dock->addDockWidget(Qt::TopDockWidgetArea, TBToolWindow1);
    setDockShortcuts(true);
    showSplitter(false);
}

bool TFRichEditViewNew::ToolWindowVisible() const
{
    if (TBToolWindow1->isFloating())
        return !TBToolWindow1->isHidden();
    if (!Docked() || TBToolWindow1->isHidden())
        return false; // still in its own dock: never shown
    const QWidget *panel = ownerChild(panelName(list_));
    return !panel || !panel->isHidden();
}

void TFRichEditViewNew::SetToolWindowVisible(bool visible)
{
    if (visible) {
        if (Docked()) {
            makeRoom(false);
            showDockPanel(true);
            showSplitter(true);
        }
        TBToolWindow1->show();
    } else {
        TBToolWindow1->hide();
        if (Docked()) {
            showSplitter(false);
            showDockPanel(false);
        }
    }
}

void TFRichEditViewNew::SetFloating(bool floating)
{
    if (TBToolWindow1->isFloating() != floating)
        TBToolWindow1->setFloating(floating);
}

int TFRichEditViewNew::ToolWindowHeight() const
{
    return toolHeight_;
}

void TFRichEditViewNew::SetToolWindowHeight(int height)
{
    toolHeight_ = qMax(MinClientHeight, height);
    if (Docked() && TBToolWindow1->isVisibleTo(TBToolWindow1->parentWidget()))
        showDockPanel(true);
}

void TFRichEditViewNew::showDockPanel(bool visible)
{
    auto *panel = qobject_cast<QFrame *>(ownerChild(panelName(list_)));
    if (!panel)
        return;
    if (visible) {
        panel->setFixedHeight(toolHeight_ + 4 + 2 * panel->frameWidth());
        panel->show();
    } else {
        panel->hide();
    }
}

void TFRichEditViewNew::showSplitter(bool visible)
{
    if (QWidget *s = ownerChild("MySplitterView"))
        s->setVisible(visible);
}

void TFRichEditViewNew::setDockShortcuts(bool docked)
{
    TBItem3->setShortcut(docked ? QKeySequence(QStringLiteral("Ctrl+F")) : QKeySequence());
    TBItem4->setShortcut(docked ? QKeySequence(QStringLiteral("F3")) : QKeySequence());
    TBItem1->setShortcut(docked ? QKeySequence(QStringLiteral("Ctrl+P")) : QKeySequence());
}

void TFRichEditViewNew::dockingChanged(bool floating)
{
    setDockShortcuts(!floating);
    if (floating) {
        showSplitter(false);
        showDockPanel(false);
        if (QGuiApplication::mouseButtons() != Qt::NoButton && !titleDoubleClick_) {
            // Dragged out of the dock: where the user lets it go decides, beside the row when
            // near it, else where it is put.
            magnetised_ = false;
            movedByOthers(0);
            return;
        }
        // Floated from above the entry row, it would stay there and grow over it: it goes just
        // above the row instead, and the owner's layout moving the row takes it along.
        magnet(false);
        return;
    }
    magnetised_ = false;
    if (Docked()) {
        makeRoom(true);
        showDockPanel(true);
        showSplitter(true);
    }
}

void TFRichEditViewNew::makeRoom(bool docking)
{
    auto *panel = qobject_cast<QFrame *>(ownerChild(panelName(list_)));
    QWidget *middle = ownerChild(middleName(list_));
    if (!owner_ || !panel || !middle)
        return;
    QWidget *splitter = ownerChild("MySplitterView");
    QWidget *top = graphOwner(list_) ? ownerChild("PanelHaut") : nullptr;
    TViewRoomInput in;
    in.GraphOwner = graphOwner(list_);
    in.Docking = docking;
    in.Bevel = 2 * panel->frameWidth();
    in.PanelHeight = panel->isVisibleTo(owner_) ? panel->height() : 0;
    in.MiddleHeight = middle->height();
    in.SplitterHeight = splitter ? splitter->height() : 0;
    // A graph window's editor panel holds the view dock and its splitter: they are not its room.
    if (graphOwner(list_)) {
        in.MiddleHeight -= in.PanelHeight;
        if (splitter && splitter->isVisibleTo(owner_))
            in.MiddleHeight -= in.SplitterHeight;
    }
    in.ToolHeight = toolHeight_;
    in.MinClientHeight = MinClientHeight;
    in.OwnerHeight = owner_->height();
    const QRect area = AvailableScreenArea(owner_);
    // The frame as the window system draws it (it may not have told it yet for a window just
    // shown: then as it draws the program's other windows).
    const QMargins margins = WindowFrameMargins(*owner_);
    in.FrameHeight = std::max(0, margins.top() + margins.bottom());
    in.AreaHeight = area.height();
    in.TopPanelHeight = top ? top->height() : 0;
    const TViewRoom room = ViewRoom(in);
    if (!room.Changed)
        return;
    toolHeight_ = qMax(MinClientHeight, room.ToolHeight);
    if (top && room.TopPanelHeight != in.TopPanelHeight)
        top->resize(top->width(), qMax(0, room.TopPanelHeight));
    owner_->resize(owner_->width(), room.OwnerHeight);
    // Grown down past the screen's bottom, the window goes up as far as its frame keeps it on
    // the screen. (The window placement does so for the program's other sizes, but leaves a
    // window alone while a mouse button is down, as it is after the double click on the view's
    // title that docks it.)
    const int frameTop = owner_->geometry().top() - margins.top();
    const int up = std::clamp(frameTop + room.OwnerHeight + in.FrameHeight - (area.top() + area.height()), 0,
                              std::max(0, frameTop - area.top()));
    if (up > 0)
        owner_->move(owner_->pos() - QPoint(0, up));
}

QRect EntryEditorArea(TEntryViewOwner list, const QWidget *owner, bool withView)
{
    const QWidget *middle = owner ? owner->findChild<QWidget *>(QString::fromLatin1(middleName(list))) : nullptr;
    if (!middle || !owner->isVisible() || owner->isMinimized() || !middle->isVisible())
        return QRect();
    QRect area(middle->mapToGlobal(QPoint(0, 0)), middle->size());
    if (graphOwner(list)) {
        // A graph window's editor panel also holds the view's dock and its splitter, when shown.
        for (const char *name : {panelName(list), "MySplitterView"}) {
            const QWidget *w = owner->findChild<QWidget *>(QString::fromLatin1(name));
            if (!withView && w && w->isVisibleTo(middle) && middle->isAncestorOf(w))
                area.setTop(std::max(area.top(), w->mapToGlobal(QPoint(0, w->height())).y()));
        }
    } else if (const QWidget *xy = owner->findChild<QWidget *>(QStringLiteral("PanelXY"));
               xy && xy->isVisible() && xy->window() == owner) {
        // The calculator's x/y panel is an entry row of its own, above the entry box (it goes
        // with the standard functions when they float).
        area |= QRect(xy->mapToGlobal(QPoint(0, 0)), xy->size());
    }
    return area;
}

QRect FrameClearOf(const QRect &frame, const QRect &editor, int minimumHeight, const QRect &area,
                   const QRect &window)
{
    if (editor.isEmpty() || !frame.intersects(editor))
        return frame;
    QRect f = frame;
    const auto keptIn = [&area](QRect r) {
        r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.left() + area.width() - r.width())));
        r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.top() + area.height() - r.height())));
        return r;
    };
    f.moveLeft(keptIn(f).left());
    const int least = std::min(std::max(minimumHeight, 1), frame.height());
    if (f.top() < editor.top() && editor.top() - f.top() >= least) {
        f.setBottom(editor.top() - 1);
        return f;
    }
    // Beside the window, where the screen has room for it: over none of the window.
    if (!window.isEmpty()) {
        if (window.right() + f.width() <= area.right())
            return keptIn(f.translated(window.right() + 1 - f.left(), 0));
        if (window.left() - f.width() >= area.left())
            return keptIn(f.translated(window.left() - f.width() - f.left(), 0));
    }
    const int above = editor.top() - area.top();
    const int under = area.top() + area.height() - (editor.top() + editor.height());
    const bool down = f.height() > above && (f.height() <= under || under > above);
    if (f.height() > (down ? under : above))
        f.setHeight(std::max(least, down ? under : above));
    f.moveTop(down ? editor.top() + editor.height() : editor.top() - f.height());
    f.moveTop(std::clamp(f.top(), area.top(), std::max(area.top(), area.top() + area.height() - f.height())));
    return f;
}

QRect TFRichEditViewNew::EditorArea() const
{
    return EntryEditorArea(list_, owner_);
}

QRect TFRichEditViewNew::toolFrame() const
{
    const QRect inner = TBToolWindow1->geometry(), frame = TBToolWindow1->frameGeometry();
    // While the window system frames it anew, the frame it tells need not hold the window.
    return frame.contains(inner) ? frame : inner;
}

void TFRichEditViewNew::magnet(bool below)
{
    if (toolGone_ || !TBToolWindow1->isFloating() || TBToolWindow1->isHidden())
        return;
    const QRect editor = EditorArea();
    if (editor.isEmpty())
        return;
    const QRect inner = TBToolWindow1->geometry(), frame = toolFrame();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    const int least = std::max(TBToolWindow1->minimumHeight(), TBToolWindow1->minimumSizeHint().height()) +
                      margins.top() + margins.bottom();
    const QRect target =
        MagnetFrame(editor, frame.height(), least, AvailableScreenArea(owner_), below).marginsRemoved(margins);
    magnetised_ = true;
    magnetBelow_ = below;
    moveSettle_->stop();
    const QScopedValueRollback<bool> guard(magnetPlacing_, true);
    if (inner != target)
        TBToolWindow1->setGeometry(target);
    magnetGiven_ = TBToolWindow1->geometry();
}

void TFRichEditViewNew::movedByOthers(int delay)
{
    if (toolGone_ || magnetPlacing_ || !TBToolWindow1->isFloating() || TBToolWindow1->isHidden())
        return;
    moveSettle_->start(delay);
}

void TFRichEditViewNew::settleMoved()
{
    if (toolGone_ || !TBToolWindow1->isFloating() || TBToolWindow1->isHidden())
        return;
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        moveSettle_->start(100); // still held by the user
        return;
    }
    if (magnetised_ && TBToolWindow1->geometry() == magnetGiven_)
        return; // the window system telling the place the magnet gave
    const QRect editor = EditorArea();
    if (editor.isEmpty())
        return;
    const QRect frame = toolFrame();
    if (NearEditor(frame, editor))
        magnet(frame.center().y() > editor.center().y());
    else
        magnetised_ = false;
}

// ---------------------------------------------------------------- commands

void TFRichEditViewNew::TBItemCopyClick()
{
    const QTextCursor c = RichEditView->textCursor();
    if (c.hasSelection())
        QApplication::clipboard()->setText(c.selection().toPlainText());
}

void TFRichEditViewNew::TBItemSelectAllClick()
{
    RichEditView->selectAll();
}

void TFRichEditViewNew::TBItemSearchFindClick()
{
    if (!FindDialog) {
        FindDialog = new (std::nothrow) TModalFindDialog(window());
        if (!FindDialog) {
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return;
        }
        connect(FindDialog, &TModalFindDialog::Find, this, [this] {
            SearchRichEditFind(*RichEditView, *FindDialog, owner_ ? owner_->palette().color(QPalette::Window)
                                                                  : QColor(Qt::lightGray));
        });
    }
    FindDialog->show();
    FindDialog->raise();
}

void TFRichEditViewNew::TBItemSearchFindNextClick()
{
    if (FindDialog)
        emit FindDialog->Find();
}

void TFRichEditViewNew::TBItemPrintDlgClick()
{
    QPrinter &printer = CurrentPrinter();
    QPrintDialog dialog(&printer, this);
    // The selection is offered when there is one shorter than the whole text.
    const QTextCursor c = RichEditView->textCursor();
    const int length = RichEditView->document()->characterCount() - 1;
    const bool selection = c.hasSelection() && c.selectionEnd() - c.selectionStart() < length;
    QAbstractPrintDialog::PrintDialogOptions options;
    if (selection)
        options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    dialog.setPrintRange(selection ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
    const int answer = ExecSystemDialog(dialog);
    QString why = QStringLiteral("Impression impossible");
    if (answer == QDialog::Accepted &&
        !PrintDlgEntreesAccept(printer, dialog.printRange() == QAbstractPrintDialog::Selection, &why))
        ShowMessageReset(why);
    RichEditView->setFocus();
}

bool TFRichEditViewNew::PrintDlgEntreesAccept(QPrinter &printer, bool selectionOnly, QString *failure)
{
    const QTextCursor c = RichEditView->textCursor();
    if (selectionOnly && c.hasSelection())
        return PrintRichEditRange(*RichEditView->document(), c.selectionStart(),
                                  c.selectionEnd() - c.selectionStart(), printer, PageMargins(), failure);
    return PrintRichEditRange(*RichEditView->document(), 0, RichEditView->document()->characterCount() - 1,
                              printer, PageMargins(), failure);
}

void TFRichEditViewNew::TBItemExitClick()
{
    FormCloseQuery();
}

bool TFRichEditViewNew::FormCloseQuery()
{
    SetToolWindowVisible(false);
    SetEntryViewToggle(owner_, false);
    return true;
}

void TFRichEditViewNew::PrepareMenu()
{
    setDockShortcuts(!TBToolWindow1->isFloating());
    const bool hasText = !RichEditView->document()->isEmpty();
    TBItem1->setEnabled(hasText);
    const bool focus = RichEditView->hasFocus();
    TBItemCopy->setEnabled(focus && RichEditView->textCursor().hasSelection());
    TBItem2->setEnabled(focus && hasText);
    TBItem3->setEnabled(focus && hasText);
    TBItem4->setEnabled(focus && FindDialog && !FindDialog->FindText().isEmpty());
}

bool TFRichEditViewNew::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonDblClick || type == QEvent::NonClientAreaMouseButtonDblClick) &&
        watched == TBToolWindow1 && !titleDoubleClick_) {
        // A double click on the title floats the view or docks it, the button still down: no
        // drag of the user's. Told for this event only.
        titleDoubleClick_ = true;
        QTimer::singleShot(0, this, [this] { titleDoubleClick_ = false; });
    }
    if (type == QEvent::Show && watched == TBToolWindow1 && TBToolWindow1->isFloating() &&
        QGuiApplication::mouseButtons() != Qt::NoButton) {
        // Shown by a drag out of the dock, or again as the drag ends: judged once let go.
        movedByOthers(0);
    } else if (type == QEvent::Show && watched == TBToolWindow1 && TBToolWindow1->isFloating()) {
        // Shown again floating: back beside the editor area when it was there or comes near it.
        const QRect editor = EditorArea();
        if (magnetised_)
            magnet(magnetBelow_);
        else if (NearEditor(toolFrame(), editor))
            magnet(toolFrame().center().y() > editor.center().y());
    } else if ((type == QEvent::Move || type == QEvent::Resize) && watched == TBToolWindow1) {
        movedByOthers(300);
    } else if (type == QEvent::MouseButtonRelease && watched == TBToolWindow1) {
        movedByOthers(0);
    } else if ((type == QEvent::Move || type == QEvent::Resize) && magnetised_ && !magnetPlacing_ &&
               (watched == owner_ || watched == ownerChild(middleName(list_)))) {
        // Moved since the magnet placed it (a place kept from the last run, a drag not let go
        // yet): where it is now decides first.
        if (TBToolWindow1->geometry() != magnetGiven_)
            settleMoved();
        else
            magnet(magnetBelow_);
    }
    // The event's type first: during the owner's destruction the watched controls go first.
    if (event->type() == QEvent::Close && watched == TBToolWindow1) {
        // The close box hides the view and resets the owner's toggle.
        FormCloseQuery();
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == RichEditView->viewport()) {
        auto *me = static_cast<QMouseEvent *>(event);
        RichEditView->setFocus();
        PrepareMenu();
        if (me->button() == Qt::RightButton) {
            TBToolbar1->popup(me->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    // Docked, the view's Ctrl+P, Ctrl+F and F3 are also keys of its owner's items; with the
    // focus in the view its own enabled items act (both would make the key act on neither).
    // Their states are those of the view at the key (a search made since the last click has
    // its next occurrence), as they are at each click.
    const bool viewKey = (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
                         && watched == RichEditView;
    if (viewKey)
        PrepareMenu();
    if (viewKey && event->type() == QEvent::ShortcutOverride
        && ItemOfKey(*static_cast<QKeyEvent *>(event), TBToolWindow1->actions(), true)) {
        // The key comes to the text as a key press, and goes to the item below.
        event->accept();
        return true;
    }
    if (viewKey && event->type() == QEvent::KeyPress) {
        if (QAction *own = ItemOfKey(*static_cast<QKeyEvent *>(event), TBToolWindow1->actions(), true)) {
            own->trigger();
            return true;
        }
        // Caret keys that would leave the text are dropped.
        return TextEditDropsKey(*RichEditView, static_cast<QKeyEvent *>(event)->key());
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- content

void TFRichEditViewNew::UpdateContent(const QStringList &texts, const QStringList *results, int c,
                                      bool rebuild, bool recall)
{
    const TEntryViewLook look = EntryViewLook();
    QPalette pal = RichEditView->palette();
    pal.setColor(QPalette::Base, look.Back);
    RichEditView->setPalette(pal);
    const int n = int(texts.size());
    const int k = int(spans_.size());
    const int d = lastHighlighted_;
    // The highlighted entry: the current one, the last one while the new entry is current.
    const int hl = n == 0 ? -1 : qBound(0, c, n - 1);
    const int styled = recall ? hl : -1;
    if (!rebuild && k == n && styled == styledIndex_ &&
        ((d > n - 1 && c == n - 1) || (d >= 0 && d <= n - 1 && c == n))) {
        lastHighlighted_ = c; // the last entry stays highlighted
        return;
    }
    if (!rebuild && n < k)
        rebuild = true; // entries went away: only a rebuild shows that
    const QTextCharFormat entryFormat = charFormat(look.EntryFont, look.EntryColor);
    const QTextCharFormat recallFormat = charFormat(look.RecallFont, look.RecallColor);
    auto formatOf = [&](int i) { return i == styled ? recallFormat : entryFormat; };
    auto lines = [&](int i) {
        return std::pair(EntryViewEntryLine(i, texts[i]),
                         EntryViewResultLine(list_, results && i < results->size() ? results->at(i) : QString()));
    };
    QTextDocument *doc = RichEditView->document();
    QTextCursor cur(doc);
    cur.beginEditBlock();
    if (rebuild) {
        doc->clear();
        spans_.clear();
        spans_.reserve(size_t(n));
        cur = QTextCursor(doc);
        int at = 0;
        for (int i = 0; i < n; ++i) {
            const auto [e, r] = lines(i);
            cur.insertText(e + u'\n' + r + u'\n', formatOf(i));
            spans_.push_back({at, int(e.size()), int(r.size())});
            at += spans_.back().Total();
        }
    } else {
        // The entry that lost the highlight goes back to the entry font.
        if (styledIndex_ >= 0 && styledIndex_ != styled && styledIndex_ < k) {
            const Span &s = spans_[size_t(styledIndex_)];
            cur.setPosition(s.Start);
            cur.setPosition(s.Start + s.Total(), QTextCursor::KeepAnchor);
            cur.setCharFormat(entryFormat);
        }
        // The highlighted entry is written again in place; later entries shift.
        if (hl >= 0 && hl < k) {
            Span &s = spans_[size_t(hl)];
            const auto [e, r] = lines(hl);
            cur.setPosition(s.Start);
            cur.setPosition(s.Start + s.Total(), QTextCursor::KeepAnchor);
            cur.insertText(e + u'\n' + r + u'\n', formatOf(hl));
            const int delta = int(e.size() + r.size()) - s.EntryLength - s.ResultLength;
            s.EntryLength = int(e.size());
            s.ResultLength = int(r.size());
            if (delta != 0)
                for (size_t j = size_t(hl) + 1; j < spans_.size(); ++j)
                    spans_[j].Start += delta;
        }
        // New entries at the end.
        int at = k == 0 ? 0 : spans_.back().Start + spans_.back().Total();
        for (int i = k; i < n; ++i) {
            const auto [e, r] = lines(i);
            cur.setPosition(at);
            cur.insertText(e + u'\n' + r + u'\n', formatOf(i));
            spans_.push_back({at, int(e.size()), int(r.size())});
            at += spans_.back().Total();
        }
    }
    cur.endEditBlock();
    styledIndex_ = styled;
    // The caret at the start of the highlighted entry (its end when the highlight moved down).
    QTextCursor caret(doc);
    if (hl >= 0) {
        const Span &s = spans_[size_t(hl)];
        caret.setPosition((d < c || c == n - 1) ? s.Start + s.EntryLength + 1 + s.ResultLength : s.Start);
    }
    RichEditView->setTextCursor(caret);
    if (RichEditView->isVisible())
        RichEditView->ensureCursorVisible();
    lastHighlighted_ = c;
}

// ---------------------------------------------------------------- free functions

QMainWindow *NewEntryViewDock(QWidget *panel)
{
    auto *dock = new QMainWindow(panel);
    dock->setWindowFlags(Qt::Widget); // a main window is made a window of its own
    dock->setObjectName(QStringLiteral("TBDockView"));
    dock->setContentsMargins(2, 2, 2, 2);
    if (auto *layout = qobject_cast<QBoxLayout *>(panel->layout()))
        layout->addWidget(dock);
    return dock;
}

TFRichEditViewNew *&EntryViewRef(TEntryViewOwner list)
{
    static TFRichEditViewNew *views[evOwnerCount] = {};
    return views[list < evOwnerCount ? list : evCalculator];
}

namespace {

// The designed heights: the calculator's view its own, the graph windows' 70.
constexpr std::array<int, evOwnerCount> DesignedViewHeights = {0, 70, 70, 70, 70};

std::array<int, evOwnerCount> &rememberedViewHeights()
{
    static std::array<int, evOwnerCount> heights = DesignedViewHeights;
    return heights;
}

} // namespace

int &EntryViewRememberedHeight(TEntryViewOwner list)
{
    return rememberedViewHeights()[list < evOwnerCount ? list : evCalculator];
}

void ResetEntryViewHeights()
{
    rememberedViewHeights() = DesignedViewHeights;
}

void UpdateRichEditView(TEntryViewOwner list, bool rebuild, bool recall)
{
    TFRichEditViewNew *view = list < evOwnerCount ? EntryViewRef(list) : nullptr;
    if (!view || busyState().DocumentSectionLoading)
        return;
    const ListRef l = listOf(list);
    if (!l.Texts)
        return;
    view->UpdateContent(*l.Texts, l.Results, l.Current, rebuild, recall);
}

void RefreshEntryView(TEntryViewOwner list, bool rebuild)
{
    TFRichEditViewNew *view = list < evOwnerCount ? EntryViewRef(list) : nullptr;
    if (view && view->ToolWindowVisible())
        UpdateRichEditView(list, rebuild, true);
}

void SetEntryViewToggle(QMainWindow *owner, bool open)
{
    if (!owner)
        return;
    if (auto *b = owner->findChild<QAbstractButton *>(QStringLiteral("SpeedButtonOpenRichEditView"))) {
        const QIcon &icon = open ? glyphs().Close : glyphs().Open;
        if (!icon.isNull())
            b->setIcon(icon);
    }
    if (auto *a = owner->findChild<QAction *>(QStringLiteral("TBItemOpenRichEditView"))) {
        if (a->isChecked() != open) {
            a->setProperty("ImageIndex", a->property("ImageIndex").toInt() + (open ? 1 : -1));
            a->setCheckable(true);
            a->setChecked(open);
        }
    }
}

bool ToggleEntryView(TEntryViewOwner list, QMainWindow *owner)
{
    TFRichEditViewNew *&view = EntryViewRef(list);
    if (!view) {
        view = new (std::nothrow) TFRichEditViewNew(list, owner);
        if (!view) {
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return false;
        }
    }
    if (view->ToolWindowVisible()) {
        SetEntryViewToggle(owner, false);
        EntryViewRememberedHeight(list) = view->ToolWindowHeight();
        view->SetToolWindowVisible(false);
    } else {
        view->DockInOwner();
        UpdateRichEditView(list, true, true);
        SetEntryViewToggle(owner, true);
        view->SetToolWindowVisible(true);
    }
    return true;
}

} // namespace jorvane
