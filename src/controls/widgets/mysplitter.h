#pragma once
// A splitter that by default resizes nothing itself: when the user releases it, it reports how
// far it was dragged (NewSplit, positive towards the right or bottom) and the owning window
// resizes its panels under its own rules. During the drag a line shows where it would go.
#include <QFrame>
#include <QPointer>
#include <functional>

class QRubberBand;

namespace jorvane {

class TMySplitter : public QFrame {
    Q_OBJECT
public:
    enum TAlign { alTop, alBottom, alLeft, alRight };
    explicit TMySplitter(QWidget *parent = nullptr);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    int MinSize = 1;
    // True: the release resizes the control as a plain splitter; false: only reports.
    bool AutoActive = false;
    // The offset of the last completed drag.
    int NewSplit() const { return newSplit_; }
    // Called when a drag ends (after NewSplit is set).
    std::function<void()> OnEndMoving;
    // The control the last press found (empty when none).
    QWidget *SizedControl() const { return control_; }
    // The drag line (shown only while dragging).
    QRubberBand *DragLine() const { return line_; }
    // The split for a mouse at Pos (splitter coordinates) while dragging, clamped.
    int SplitAt(QPoint pos) const;

signals:
    void EndMoving();
    void Moved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool vertical() const { return align_ == alTop || align_ == alBottom; }
    QWidget *findControl() const;
    int controlSize() const;
    void placeLine(int split);

    TAlign align_ = alTop;
    QPointer<QWidget> control_;
    QPoint downPos_;
    int maxSize_ = 0;
    int split_ = 0;
    int newSplit_ = 0;
    bool moving_ = false;
    QRubberBand *line_ = nullptr;
};

} // namespace jorvane
