#pragma once
// The custom description of a stored operator: the dialog "Ajouter/modifier une description
// personnalisée" and the steps every window runs around it.
#include <QObject>
#include <QString>

#include "controls/modalform.h"

class QWidget;

namespace jorvane {

class TFDecrire;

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
};

// The describe command for the stored operator Name (its name without the argument template):
// reads its custom description from the short help, asks, writes it back and marks the
// document modified when it changed. False when nothing changed.
bool DescribeStoredOperator(QWidget *owner, const QString &name);

} // namespace jorvane
