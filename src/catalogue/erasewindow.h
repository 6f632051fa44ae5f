#pragma once
// The window "Effacer certains des opérateurs mémorisés": the stored functions, constants and
// tables in three lists; the selected ones are erased after a confirmation.
#include <QString>

#include <array>

#include "controls/widgets/modalform.h"
#include "language/optable/operatorerase.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace jorvane {

// The silenceable confirmation of the erase window.
inline constexpr int EraseSomeOperatorsDialogId = 12;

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

    // The three lists: functions, constants, tables.
    enum TListKind { lkFonctions, lkConstantes, lkTableaux };
    static constexpr int ListCount = 3;
    // Selects every row of a list (the list's "Tout sélectionner").
    void cmdAllClick(int list);
    // The "Tout sélectionner" of the list that has the focus.
    void TBItemAllSelectShortCutClick();
    // Deselects every row of the three lists.
    void PanelMainClick();
    // The enabling of the items after the selection changed.
    void ListViewFoncConstClick();
    // Selects the row showing definition Index (definition order); false when none does.
    bool SelectDefinition(int index);
    // The definition (definition order) that row Row of a list shows, or -1.
    int DefinitionOfRow(int list, int row) const;
    // The name column (the stored head) of every row of a list.
    QStringList HeadsOf(int list) const;
    // The layout of the visible panels.
    void LayoutPanels();
    // The row colours of the icon area.
    static QColor SelectionColor();

    QWidget *PanelMain = nullptr;
    QToolButton *cmdExit = nullptr;
    QAction *TBItemAllSelectShortCut = nullptr;
    std::array<QWidget *, ListCount> Panels{};
    std::array<QLabel *, ListCount> Labels{};
    std::array<QToolButton *, ListCount> cmdAll{};
    std::array<QTreeWidget *, ListCount> ListViews{};
    QMenu *TBSubmenuItemEffacer = nullptr;
    QAction *TBItemEffacerPopup = nullptr;
    QToolButton *ButtonEffacerFonctions = nullptr;
    QToolButton *TBItemExit = nullptr;
    int NonEmptyLists = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void cmdExitClick();
    void listSelectionChanged(int list);
    int listOf(QObject *object) const;
    bool closing_ = false;
};

// Made once at start-up, kept until the end (nullptr before).
TFEffacerFonctions2 *&FEffacerFonctions2();

// The messages of an erase: the refusal box naming the dependants, "IOp=" for an unknown head
// (Prefix before it: "" or "erreur interne ").
void ShowEraseMessages(const TEraseResult &result, const QString &unknownPrefix = QString());

} // namespace jorvane
