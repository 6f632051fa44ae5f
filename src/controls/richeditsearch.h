#pragma once
// Searching the text of a rich edit from a find dialog of our own (not modal): down to the end,
// then, when the user agrees, up from the selection; and the reverse.
#include <QColor>
#include <QDialog>

class QTextEdit;

namespace jorvane {

class TModalFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TModalFindDialog(QWidget *parent = nullptr);

    QString FindText() const { return findText_; }
    void SetFindText(const QString &text) { findText_ = text; }
    bool MatchCase() const { return matchCase_; }
    bool WholeWord() const { return wholeWord_; }
    bool Down() const { return down_; }
    void SetDown(bool down) { down_ = down; }

signals:
    // "Suivant" pressed: the owner runs one search step.
    void Find();

private:
    QString findText_;
    bool matchCase_ = false, wholeWord_ = false, down_ = true;
};

// One search step in Edit with the text, direction and options of Dialog (the case and
// whole-word options from OptionsFrom when given). The questions' pictures take Background as
// their background colour. True when an occurrence was found and selected.
bool SearchRichEditFind(QTextEdit &edit, TModalFindDialog &dialog, const QColor &background,
                        const TModalFindDialog *optionsFrom = nullptr);

} // namespace jorvane
