#pragma once
// The window "Effacer certains des opérateurs mémorisés": the stored functions, constants and
// tables in three lists; the selected ones are erased after a confirmation.
#include <QString>

#include "controls/modalform.h"
#include "language/operatorerase.h"

class QListWidget;
class QWidget;

namespace jorvane {

class TFEffacerFonctions2 : public TModalForm {
    Q_OBJECT
public:
    explicit TFEffacerFonctions2(QWidget *owner = nullptr);
    ~TFEffacerFonctions2() override;

    // Refills the three lists from the store (list order).
    void ListeDesFonctions();
    // Confirms (only when Confirm) and erases the selected rows.
    void ButtonEffacerFonctionsClick(bool confirm);
    void EffacerFonctions();
};

// Made once at start-up, kept until the end (nullptr before).
TFEffacerFonctions2 *&FEffacerFonctions2();

// The messages of an erase: the refusal box naming the dependants, "IOp=" for an unknown head
// (Prefix before it: "" or "erreur interne ").
void ShowEraseMessages(const TEraseResult &result, const QString &unknownPrefix = QString());

} // namespace jorvane
