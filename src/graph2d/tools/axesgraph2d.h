#pragma once
// "Domaine du graphique": the dockable tool window that edits the plotted domain and the two
// unit factors of a 2D graph window (the main one or its clone), and the two small pop-ups
// opened on the graph: the bound at an axis end and the length of an axis's graduation marks.
// None of them keeps a copy of the graph's values: every change goes to the window's fields
// and setters, and the window is redrawn afterwards.
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "controls/popups/popupwindow.h"
#include "graphwidgets/tools/marklength.h"
#include "graphwidgets/tools/spinbuttons.h"
#include "graph2d/window/companions2d.h"
#include "graph2d/menus/contextmenus2d.h"
#include "graph2d/tools/markeditor2d.h"
#include "language/engine/commondecl.h"

class QDockWidget;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

namespace jorvane {

class TFGraphiques;
class TUpDown;

class TFAxesGraph : public QObject, public IOptionToolWindow2D {
public:
    explicit TFAxesGraph(TFGraphiques &graph);
    ~TFAxesGraph() override;

    TFGraphiques *Graph = nullptr;
    QPointer<QDockWidget> TBToolWindowAxesGraph;
    QWidget *PanelAxesGraph = nullptr;
    QLineEdit *EditXmin = nullptr, *EditXmax = nullptr, *EditYmin = nullptr, *EditYmax = nullptr;
    QLineEdit *EditXScale = nullptr, *EditYScale = nullptr;
    // Never shown: they hold the texts of the increments for the window's DX and DY items.
    QLineEdit *EditXincrement = nullptr, *EditYincrement = nullptr;
    TSpinButtons *UpDownXmin = nullptr, *UpDownXmax = nullptr, *UpDownYmin = nullptr,
                 *UpDownYmax = nullptr, *UpDownXScale = nullptr, *UpDownYScale = nullptr;
    QTimer *Timer1 = nullptr;
    // x minimum, x maximum, y minimum, y maximum of the edited domain, x scale, y scale.
    std::array<double, 6> TimerValues{};
    bool BEditReady = false;

    // IOptionToolWindow2D
    void ShowToolWindow() override;
    void HideToolWindow() override;
    bool ToolWindowVisible() const override;
    void RefreshEdit() override;
    void CommitEdits() override;

    // Applies the four bound edits and the two scale edits (which edit makes no difference).
    // No redraw.
    void Edit_OnExit(QLineEdit *sender);
    // A key typed in an edit: Enter applies and starts the redraw timer; true when swallowed.
    bool EditKeyPress(QLineEdit *sender, int key);
    // Up and Down arrows step the edit's value; true when swallowed.
    bool EditKeyDown(QLineEdit *sender, int key);
    void EditYminmaxExit(QLineEdit *sender);
    // A step of a bound by its axis's increment or of a scale by a power of ten.
    void UpDownXparameter_OnClick(TSpinButtons *sender, int sign);
    void Timer1Timer();
    void SetTimerValues();
    void TBToolWindowAxesGraphClose();
    void TBToolWindowAxesGraphVisibleChanged(bool visible);
    // The edit of a bound: 0 Xmin, 1 Xmax, 2 Ymin, 3 Ymax (a TPopupAxesGraphStyle).
    QLineEdit *BoundEdit(int style) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The text each edit was last given by the window: such a text stands for the exact value
    // behind it, so that confirming one edit never rounds the others to their shown digits.
    QString shownText(const QLineEdit *edit) const;
    void showText(QLineEdit *edit, const QString &text);
    std::array<double, 6> editedValues() const;
    void copyToToolBarItems(bool withScales);
    std::array<QString, 8> shown_;
    std::array<QLineEdit *, 8> edits_{};
};

// The domain tool window of a graph window when it exists (nullptr otherwise).
TFAxesGraph *AxesGraphOf(TFGraphiques *graph);

// The bound of the domain at an axis end, edited in place.
class TPopupAxesGraph : public TPopupWindow {
public:
    explicit TPopupAxesGraph(QWidget *owner);

    TPopupAxesGraphStyle PopupAxesGraphStyle = tagsXmin;
    TFGraphiques *Graph = nullptr;
    QWidget *BackPanel = nullptr;
    QLabel *LabelAxesGraph = nullptr;
    QLineEdit *EditAxesGraph = nullptr;
    TSpinButtons *UpDownAxesGraph = nullptr;
    QTimer *Timer = nullptr;
    double TimerValue = 0;

    void Popup(QPoint p) override;
    void CreateControls();
    void UpDateAllEdit();
    // One step of the bound by its axis's increment (+1 or -1).
    void Step(int sign);
    void ApplyEditTextFGraphiques();
    void TimerOnTimer();
    void FGraphiquesParentUpdate();
    // The value of the edited bound (the shown one while zoomed, else the reference one).
    double EditedValue() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void LoopStarted() override;

private:
    double *editedField() const;
    double otherBound() const;
    void setBound(double value);
    void applyEnter();
};

// The labels windows of both 2D windows show the graph's values again.
void RefreshLabelsToolWindows2D();

} // namespace jorvane
