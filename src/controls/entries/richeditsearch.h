#pragma once
// Searching the text of a rich edit from a find dialog of our own (not modal): down to the end,
// then, when the user agrees, up from the selection; and the reverse.
#include <QColor>
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPixmap;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace jorvane {

class TModalFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TModalFindDialog(QWidget *parent = nullptr);

    QString FindText() const;
    void SetFindText(const QString &text);
    bool MatchCase() const;
    void SetMatchCase(bool on);
    bool WholeWord() const;
    void SetWholeWord(bool on);
    bool Down() const;
    void SetDown(bool down);

    QLineEdit *EditFindText = nullptr;
    QCheckBox *CheckBoxMatchCase = nullptr;
    QCheckBox *CheckBoxWholeWord = nullptr;
    QRadioButton *RadioButtonUp = nullptr;
    QRadioButton *RadioButtonDown = nullptr;
    QPushButton *ButtonFindNext = nullptr;
    QPushButton *ButtonCancel = nullptr;

signals:
    // "Suivant" pressed: the owner runs one search step.
    void Find();
};

// One search step in Edit with the text, direction and options of Dialog (the case and
// whole-word options from OptionsFrom when given). The questions' pictures take Background as
// their background colour. True when an occurrence was found and selected.
bool SearchRichEditFind(QTextEdit &edit, TModalFindDialog &dialog, const QColor &background,
                        const TModalFindDialog *optionsFrom = nullptr);

// The first occurrence of Needle lying whole in [From, To) of Text (-1 when none); a whole
// word has no letter, digit or underscore just before or after it.
int FindOccurrence(const QString &text, const QString &needle, int from, int to, bool matchCase,
                   bool wholeWord);

// The picture of the search questions: an arrow up or down on Background.
QPixmap SearchArrowPicture(bool up, const QColor &background);

} // namespace jorvane
