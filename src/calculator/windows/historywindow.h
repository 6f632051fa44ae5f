#pragma once
// The history window: an editable text of everything computed and drawn since the start, one
// record per analysed entry, quick x/y operation and stored operator; searched, printed and
// saved as a plain text file. Records made before it exists wait in the shared data.
#include <QColor>
#include <QMainWindow>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTextEdit;
class QToolBar;

namespace jorvane {

class TModalFindDialog;

// The font of the history text, shared by the process (not kept in the settings).
struct THistoryFont {
    QString Name;
    int Size = 8;
    int Charset = 0;
    int Style = 0; // bit 0 bold, bit 1 italic
    QColor Color = Qt::black;
};
THistoryFont &HistoryFont();

// The sizes the history font takes.
inline constexpr int HistoryFontSizeMin = 1;
inline constexpr int HistoryFontSizeMax = 400;

// The lines the text shows, wrapped as on screen, each ended by CR LF in the files' character
// set; nothing for an empty text.
QByteArray HistoryFileBytes(const QTextEdit &edit);

class TFHistorique : public QMainWindow {
    Q_OBJECT
public:
    explicit TFHistorique(QWidget *parent = nullptr);
    ~TFHistorique() override;

    // Appends a record at the end of the text in the history font (records carry their own
    // line breaks).
    void RichEditHistoriqueAddString(const QString &text);
    // Appends the records in order; the document's modified mark stays as it was.
    void AddRecordsKeepingModified(const QStringList &records);

    // The caret's line and column in the status bar.
    void UpdateCursorPos();
    // Writes the text file; false (a message shown, the old file and the remembered name kept)
    // when it cannot be written.
    bool EnregistrerHistorique(const QString &fileName);
    void TBItemSaveClick();
    void TBItemSaveUnderClick();
    void TBItemPrintClick();
    void cmdExitClick();
    void EditPaste1Execute();
    // One search step from the dialog that asked (the find or the replace dialog).
    void SearchFind1FindDialogFind(TModalFindDialog *dialog);
    void FontUpDateForOne(QTextEdit *edit, const QString &name, int style, int charset,
                          const QColor &color, int size);
    // The font dialog's steps: its font before it opens, OK, Cancel.
    QFont FontEdit1BeforeExecute() const;
    void FontEdit1Accept(const QFont &font, const QColor &color);
    void FontEdit1Cancel();
    void ComboBoxFontNamesChange(const QString &name);
    void ComboBoxFontSizesChange(const QString &text);

    QTextEdit *RichEditHistorique = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *StatusPanel0 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QWidget *Panel2 = nullptr;
    QPushButton *cmdExit = nullptr;
    QMenuBar *TBToolbarMainMenuFHistorique = nullptr;
    QToolBar *TBToolbarFont = nullptr;
    QToolBar *TBToolbarStandard = nullptr;
    QComboBox *ComboBoxFontNames = nullptr;
    QComboBox *ComboBoxFontSizes = nullptr;
    QAction *TBItemGras = nullptr;
    QAction *TBItemItalique = nullptr;
    QAction *TBItemSave = nullptr;
    QAction *TBItemSaveUnder = nullptr;
    QAction *TBItemPrint = nullptr;
    QAction *EditPaste1 = nullptr;
    QAction *SearchFind1 = nullptr;
    QAction *SearchFindNext1 = nullptr;
    QAction *SearchReplace1 = nullptr;
    QAction *FontEdit1 = nullptr;
    TModalFindDialog *SearchFind1Dialog = nullptr;
    TModalFindDialog *SearchReplace1Dialog = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildBars();
    void syncFontControls();
    void showStandardMenu(const QPoint &globalPos);
    void RichEditHistoriqueChange();
    int caretLine() const;

    // Keeps "C&oller" offered exactly when it can paste.
    class TEntryEditItemsFollower *PasteFollower_ = nullptr;
    bool upPressed_ = false;
    int upLine_ = 0;
    bool extendedUp_ = false;
};

// The history window while it exists (nullptr until first opened).
TFHistorique *&FHistoriqueRef();

} // namespace jorvane
