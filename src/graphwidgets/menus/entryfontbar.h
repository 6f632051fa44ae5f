#pragma once
// The "Police" tool bar of the graph windows: the font of every expression entry of the program
// (the shared text options), its family, size, bold and italic. Each change is applied at once
// by the function the window gives, which reaches every window that shows entries.
#include <QList>
#include <QObject>
#include <QPixmap>

#include <functional>

class QAction;
class QComboBox;
class QMainWindow;
class QPainter;
class QRect;
class QString;
class QToolBar;

namespace jorvane {

class TEntryFontBar : public QObject {
public:
    // The bar added to window; kindImages: the pictures of the font kinds of the family list.
    TEntryFontBar(QMainWindow *window, const QList<QPixmap> &kindImages, std::function<void(QObject *sender)> apply);

    QToolBar *TBToolbarFont = nullptr;
    QComboBox *ComboBoxFontNames = nullptr, *ComboBoxFontSizes = nullptr;
    QAction *TBItemGras = nullptr, *TBItemItalique = nullptr;

    void ComboBoxFontNamesChange();
    // An empty box gives the size 1; a text that is no size brings the size in force back.
    void ComboBoxFontSizesChange(const QString &text);
    // Bold (TBItemGras) or italic (TBItemItalique): the tick turned over, the style after it.
    void TBItemGrasClick(QAction *sender);
    // The bar shows the font in force.
    void UpdateFontToolBar();
    // An item of the family list: its name at (left + 17, top + 1), its kind's picture at
    // (left + 1, top + 2) in 14 x 12.
    void ComboBoxFontNamesDrawItem(QPainter &painter, const QRect &rect, int index);

private:
    std::function<void(QObject *)> apply_;
};

// The font bar as a graph window holds it: the bar, its controls under the window's names, and
// the window's handlers, which are the bar's.
class TEntryFontBarHolder {
public:
    TEntryFontBar *FontBar = nullptr; // "Police": the bar below and its handlers
    QToolBar *TBToolbarFont = nullptr;
    QComboBox *ComboBoxFontNames = nullptr, *ComboBoxFontSizes = nullptr;
    QAction *TBItemGras = nullptr, *TBItemItalique = nullptr;
    void ComboBoxFontNamesChange();
    void ComboBoxFontSizesChange(const QString &text);
    void TBItemGrasClick(QAction *sender);
    // The font tool bar shows the shared entry font.
    void UpdateFontToolBar();
    // Draws one entry of the font-name list.
    void ComboBoxFontNamesDrawItem(QPainter &painter, const QRect &rect, int index);

protected:
    ~TEntryFontBarHolder() = default;
    // The bar added to window (see TEntryFontBar), its controls taken.
    void BuildEntryFontBar(QMainWindow *window, const QList<QPixmap> &kindImages,
                           std::function<void(QObject *sender)> apply);
};

// The windows that show entries outside the 2D windows and the calculator (the 3D windows),
// told after each change of the entry font; a follower goes with its owner.
void AddEntryFontFollower(QObject *owner, std::function<void(QObject *sender)> follow);
void TellEntryFontFollowers(QObject *sender);

} // namespace jorvane
