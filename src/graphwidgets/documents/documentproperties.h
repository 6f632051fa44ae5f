#pragma once
// "Propriétés" of the document: its file, size, counts and summary, opened from the calculator
// and the graph windows.
#include <QImage>
#include <QString>

#include <functional>

#include "controls/widgets/modalform.h"
#include "graphwidgets/documents/workcommands.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;
class QAction;
class QWidget;

namespace jorvane {

// The counts of the stored user operators: a head with ")" is a function, another name a
// constant when its operator gives a constant, else a table.
struct TStoredOperatorCounts {
    int Functions = 0, Constants = 0, Tables = 0;
};
TStoredOperatorCounts CountStoredOperators();

// The small pictures of the dialog (16 x 16): 0 the title, 1 the author, 2 the comments,
// 3 the "évaluer" item.
QImage PropertiesPicture(int which);

// What the dialog shows of a graph window.
struct TWindowFigures {
    bool Exists = false;
    int Width = 0, Height = 0; // of its picture
    qint64 Functions = 0, Objects = 0;
};
// The figures of a kind's windows (which: 0 the main window, 1 its clone), installed by the kind
// when its first window is made; a kind that installs none shows 0, greyed.
using TWindowFiguresSource = std::function<TWindowFigures(int which)>;
void SetDocumentWindowFigures(TGraphKind kind, TWindowFiguresSource source);

// "n octets" / "k ko" ... then " (n octets)".
QString DocumentSizeText(qint64 bytes);

class TFProperties : public TModalForm {
    Q_OBJECT
public:
    explicit TFProperties(QWidget *owner = nullptr);

    // The caption from the document's name and modified mark.
    void UpdateCaption();
    void FormShow();
    void TBItemComputeSizeClick();
    void EditChange(QObject *sender);

    QLabel *LabelPath = nullptr, *LabelPathN = nullptr, *LabelSize = nullptr, *LabelSizeN = nullptr;
    QToolBar *TBToolbar1 = nullptr;
    QAction *TBItemComputeSize = nullptr, *TBItemExit = nullptr, *cmdExit = nullptr;
    QLineEdit *EditTitre = nullptr, *EditAuteur = nullptr;
    QLabel *ImageTitre = nullptr, *ImageAuteur = nullptr, *ImageComments = nullptr; // beside the fields
    QPlainTextEdit *MemoComments = nullptr;
    QLabel *LabelJorvaneEntreesN = nullptr, *LabelFonctionsMemoriseesN = nullptr,
           *LabelConstantesMemoriseesN = nullptr, *LabelTableauxMemorisesN = nullptr;
    // Per graph window (2D 1, 2D 2, 3D 1, 3D 2): its panel, dimensions, entries, functions and
    // objects values.
    QWidget *Panels[4] = {};
    QLabel *Titles[4] = {};
    QLabel *Dims[4] = {}, *Entries[4] = {}, *Functions[4] = {}, *Objects[4] = {};

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitFolder();
    void showSize(qint64 bytes);
    void showComputeButton();
    QString folder_;
    bool hasFolder_ = false;
    bool filling_ = false;
    bool shown_ = false;
};

// Shows the properties dialog of the current document, modal, owned by owner.
void ShowDocumentProperties(QWidget *owner);
// The open dialog's caption follows the document's modified mark (nothing when none is open).
void RefreshDocumentPropertiesCaption();

} // namespace jorvane
