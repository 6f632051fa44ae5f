// The typing aids of the calculator's entry edits: the completion list of operator names, the
// argument hint inside a call and the hover description of an operator name, and the operator
// items of the entry edits' pop-up menu.
#include "calculator/main/tform1.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QToolBar>

#include "calculator/windows/tformdata.h"
#include "catalogue/descriptionwindow.h"
#include "catalogue/examplemode.h"
#include "catalogue/padwindows.h"
#include "common/program/dialogs.h"
#include "controls/entries/entryrichedit.h"
#include "controls/entries/operatorwordfinder.h"
#include "controls/popups/toolbaritem.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatortable.h"
#include "settings/textoptions.h"

namespace jorvane {

// Connects the entry edits to the shared typing aids and builds the operator part of their pop-up
// menu. InitTypingAids fills the TypingAids record with the owner, the hint windows and callbacks
// into the form; the short methods after it pass that record to free functions that do the work,
// so it has to run before them, once the expression box exists. AddOperatorMenuItems works apart
// from the record: it finds the operator name under the click, adds items according to its class
// and leaves the name in the Popup fields.
void TForm1::InitTypingAids()
{
    TTypingAids &a = TypingAids;
    a.Owner = this;
    a.CompletionList = &CompletionList;
    a.ArgumentHintWindow = &ArgumentHintWindow;
    a.HoverInfoWindow = &HoverInfoWindow;
    a.TourRunning = [this] { return TourRunning(); };
    // The other windows' aids rest during the tour too.
    SetGuidedTourProbe([form = QPointer<TForm1>(this)] { return form && form->TourRunning(); });
    a.TypingIdle = [this] { return TypingIdle; };
    a.Look = [this] { return EntryLook(); };
    if (data_)
        a.Pictures = data_->TBImageListListeOperateurs;
    ForwardEditorMouseMoves(RichEditExpression_,
                            [this](QPoint at, QPoint global) { RichEditExpressionMouseMove(at, global); });
}

void TForm1::ExtendText(TEntryRichEdit *edit, const QString &text)
{
    // The qualifier selects the namespace function; the unqualified name would find only this
    // class's member.
    jorvane::ExtendText(TypingAids, edit, text);
}

void TForm1::AfficheOpPopupDownComboList(const QStringList &names, TEntryRichEdit *edit,
                                         int prefixLength, int prefixStart)
{
    ShowCompletionList(TypingAids, names, edit, prefixLength, prefixStart);
}

void TForm1::AfficheOpArg(TEntryRichEdit *edit, const QString &text)
{
    ShowArgumentHint(TypingAids, edit, text);
}

void TForm1::RichEditExpressionMouseMove(QPoint at, QPoint global)
{
    HoverOperatorDescription(TypingAids, RichEditExpression_, at, global);
}

QString TForm1::TBSubMemuItemRichEditExpressionBeforepopup(const TEntryRichEdit *edit, QPoint at) const
{
    return OperatorNameAtPoint(edit, at);
}

bool TForm1::TypingAidsKeyPress(TEntryRichEdit *edit, QKeyEvent *event, bool xyEdit)
{
    // The x and y edits complete only at the end of their text.
    return CompletionKeyPress(TypingAids, edit, event, xyEdit);
}

void TForm1::TypingAidsKeyRelease(TEntryRichEdit *edit, QKeyEvent *event)
{
    // The last argument is true for the expression box alone, which lets the helper tell it from
    // the x and y edits.
    ArgumentHintKeyRelease(TypingAids, edit, event->key(), edit == RichEditExpression_);
}

void TForm1::AddOperatorMenuItems(QMenu &menu, TEntryRichEdit *edit, QPoint at)
{
    // The names of the previous menu are dropped first, so a click elsewhere cannot leave an old
    // operator, constant or table name behind.
    PopupOperatorName.clear();
    PopupConstantName.clear();
    PopupTableName.clear();
    const bool readOnly = edit->isReadOnly();
    const bool entryEdit = edit == RichEditExpression_ || edit == Edit1_ || edit == Edit2_;
    // The class stays at -1 for an edit that is not one of the three entry edits, or when no name
    // lies under the click; the tests for stored operators then fail.
    int kind = -1;
    QString name;
    if (entryEdit) {
        menu.addSeparator();
        QAction *description = menu.addAction(QStringLiteral("description de..."));
        description->setObjectName(QStringLiteral("TBItemDescriptionDUnOperateurRichEditExpression"));
        QAction *numeric = menu.addAction(QStringLiteral("voir une illustration numérique"));
        numeric->setObjectName(QStringLiteral("TBItemExempleNumeriqueRichEditExpression"));
        QAction *graphic = menu.addAction(QStringLiteral("voir une illustration graphique"));
        graphic->setObjectName(QStringLiteral("TBItemExempleGraphiqueRichEditExpression"));
        // The three items start disabled and are enabled only once a suitable name is found, so
        // they stay in the menu, greyed, over other text.
        for (QAction *a : {description, numeric, graphic})
            a->setEnabled(false);
        name = TBSubMemuItemRichEditExpressionBeforepopup(edit, at);
        if (!name.isEmpty())
            kind = OperatorClassOfRow(SearchOperatorIndex(name));
        // These three classes are the stored operators: 8 is treated as a constant and 9 as a
        // table further down, while 7 gets just the common erase and describe items.
        const bool stored = kind == 7 || kind == 8 || kind == 9;
        // Names of a single character and stored operators leave the three items disabled; stored
        // ones get their own description item at the end of the menu.
        if (name.size() > 1 && !stored) {
            // The text is cut at the first parenthesis: "Sin(x)" shows as "Sin", its key is "sin",
            // and the illustrations are asked for with "sin(".
            const QString pattern = name.section(QLatin1Char('('), 0, 0);
            description->setText(QStringLiteral("description de ") + pattern);
            const QString key = pattern.toLower();
            // The key is captured by value because the local strings are gone by the time an item
            // is triggered.
            connect(description, &QAction::triggered, this, [key] { ShowOperatorDescription(key); });
            connect(numeric, &QAction::triggered, this,
                    [key] { TBItemExempleClick(pkStandard, key + QLatin1Char('('), false); });
            connect(graphic, &QAction::triggered, this,
                    [key] { TBItemExempleClick(pkStandard, key + QLatin1Char('('), true); });
            for (QAction *a : {description, numeric, graphic})
                a->setEnabled(true);
        }
    }
    // A read-only edit cannot take an insertion, so it gets no insert submenu.
    if (!readOnly) {
        // The stored operators as they are now.
        ActionlistedesfonctionsExecute();
        QMenu *insert = menu.addMenu(QStringLiteral("insérer un opérateur"));
        insert->setObjectName(QStringLiteral("TBSubmenuItemInsererOp"));
        // addAction does not take ownership, so the two operator submenus still belong to the form
        // and outlive this pop-up menu.
        insert->addAction(TBSubMenuItemUserOperators->menuAction());
        insert->addAction(TBSubMenuItemStandOperators->menuAction());
    }
    // The memorise command, while the analysis offers one.
    if (entryEdit && !TBToolbarButtonMemoriser->isHidden()) {
        QAction *memorise = menu.addAction(QString());
        memorise->setObjectName(QStringLiteral("TBItemMemoriserPopup"));
        // The action is created without text and is set up here from the button's present caption.
        SetMemorisePopupItem(memorise, true, AOLButtonMemoriser->text());
        connect(memorise, &QAction::triggered, this, &TForm1::AOLButtonMemoriserClick);
    }
    // Stops here unless a stored operator lies under the click in one of the entry edits; the
    // items below act on that operator.
    if (!entryEdit || !(kind == 7 || kind == 8 || kind == 9))
        return;
    // The stored operator under the click.
    menu.addSeparator();
    // The triggered signal carries no operator name, so the name is kept in this field while the
    // menu is up.
    PopupOperatorName = name;
    QAction *erase = menu.addAction(QStringLiteral("effacer %1 de la mémoire").arg(name));
    erase->setObjectName(QStringLiteral("TBItemEffacer"));
    connect(erase, &QAction::triggered, this, &TForm1::TBItemEffacerClick);
    QAction *describe = menu.addAction(QStringLiteral("décrire/voir la description de %1").arg(name));
    describe->setObjectName(QStringLiteral("TBItemDecrire"));
    connect(describe, &QAction::triggered, this, &TForm1::TBItemDecrireClick);
    // A table also fills PopupTableName, so both fields hold the same name; a constant does
    // likewise with PopupConstantName. The class cannot be 8 and 9 at once, so one of these two
    // fields is always empty.
    if (kind == 9) {
        PopupTableName = name;
        QAction *save = menu.addAction(QStringLiteral("enregistrer le tableau ") + name
                                       + QStringLiteral(" dans un fichier"));
        save->setObjectName(QStringLiteral("TBItemTabSave"));
        connect(save, &QAction::triggered, this, &TForm1::TBItemTabSaveClick);
        QAction *view = menu.addAction(QStringLiteral("visualiser/modifier le tableau ") + name);
        view->setObjectName(QStringLiteral("TBItemVisuTable"));
        connect(view, &QAction::triggered, this, &TForm1::TBItemVisuTableClick);
    }
    if (kind == 8) {
        PopupConstantName = name;
        QAction *modify = menu.addAction(QStringLiteral("modifier la valeur de la constante ") + name);
        modify->setObjectName(QStringLiteral("TBItemModifyCons"));
        connect(modify, &QAction::triggered, this, &TForm1::TBItemModifyConsClick);
    }
}

} // namespace jorvane
