#pragma once
// The examples window "Exemples d'utilisation": one example expression of an operator on the
// left, analysed at once, its result on the right; the next example of the same operator on
// request, and the example inserted into the entry of any window that takes entries. Made at
// start-up, kept until the program ends; closing hides it and ends example mode.
#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace jorvane {

class TEntryRichEdit;
class TMySplitter;

class TForm1Exemples : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1Exemples(QWidget *parent = nullptr);
    ~TForm1Exemples() override;

    static constexpr int PanelLeftMinWidth = 247;
    static constexpr int PanelRightMinWidth = 100;

    // Enter analyses the line (the examples window as the caller); other keys are the editor's.
    void RichEditExpression_OnKeyPress(int key);
    // The insert controls follow the expression: present exactly when it is not empty.
    void RichEditExpressionChange();
    // The insert pop-up's items made ready (enabled windows, default item), then opened under
    // the insert button.
    void TBToolbar1MouseUp();
    void PrepareInsertPopup();
    // The example inserted into the entry of that window (TPadWindow), caret after it.
    void TBItemInsererClick(int window);
    // The next numeric example of the last operator shown.
    void TBItemSuivantClick();
    // The splitter was released d pixels to the right (negative: to the left).
    void MySplitter1EndMoving(int d);
    void cmdExitExemplesClick();
    // An example shown: title, label line, the expression typed in and analysed.
    void ShowExample(const QString &title, const QString &label, const QString &text, bool more);

    QWidget *PanelLeft = nullptr;
    QWidget *PanelRight = nullptr;
    QWidget *PanelBottom = nullptr;
    TMySplitter *MySplitter1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Image3 = nullptr;
    TEntryRichEdit *RichEditExpression = nullptr;
    TEntryRichEdit *Edit3 = nullptr;
    QToolButton *SpeedButtonInserer = nullptr;
    QToolButton *cmdExit = nullptr;
    QMenuBar *TBToolbarMainMenuForm1Exemples = nullptr;
    QAction *TBItemExit = nullptr;
    QMenu *Edition1 = nullptr;
    QAction *TBItemCopy = nullptr;
    QAction *TBItemAllSelect = nullptr;
    QAction *TBItemSuivant = nullptr;
    QMenu *TBSubmenuItemInserer = nullptr;
    // By TPadWindow: calculator, 2D, 2D clone, 3D, 3D clone.
    QAction *TBItemInsererForm1 = nullptr;
    QAction *TBItemInsererFGraphiques = nullptr;
    QAction *TBItemInsererFClone = nullptr;
    QAction *TBItemInsererFGraphiques3D = nullptr;
    QAction *TBItemInsererFClone3D = nullptr;
    QToolBar *TBToolbar1 = nullptr;
    QAction *cmdExemplesInserer = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QAction *insertItem(int window) const;
    QWidget *focusedEditor() const;
};

// The examples window once made (nullptr before and after).
TForm1Exemples *Form1Exemples();
// Makes it when it does not exist yet (start-up); returns it.
TForm1Exemples *CreateForm1Exemples();
// Loads the examples catalogue shipped in the data folder (the start-up names its example
// tables from that folder). A missing catalogue leaves every operator without examples.
bool LoadShippedExamples();

} // namespace jorvane
