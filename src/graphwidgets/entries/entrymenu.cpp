/*
 * Builds the right-click menu of a graph window's entry box and adapts its items to the name
 * clicked and to the state of the box. One function turns a name into plain texts and flags
 * without touching a widget; two others put such an offer, and the box's editing state, on the
 * items. An empty text stands for an item that does not apply. The caption of the description item
 * also carries the operator's name, which can be read back from it.
 */
#include "graphwidgets/entries/entrymenu.h"

#include "controls/entries/entryrichedit.h"
#include "language/optable/operatortable.h"
#include "language/optable/oplookup.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace jorvane {

TEntryMenuOffer EntryMenuOffer(const QString &name)
{
    TEntryMenuOffer o;
    o.Description = QStringLiteral("description de...");
    o.Kind = name.isEmpty() ? -1 : OperatorClassOfRow(SearchOperatorIndex(name));
    // A name of one character keeps the general caption, disabled. A longer one is cut at its
    // parenthesis: "sin(" gives "description de sin".
    if (name.size() >= 2 && !o.Stored()) {
        o.Description = QStringLiteral("description de ") + name.section(QLatin1Char('('), 0, 0);
        o.DescriptionEnabled = true;
    }
    if (!o.Stored())
        return o;
    o.Erase = QStringLiteral("effacer %1 de la mémoire").arg(name);
    o.Describe = QStringLiteral("décrire/voir la description de %1").arg(name);
    // Kind 7 gets no more than the erase and describe texts; 9 adds the two table texts and 8 the
    // constant's.
    if (o.Kind == 9) {
        o.TableSave = QStringLiteral("enregistrer le tableau ") + name + QStringLiteral(" dans un fichier");
        o.TableView = QStringLiteral("visualiser/modifier le tableau ") + name;
    } else if (o.Kind == 8) {
        o.ModifyConstant = QStringLiteral("modifier la valeur de la constante ") + name;
    }
    return o;
}

TEntryMenuItems BuildEntryMenu(QWidget *owner, TEntryRichEdit *box,
                               const std::function<void(QMenu *)> &beforeDescription,
                               const std::function<void(QMenu *)> &beforeStored)
{
    TEntryMenuItems it;
    QMenu *m = new QMenu(owner);
    m->setObjectName(QStringLiteral("TBSubmenuItemRichEditFonction"));
    it.Menu = m;
    auto item = [owner, m](const char *name, const QString &caption) {
        QAction *a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        // addAction made the menu the parent; the item stays in the menu but is now found, and
        // destroyed, as a child of owner.
        a->setParent(owner);
        return a;
    };
    it.Cut = item("TBItemPopupCut", QStringLiteral("Co&uper"));
    it.Copy = item("TBItemPopupCopy", QStringLiteral("&Copier"));
    it.Paste = item("TBItemPopupPaste", QStringLiteral("Co&ller"));
    it.Suppr = item("TBItemPopupSuppr", QStringLiteral("S&upprimer"));
    it.AllSelect = item("TBItemPopupAllSelect", QStringLiteral("&Tout sélectionner"));
    QObject::connect(it.Cut, &QAction::triggered, box, &QTextEdit::cut);
    QObject::connect(it.Copy, &QAction::triggered, box, &QTextEdit::copy);
    QObject::connect(it.Paste, &QAction::triggered, box, &QTextEdit::paste);
    // textCursor() returns a copy, but removing text through it still edits the box's document.
    QObject::connect(it.Suppr, &QAction::triggered, box, [box] { box->textCursor().removeSelectedText(); });
    QObject::connect(it.AllSelect, &QAction::triggered, box, &QTextEdit::selectAll);
    m->addSeparator();
    if (beforeDescription)
        beforeDescription(m);
    it.Description = item("TBItemDescriptionDUnOperateurRichEditFonction", QStringLiteral("description de..."));
    it.NumericExample = item("TBItemExempleNumeriqueRichEditFonction", QStringLiteral("voir une illustration numérique"));
    it.GraphicExample = item("TBItemExempleGraphiqueRichEditFonction", QStringLiteral("voir une illustration graphique"));
    m->addSeparator();
    if (beforeStored)
        beforeStored(m);
    // These captions stay empty until ShowEntryMenuOffer fills them, so it has to run before the
    // menu is shown.
    it.Erase = item("TBItemEffacer", QString());
    it.Describe = item("TBItemDecrire", QString());
    it.TableSave = item("TBItemTabSave", QString());
    it.TableView = item("TBItemVisuTable", QString());
    it.ModifyConstant = item("TBItemModifyCons", QString());
    return it;
}

void ShowEntryMenuEditState(const TEntryMenuItems &it, const TEntryRichEdit &box)
{
    const bool readOnly = box.isReadOnly();
    const bool selection = box.textCursor().hasSelection();
    // Cutting and deleting change the text, so a read-only box refuses them while copying stays
    // possible.
    it.Cut->setEnabled(selection && !readOnly);
    it.Copy->setEnabled(selection);
    // As the calculator's "Coller": offered while the clipboard holds text.
    it.Paste->setEnabled(ClipboardHoldsEntryText() && !readOnly);
    it.Suppr->setEnabled(selection && !readOnly);
    it.AllSelect->setEnabled(!box.Text().isEmpty());
}

void ShowEntryMenuOffer(const TEntryMenuItems &it, const TEntryMenuOffer &offer)
{
    it.Description->setText(offer.Description);
    for (QAction *a : {it.Description, it.NumericExample, it.GraphicExample}) {
        a->setVisible(true);
        a->setEnabled(offer.DescriptionEnabled);
    }
    const std::pair<QAction *, QString> offered[] = {{it.Erase, offer.Erase},
                                                     {it.Describe, offer.Describe},
                                                     {it.TableSave, offer.TableSave},
                                                     {it.TableView, offer.TableView},
                                                     {it.ModifyConstant, offer.ModifyConstant}};
    // Text, visibility and enabling are set anew on every call, so nothing is left over from the
    // name clicked before.
    for (const auto &[a, text] : offered) {
        a->setText(text);
        a->setVisible(!text.isEmpty());
        a->setEnabled(!text.isEmpty());
    }
}

QString DescribedOperatorPattern(const QString &caption)
{
    // The caption is lowered before the comparison. "description de sin" gives "sin", while
    // "description de..." lacks the space after "de" and gives an empty string.
    const QString c = caption.section(QLatin1Char('('), 0, 0).toLower();
    const QString head = QStringLiteral("description de ");
    return c.startsWith(head) ? c.mid(head.size()) : QString();
}

} // namespace jorvane
