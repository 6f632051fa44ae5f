#pragma once
// The description browser: the picture of each built-in operator's description, by category.
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>

#include "platform/richprint.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPrinter;
class QScrollArea;

namespace jorvane {

// The window "Description des opérateurs": five category lists, one sorted combo box of every
// entry, and the picture of the chosen operator under a header that points at its columns.
class TFDescription : public QWidget {
    Q_OBJECT
public:
    explicit TFDescription(QWidget *parent = nullptr);
    ~TFDescription() override;

    // In the order of the categories (standard, extended, elliptic, tables, commands).
    std::array<QListWidget *, 5> Lists{};
    QListWidget *ListBoxStandards = nullptr, *ListBoxEtendues = nullptr, *ListBoxElliptiques = nullptr,
                *ListBoxTableaux = nullptr, *ListBoxCommandes = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label4 = nullptr, *Label6 = nullptr, *Label5 = nullptr;
    QAction *TBItemPrint = nullptr, *TBItemExit = nullptr;

    // Shows the selected operator of that list (the other lists lose their selection).
    void ListBoxStandardsClick(QListWidget *sender);
    // Selects and shows the operator named Name wherever the lists hold it (the last match shows).
    void Select(const QString &name);
    void ListBoxSelectClear();
    void FixeComboBoxText(const QString &text);
    void ComboBox1Change();
    // Prints the picture across the width between the margins; false when nothing was printed
    // (a print that could not be made says why).
    bool TBItemPrintClick();
    // The picture shown (null when none).
    const QImage &Picture() const { return picture_; }
    // The picture file of a category's entry.
    static QString PictureFile(int category, int position);

protected:
    // A click on the picture focuses the scroll box.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Esc closes the window, as it closes the dialogs of the catalogue (erase, rename, describe).
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillLists();
    int categoryOf(const QListWidget *list) const;
    QImage picture_;
    bool programmatic_ = false;
};

// The browser, made on first call (nullptr when it cannot be made: the message is shown).
TFDescription *FDescriptionCreate();
// The browser when it has been made.
TFDescription *FDescription();

// Opens the browser (made on first use): a hidden one is shown, a minimised one restored, a
// shown one brought to the front; every selection is cleared; then, for a category 0..4, the
// first entry of that category's list is selected, focused and shown (-1: only opened).
// False when the browser cannot be made.
bool OpenDescriptionBrowser(int category);

// Opens the browser (made on first use), brings it to the front and selects the operator named
// key (lower case, its name before "(" or "["). A browser not shown yet opens on the standard
// operators first.
void ShowOperatorDescription(const QString &key);

// Where a picture of that size is printed: across the width between the page margins (the
// printer's unprintable borders taken off, the painter starting at the printable area), its
// height in proportion; every value in printer pixels, rounded to the nearest.
QRect DescriptionPrintRect(QSize picture, int pageWidth, int dpiX, int dpiY, const TPrintMargins &margins,
                           const TMarginSet &unprintable);
// Every pixel that is not white made black.
QImage BlackOnWhite(const QImage &picture);

} // namespace jorvane
