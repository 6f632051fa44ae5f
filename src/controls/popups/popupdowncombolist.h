#pragma once
// The drop-down list: a pop-up list box that opens under (or over) a text position of an edit,
// lets the user pick an entry with the mouse or the keyboard while typing goes on in the edit,
// and closes itself. It fades in, and resting the mouse on an item may show that item's help.
// The list never frees itself: its owner frees it once it reports itself closed (FClosed).
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QStyledItemDelegate>

#include "common/canvas/colors.h"
#include "controls/popups/popupwindow.h"
#include "language/hosts/analysishost.h"

class QListWidget;
class QTimer;

namespace jorvane {

// The looks of the lists, named like the hint options; the creators copy them from there.
struct TDropListLook {
    TColor OPLISTHINT_COLBKG = clWindow;
    TColor OPLISTHINT_COLTXT = clBlack;
    TColor OPLISTHINT_COLSELECTED = RGBColor(0, 0, 208);
    int OPLISTHINT_SIZETXT = 8;
    QString OPLISTHINT_POLNAME = QStringLiteral("Microsoft Sans Serif");
    bool OPLISTHINT_BLENDING = true;
    // The operator info windows the list opens fade in.
    bool OPHINT_BLENDING = true;
    // The entry font and colours of the edit the list completes.
    TEntryLook Entry;
};

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed };

class TPopupDownComboList : public TPopupWindow {
    Q_OBJECT
public:
    explicit TPopupDownComboList(QWidget *owner, const TDropListLook &look = TDropListLook());
    ~TPopupDownComboList() override;

    virtual void AddItem(const QString &text);
    // Appends the texts, then sizes the list to them; no item is selected.
    virtual void AddItems(const QStringList &texts);
    void ClearItems();
    void SetDropBelow(bool below);
    virtual void SetListStyle(TListBoxStyle style);
    virtual void SetItemHeight(int height);
    int ItemHeight() const { return FItemHeight; }
    // Opens with the anchor p (screen point at the top of the caret's line, one pixel up) and
    // runs the list's loop until it closes, unless it runs already.
    void DropDown(QPoint p);
    // The same placement while the list is open; the loop is not started.
    void ShowAt(QPoint p);
    QPoint FitOnScreen(QPoint p) override;
    virtual void SelectItem(const QString &text);
    virtual void DoListCloseUp(bool b);
    virtual void ShowItemHint(QPoint p);
    // One fade step, elapsed milliseconds after the fade began.
    void FadeStep(qint64 elapsed);

    // Handlers of the list box.
    void ListBoxOnKeyPress(int key);
    void ListBoxDbleClick();
    void ListBoxMouseMove(QPoint p);

    QWidget *FParent = nullptr;
    QListWidget *ListBox = nullptr;
    QList<int> FItemWidths;
    int FFrameWidth = 1;
    IRichEditor *FEdit = nullptr;
    int FFadeAlpha = 1;
    int FStartAlpha = 1;
    bool FFadeIn = true;
    int FFadeDuration = 150;
    qint64 FFadeStart = 0;
    qint64 FLastMoveTime = 0;
    int FHoverDelay = 1500;
    bool FDropBelow = false;
    int FAnchorHeight = 0;
    std::function<void(TPopupDownComboList *sender, bool b)> OnListCloseUp;
    QString FLastSelected;
    bool FOpenBelow = false;
    int FTypedLength = 0;
    bool FAutoWidth = true;
    bool FAutoItemHeight = true;
    int FDefaultWidth = 150;
    int FExtraWidth = 40;
    int FMaxVisible = 6;
    QFont FListFont;
    TColor FListColor = clWindow;
    TColor FListTextColor = clBlack;
    TColor FSelectedTextColor = RGBColor(0, 0, 208);
    std::function<void(TPopupDownComboList *sender, const QString &text)> OnSelect;
    TListBoxStyle FListStyle = lbStandard;
    int FItemHeight = 13;
    bool FHoverHint = true;
    bool FOwnColours = false;
    QList<QPixmap> FImages;
    QString FCloseChars;
    TPopupMessageHook OnListMessage;
    bool FClosed = false;
    bool FListRunning = false;
    TDropListLook Look;

    bool FadeRunning() const;
    bool HoverRunning() const;
    // The list box has the keys (Down or Up entered it); the text caret stays in the edit.
    bool ListFocused() const { return listFocused_; }
    // The edit as a widget, when it is one.
    QWidget *EditWidget() const;

protected:
    bool LoopEvent(QObject *watched, QEvent *event) override;
    void LoopStarted() override;
    void LoopCloseUp() override;
    void FocusNextControl() override;
    void closeEvent(QCloseEvent *event) override;
    // Draws one item (the owner-drawn lists).
    virtual void DrawItem(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index);
    // Closes from the loop after giving the parent window back its activation.
    void CloseToParent();

private:
    friend class TDropListDelegate;
    void place(QPoint p);
    bool listKey(QObject *watched, QKeyEvent *k);
    bool consumesKey(QKeyEvent *k) const;
    // Sends k to the edit unless it is addressed there already; true when a copy was sent.
    static bool sendToEdit(QWidget *edit, QObject *watched, QKeyEvent *k);
    void hoverTick();
    void fadeTick();
    QTimer *fadeTimer_;
    QTimer *hoverTimer_;
    bool listFocused_ = false;
    bool firstMove_ = true;
    QPoint lastCursor_;
    bool haveCursor_ = false;
};

// The list box's items drawn by their list.
class TDropListDelegate : public QStyledItemDelegate {
public:
    explicit TDropListDelegate(TPopupDownComboList *list);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    TPopupDownComboList *list_;
};

} // namespace jorvane
