#pragma once
// The custom description of a stored operator: the dialog "Ajouter/modifier une description
// personnalisée" and the steps every window runs around it.
#include <QObject>
#include <QPointer>
#include <QString>

#include "controls/widgets/modalform.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace jorvane {

// The form: "Description de " and the operator's name, the text in a multi-line edit, "Ok" and
// "Annuler". It never gets smaller than its design size.
class TFDecrire : public TModalForm {
    Q_OBJECT
public:
    explicit TFDecrire(QWidget *owner = nullptr);

    // The text the form was given (put into Memo1); after "Ok", the memo's text.
    QString Text;
    void SetText(const QString &text);
    void SetOperatorName(const QString &name);

    QWidget *Panel1 = nullptr, *Panel2 = nullptr;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *ButtonOk = nullptr, *ButtonCancel = nullptr;

    void ButtonOkClick();
    void ButtonCancelClick();
};

class TDecrireDialog : public QObject {
    Q_OBJECT
public:
    explicit TDecrireDialog(QWidget *owner);
    ~TDecrireDialog() override;
    QString Text; // the custom description, in and out
    QString sOp;  // the operator's name
    // Runs the form; true on "Ok".
    bool execute();

private:
    QWidget *owner_;
    QPointer<TFDecrire> form_; // the running form; none between runs
};

// The describe command for the stored operator Name (its name without the argument template):
// reads its custom description from the short help, asks, writes it back and marks the
// document modified when it changed. False when nothing changed.
bool DescribeStoredOperator(QWidget *owner, const QString &name);

} // namespace jorvane
