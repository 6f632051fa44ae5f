#pragma once
// The "Police" tool bar of the graph windows: the font of every expression entry of the program
// (the shared text options), its family, size, bold and italic. Each change is applied at once
// by the function the window gives, which reaches every window that shows entries.
#include <QList>
#include <QPixmap>

#include <functional>

class QAction;
class QComboBox;
class QMainWindow;
class QObject;
class QPainter;
class QRect;
class QString;
class QToolBar;

namespace jorvane {

class TEntryRichEdit;

// A base of the graph windows: the bar, its controls under the windows' names and their
// handlers.
class TEntryFontBar {
public:
    QToolBar *TBToolbarFont = nullptr;
    QComboBox *ComboBoxFontNames = nullptr, *ComboBoxFontSizes = nullptr;
    QAction *TBItemGras = nullptr, *TBItemItalique = nullptr;

    void ComboBoxFontNamesChange();
    // An empty box gives the size 1; a text that is no size brings the size in force back.
    void ComboBoxFontSizesChange(const QString &text);
    // Bold (TBItemGras) or italic (TBItemItalique): the tick turned over, the style after it.
    void TBItemGrasClick(QAction *sender);
    // The bar shows the font in force (nothing before the bar is built).
    void UpdateFontToolBar();
    // An item of the family list: its name at (left + 17, top + 1), its kind's picture at
    // (left + 1, top + 2) in 14 x 12.
    void ComboBoxFontNamesDrawItem(QPainter &painter, const QRect &rect, int index);
    // The window's entry (*editor, read at each change) and this bar follow every change of the
    // entry font, while owner lives.
    void FollowEntryFont(QObject *owner, TEntryRichEdit *const *editor);

protected:
    TEntryFontBar() = default;
    ~TEntryFontBar() = default;
    // The bar added to window; kindImages: the pictures of the font kinds of the family list.
    void BuildEntryFontBar(QMainWindow *window, const QList<QPixmap> &kindImages,
                           std::function<void(QObject *sender)> apply);

private:
    std::function<void(QObject *)> apply_;
};

// The graph windows, told after each change of the entry font (the calculator's editors are
// told first); a follower goes with its owner.
void AddEntryFontFollower(QObject *owner, std::function<void(QObject *sender)> follow);
void TellEntryFontFollowers(QObject *sender);
// The entry font of the text options applied to every expression entry of the program and shown
// by every font bar (sender: the control that changed it, left as it is).
void ApplyEntryFontToAll(QObject *sender);

} // namespace jorvane
