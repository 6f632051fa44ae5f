#pragma once
// What the value tables of both graph windows share: the text export dialog ("Enregistrement de
// fonctions sous forme tabulée") with its options, function list, preview and save flow, and the
// viewer of the computed values with its pages, copies and saves. Each window derives its own
// dialog and viewer, which add the data columns of its kinds of function and read its caches;
// the window itself is reached through IValueTablesOwner, never by its class.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "controls/widgets/modalform.h"
#include "graphwidgets/tables/tabsaveformat.h"
#include "values/complexdata.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QVBoxLayout;

namespace jorvane {

// The number pattern the options choose ("" when no number type is on).
QString TabSavePattern(const TTabSaveFormat &o);

// Writes numbers with the options' pattern; every field is followed by one blank.
struct TTabNumberWriter {
    explicit TTabNumberWriter(const TTabSaveFormat &o);
    QString Pattern;
    int Width = 21, Precision = 15;
    QString Unit;
    void real(QString &out, double x) const;
    void complex(QString &out, TComplexData v) const;
};

// The header lines of a block (general layout only): the function's text, the number of data
// lines and the description of the columns, each when its option is on.
void AppendTabHeader(QString &out, const TTabSaveFormat &o, const QString &text, int count,
                     const QString &description, QStringView lineEnd);

// A walk over the lines of a block that stops, in the preview, at the fourth data line, which
// it replaces with "...": Data() before each data line, Separator() for a line between rows.
class TTabLineLimit {
public:
    TTabLineLimit(QString &out, int maxLines, QStringView lineEnd)
        : out_(out), max_(maxLines), end_(lineEnd) {}
    // False when the walk stops here ("..." written).
    bool Data();
    void EndLine() { out_ += end_; }
    bool Stopped() const { return stopped_; }

private:
    QString &out_;
    int max_;
    QStringView end_;
    int written_ = 0;
    bool stopped_ = false;
};

// The save dialog of the exports (title, filter in "Nom (*.ext)|*.ext" form, default
// extension, proposed name, starting folder or ""); returns the name chosen, "" when
// cancelled. Tests install their own; nullptr restores the file dialog.
using TTabSaveNameAsker = std::function<QString(const QString &title, const QString &filter,
                                                const QString &extension, const QString &proposed,
                                                const QString &folder)>;
void SetTabSaveNameAsker(TTabSaveNameAsker asker);
QString AskTabSaveName(const QString &title, const QString &filter, const QString &extension,
                       const QString &proposed, const QString &folder);
// The folder the exports' save dialogs start in: the "SaveTabs" folder while no file of any
// kind was opened or saved in this run, else "".
QString TabSaveStartFolder();
// A file written by an export becomes the last one of its kind.
void RememberTabExport(const QString &fileName);
// The text written whole through the save helper (a failure leaves the target as it was);
// false after "Enregistrement impossible!" when it could not be written.
bool WriteTabText(const QString &fileName, const QString &text);

// The viewer's numbers: "%-*.*e", width 21, precision 15.
QString TabViewReal(double x);
QString TabViewComplex(TComplexData v);
// The text (with its tail) cut with the marker to the width in the font.
QString TabFittedText(const QFont &font, const QString &text, const QString &tail, const QString &marker,
                      int width);
// The width of a column of the viewer's list: at least designed, and wide enough for its
// caption and for every value it holds, whole, in the list's font.
int ValueColumnWidth(const QTreeWidget *list, int column, int designed);

// The graph window whose functions the tables show.
class IValueTablesOwner {
public:
    virtual ~IValueTablesOwner() = default;
    // The window (parent of the dialogs, target of the save animation); null once it is gone.
    virtual QWidget *TablesWindow() const = 0;
    virtual int TablesFunctionCount() const = 0;
    virtual QString TablesFunctionText(int index) const = 0;
    // Function `index` saved as a table file or an Excel workbook, asking the name.
    virtual bool TablesWriteTable(int index, bool excel) = 0;
};

class TFSaveTabBase : public TModalForm {
    Q_OBJECT
public:
    void SetBTabSaveJFormat(bool v);
    void SetTabSaveIndex(int index);
    int TabSaveIndex() const { return index_; }

    // Runs once the form is shown (tests call FormShow themselves when they run the form
    // without its loop).
    void FormShow();
    void MakeApercu();
    // Writes the checked functions to the file; false (after the message) when it failed.
    bool SaveTab(const QString &fileName);
    void ButtonEnregistrerClick();

    // The handlers of the controls.
    void CheckBoxNameNumberClick(QCheckBox *box);
    void RadioButtonFormatClick(QRadioButton *button);
    void RadioButtonJFormatClick();
    void ComboBoxTaillePrecisionChange(QComboBox *box);
    void CheckListBox1ClickCheck();

    bool Checked(int i) const;
    void SetChecked(int i, bool on);
    QString PreviewText() const;
    // The file's text for the checked functions (CR LF line ends).
    QString FileText();

    QListWidget *CheckListBox1 = nullptr;
    QRadioButton *RadioButtonJFormat = nullptr, *RadioButtonNotJFormat = nullptr;
    QCheckBox *CheckBoxName = nullptr, *CheckBoxNumber = nullptr, *CheckBoxDescription = nullptr;
    QRadioButton *RadioButtonGeneral = nullptr, *RadioButtonFixe = nullptr,
                 *RadioButtonScientifique = nullptr;
    QComboBox *ComboBoxTaille = nullptr, *ComboBoxPrecision = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QAction *ButtonEnregistrer = nullptr, *cmdExit = nullptr;

protected:
    TFSaveTabBase(std::unique_ptr<IValueTablesOwner> owner, QWidget *parent);
    ~TFSaveTabBase() override;
    // A column box of the group "Données à enregistrer" (its click is the handler's).
    QCheckBox *AddColumnBox(const char *name, const QString &caption);

    // What each window adds: its options, its column boxes' rules and its blocks.
    virtual TTabSaveFormat &Format() = 0;
    // Stores a column box's state; the window's rules that keep a column on follow.
    virtual void StoreColumnBox(QCheckBox *box, bool on) = 0;
    virtual void ApplyColumnRules() = 0;
    // The column boxes show their options (UpdateCheckAndRadio's share).
    virtual void ShowColumnOptions() = 0;
    // The column boxes enabled by the checked functions' kinds (handlers silenced).
    virtual void UpdateColumnBoxes() = 0;
    // The blocks of the checked functions, at most maxLines data lines each (−1: all).
    virtual void AppendBlocks(QString &out, const std::vector<int> &checked, int maxLines,
                              QStringView lineEnd) = 0;

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void UpdateCheckAndRadio();
    void UpdateCheckBoxesState();
    void optionsChanged();
    // mine takes o; the file layout (own format or not) stays as it was unless withLayout.
    template <class Options> void takeOptions(Options &mine, const Options &o, bool withLayout)
    {
        const bool layout = mine.BTabSaveJFormat;
        mine = o;
        if (!withLayout)
            mine.BTabSaveJFormat = layout;
        optionsChanged();
    }
    std::vector<int> checkedIndices() const;

    std::unique_ptr<IValueTablesOwner> Graphiques;
    int index_ = -1;
    bool Shown = false;
    bool silent_ = false;

private:
    void FunctionsListe();
    void InitialChecks();
    void LimitFunctionListeToOneFunction();
    QVBoxLayout *dataLayout_ = nullptr;
    QGroupBox *dataBox_ = nullptr;
    std::vector<QString> texts_;
};

class TFViewTabBase : public QWidget {
    Q_OBJECT
public:
    ~TFViewTabBase() override;

    void ShowViewer();
    void DataRefresh() { FormShow(); }
    // The graph window whose functions the viewer shows when it is not its parent (or null).
    QWidget *GraphWindow() const { return OpenedOver; }

    // The list of page i and the active one (nullptr when none).
    QTreeWidget *List(int i) const;
    QTreeWidget *ActiveList() const;
    int PageCount() const { return int(lists_.size()); }
    // The clipboard text of a copy item of the active page for its selected rows.
    QString CopyText(QAction *item) const;
    void TBItemCopyClick(QAction *item);
    void TBItemCopyPopup();
    // The right button on a list: captions and states of the items.
    virtual void ListViewPopup();
    void TBItemSelectAllClick();
    void TBItemSaveAsBinaryFileClick();
    void TBItemSaveAsExcelFileClick();
    // "&texte": the export dialog for the active page.
    virtual void SpeedButtonSaveTextClick() = 0;

    QTabWidget *PageControl1 = nullptr;
    QToolBar *TBToolbar1 = nullptr, *TBToolbarSave = nullptr;
    QMenu *TBItemCopy = nullptr, *TBSubmenuItemSave = nullptr;
    QAction *TBItemSelectAll = nullptr, *TBItemExit = nullptr;
    QAction *TBItemSaveAsTextFile = nullptr, *TBItemSaveAsBinaryFile = nullptr,
            *TBItemSaveAsExcelFile = nullptr;

protected:
    TFViewTabBase(std::unique_ptr<IValueTablesOwner> owner, QWidget *parent, const QString &title);
    // A copy item: the columns it copies, each followed by a blank except the last when
    // blankAfterLast is off; its singular and plural captions.
    QAction *AddCopyItem(const char *name, const QString &one, const QString &many, std::vector<int> columns,
                         bool blankAfterLast);
    void AddCopySeparator();
    // The functions read again (before the pages are made).
    virtual void ReadFunctions() = 0;
    // The columns and rows of page i.
    virtual void FillList(int i, QTreeWidget *list) = 0;
    // The copy items visible for the active page (page −1: none).
    virtual void ShowCopyItems(int page) = 0;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void FormShow();

    std::unique_ptr<IValueTablesOwner> Graphiques;
    // The graph window the viewer first opens over (its parent when none).
    QWidget *OpenedOver = nullptr;

private:
    void MakeTabSheets();
    void ListeTabFunc(int i);
    void PageControl1Change(int index);
    struct TCopyItem {
        QAction *Item;
        QString One, Many;
        std::vector<int> Columns;
        bool BlankAfterLast;
    };
    std::vector<TCopyItem> copyItems_;
    std::vector<QTreeWidget *> lists_;
    bool rebuilding_ = false;
    bool everShown_ = false;
    // The widest room made for a page's columns: the viewer is widened once for them, and a
    // width the user gives it afterwards is kept.
    int columnsRoom_ = 0;
};

} // namespace jorvane
