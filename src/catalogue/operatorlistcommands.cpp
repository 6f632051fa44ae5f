// What the user does with the operator tree: its right-click menu, inserting an entry into an
// entry edit by menu or by drag and drop, reordering and sorting the stored operators, renaming
// one or changing a stored constant's value in place, copying, describing, the description
// browser, the illustrations, erasing one stored operator, and the hover windows.
#include "catalogue/operatorlist.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>

#include "catalogue/describedialog.h"
#include "catalogue/descriptionwindow.h"
#include "catalogue/erasewindow.h"
#include "catalogue/examplemode.h"
#include "catalogue/examplewindow.h"
#include "catalogue/infowindow.h"
#include "catalogue/operatorpads.h"
#include "catalogue/renamewindow.h"
#include "common/program/dialogs.h"
#include "common/text/texthelpers.h"
#include "controls/entries/entryrichedit.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/helptables.h"
#include "language/optable/operatorerase.h"
#include "language/optable/operatorexamples.h"
#include "language/optable/operatorlistorder.h"
#include "language/optable/operatormemory.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"
#include "language/optable/oplookup.h"
#include "language/entry/opnametext.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {


// Does nothing for a null action. QAction::font() returns a copy, so the altered font has to be
// set back to take effect.
void setBold(QAction *a, bool on)
{
    if (!a)
        return;
    QFont f = a->font();
    f.setBold(on);
    a->setFont(f);
}

// The stored kind (7 functions, 8 constants, 9 tables) a root stands for; 0 for the others.
int kindOfCategory(int category)
{
    switch (category) {
    // The root lcStandard counts as kind 7 and lcConstantes as kind 8, so sorting from either of
    // them sorts the stored functions or the stored constants. A leaf's category is negative and
    // falls to the default, which gives 0.
    case lcStandard:
    case lcFonctionsMemorisees: return 7;
    case lcConstantes:
    case lcConstantesMemorisees: return 8;
    case lcTableauxMemorises: return 9;
    default: return 0;
    }
}

// Goes from a kind back to the root of its stored entries, so lcConstantes gives 8 and then
// lcConstantesMemorisees. Whatever is neither 7 nor 8 ends at the tables, so callers must rule out
// kind 0 first.
int storedRootOfKind(int kind)
{
    return kind == 7 ? lcFonctionsMemorisees : kind == 8 ? lcConstantesMemorisees : lcTableauxMemorises;
}

// The compiled definition of a stored operator (nullptr when it has none).
CFcomposite *storedDefinition(const QString &name)
{
    const TOperatorTable &t = operatorTable();
    const int row = SearchOperatorIndex(name);
    // The row is checked against the table and also against the length of OpFunctions, since it
    // indexes that second array too.
    if (!t.validRow(row) || std::size_t(row) >= t.OpFunctions.size())
        return nullptr;
    const TOpFunction f = t.OpFunctions[std::size_t(row)];
    // Index counts from 1: 1 up to and including FCompositeTableSize is accepted and 0 is refused.
    // The caller gets a plain pointer to what the store holds and must not delete it.
    if (f.Kind != TOpFunction::ofUser || f.Index < 1 || f.Index > FCompositeTableSize)
        return nullptr;
    return definitionStore().FCompositeTable[std::size_t(f.Index)].get();
}

// The value cell of a stored constant (nullptr when Name is none).
TComplexData *storedConstantCell(const QString &name)
{
    if (OperatorClassOfRow(SearchOperatorIndex(name)) != 8)
        return nullptr;
    CFcomposite *d = storedDefinition(name);
    // The value of a constant is the first token of its compiled definition. The pointer leads
    // into the definition itself, so writing through it, as TreeViewListeOperateursEdited does,
    // changes the stored constant.
    return d && d->TokenCount > 0 && !d->TokenPointers.empty()
               ? std::as_const(*d).TokenPointers[0].AsValue()
               : nullptr;
}

// A stored function that reads formal variables cannot stand as a whole expression.
bool usesFormalVariables(const QString &name)
{
    if (OperatorClassOfRow(SearchOperatorIndex(name)) != 7)
        return false;
    const CFcomposite *d = storedDefinition(name);
    if (!d)
        return false;
    // The definition lists the formal variables it reads, and one is enough to answer true.
    // UpdatePopupMenu then greys the "expression complète" items, because those variables would
    // have no value outside the function.
    TintegerArray indices;
    d->GetFormalVariableIndices(indices);
    return !indices.empty();
}

// The key of an entry's text: up to its first "(" (the caret goes after it).
QString insertKey(const QString &text)
{
    const qsizetype open = text.indexOf(QLatin1Char('('));
    // With "polyval(;)" the key is "polyval(", so the caret lands where the first argument goes. A
    // text without a parenthesis is its own key, which puts the caret after the whole of it.
    return open >= 0 && text.size() > 1 ? text.left(open + 1) : text;
}

// The operator text the examples know the signs by.
QString exampleOperatorText(const QString &text)
{
    // A bare "+" becomes "x+y", and the other four signs are treated alike. Any other text, "!"
    // included, passes unchanged.
    for (const char *sign : {"^", "*", "-", "+", "/"})
        if (text == QLatin1String(sign))
            return QStringLiteral("x") + text + QStringLiteral("y");
    return text;
}

// Takes out the bracket characters but keeps what stands between them, so "f(x)" becomes "fx". The
// result serves for the rename of a stored operator.
QString bracketsRemoved(QString text)
{
    for (QChar c : {QLatin1Char('('), QLatin1Char(')'), QLatin1Char('['), QLatin1Char(']')})
        text.remove(c);
    return text;
}

} // namespace

// The in-place editor of the tree: the text committed is handed to the list once the editor has
// closed, so that the rename's messages come after it.
class TOperatorListEditDelegate : public QStyledItemDelegate {
public:
    TOperatorListEditDelegate(TFormListeOperateurs *form, QObject *parent)
        : QStyledItemDelegate(parent), form_(form)
    {
    }
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const override
    {
        // The base class is not called, so the typed text never reaches the tree by itself: the
        // node keeps the text it had when the editor opened until TreeViewListeOperateursEdited
        // sets a new one.
        if (auto *e = qobject_cast<QLineEdit *>(editor); e && form_->editingNode_) {
            form_->committedText_ = e->text();
            // A flag of its own tells a commit from a cancelled edit. The text alone could not,
            // since an empty text can be committed as well.
            form_->editCommitted_ = true;
        }
    }

private:
    TFormListeOperateurs *form_;
};

// Returns a reference to one shared function object, so the way a drag is run can be replaced. The
// default blocks in QDrag::exec until the drag has ended, and events are still delivered
// meanwhile.
std::function<void(QDrag *)> &TFormListeOperateurs::DragRunner()
{
    static std::function<void(QDrag *)> runner = [](QDrag *drag) {
        drag->exec(Qt::CopyAction | Qt::MoveAction);
    };
    return runner;
}

// ---------------------------------------------------------------- The menu

void TFormListeOperateurs::InitCommands()
{
    // Builds the menu, then connects its actions, then prepares the tree and Edit1, and last sets
    // the two callbacks. It is meant to run once: a second call would add every action and
    // connection again.
    QMenu *m = TBSubmenuItem1;
    m->setToolTipsVisible(true);
    auto item = [](QMenu *menu, const char *name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto hint = [](QAction *a, const QString &text) {
        a->setToolTip(text);
        a->setStatusTip(text);
    };
    // The row number is the window number used throughout, so the rows must stay in the order of
    // the pw constants. Each row holds the object names of the direct item, the submenu, its
    // operator item and its expression item, then the caption, which has accents and is therefore
    // read as UTF-8.
    static const char *const names[PadWindowCount][5] = {
        {"TBItemInsererForm1", "TBSubmenuItemInsererForm1", "TBItemInsererForm1Op",
         "TBItemInsererForm1Exp", "insérer dans Jorvane"},
        {"TBItemInsererFGraphiques", "TBSubmenuItemInsererFGraphiques", "TBItemInsererFGraphiquesOp",
         "TBItemInsererFGraphiquesExp", "insérer dans la fenêtre graphique 2D"},
        {"TBItemInsererFClone", "TBSubmenuItemInsererFClone", "TBItemInsererFCloneOp",
         "TBItemInsererFCloneExp", "insérer dans le clône de la fenêtre graphique 2D"},
        {"TBItemInsererFGraphiques3D", "TBSubmenuItemInsererFGraphiques3D",
         "TBItemInsererFGraphiques3DOp", "TBItemInsererFGraphiques3DExp",
         "insérer dans la fenêtre graphique 3D"},
        {"TBItemInsererFClone3D", "TBSubmenuItemInsererFClone3D", "TBItemInsererFClone3DOp",
         "TBItemInsererFClone3DExp", "insérer dans le clône de la fenêtre graphique 3D"}};
    for (int w = 0; w < PadWindowCount; ++w)
        InsertItems[std::size_t(w)] = item(m, names[w][0], QString::fromUtf8(names[w][4]));
    // Each window has both a direct item and a submenu. UpdatePopupMenu shows the direct items for
    // a built-in operator and the submenus for a stored one, never both for a leaf.
    for (int w = 0; w < PadWindowCount; ++w) {
        QMenu *sub = m->addMenu(QString::fromUtf8(names[w][4]));
        sub->setObjectName(QString::fromLatin1(names[w][1]));
        sub->menuAction()->setObjectName(QString::fromLatin1(names[w][1]));
        InsertSubmenus[std::size_t(w)] = sub;
        InsertOpItems[std::size_t(w)] = item(sub, names[w][2], QStringLiteral("opérateur"));
        InsertExpItems[std::size_t(w)] = item(sub, names[w][3], QStringLiteral("expression complète"));
    }
    m->addSeparator();
    TBItemDescription = item(m, "TBItemDescription", QStringLiteral("description"));
    hint(TBItemDescription, QStringLiteral("voir la description de l'opérateur sélectionné"));
    TBItemExempleNumerique =
        item(m, "TBItemExempleNumerique", QStringLiteral("voir une illustration numérique"));
    hint(TBItemExempleNumerique,
         QStringLiteral("voir une illustration numérique de l'opérateur sélectionné"));
    TBItemExempleGraphique =
        item(m, "TBItemExempleGraphique", QStringLiteral("voir une illustration graphique"));
    hint(TBItemExempleGraphique,
         QStringLiteral("voir une illustration graphique de l'opérateur sélectionné"));
    m->addSeparator();
    TBItemModify = item(m, "TBItemModify", QStringLiteral("modifier"));
    TBItemRenommer = item(m, "TBItemRenommer", QStringLiteral("renommer"));
    hint(TBItemRenommer, QStringLiteral("renommer l'opérateur sélectionné"));
    TBItemDecrire = item(m, "TBItemDecrire", QStringLiteral("décrire"));
    hint(TBItemDecrire,
         QStringLiteral("ajouter/modifier une description personnalisée de l'opérateur sélectionné"));
    TBItemEffacer = item(m, "TBItemEffacer", QStringLiteral("effacer de la mémoire"));
    hint(TBItemEffacer, QStringLiteral("effacer l'opérateur sélectionné de la mémoire"));
    m->addSeparator();
    TBItemCopy = item(m, "TBItemCopy", QStringLiteral("copier"));
    TBSubmenuItemClasser =
        m->addMenu(QStringLiteral("trier les opérateurs mémorisés par ordre alphabétique"));
    TBSubmenuItemClasser->setObjectName(QStringLiteral("TBSubmenuItemClasser"));
    TBSubmenuItemClasser->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemClasser"));
    TBItemClasserPlus = item(TBSubmenuItemClasser, "TBItemClasserPlus", QStringLiteral("croissant"));
    TBItemClasserMoins = item(TBSubmenuItemClasser, "TBItemClasserMoins", QStringLiteral("décroissant"));

    // All the insert actions share one handler, which finds the window and the form of the text by
    // comparing the action's pointer with these arrays.
    for (int w = 0; w < PadWindowCount; ++w)
        for (QAction *a : {InsertItems[std::size_t(w)], InsertOpItems[std::size_t(w)],
                           InsertExpItems[std::size_t(w)]})
            connect(a, &QAction::triggered, this, [this, a] { InsererClick(a); });
    connect(TBItemDescription, &QAction::triggered, this, [this] { TBItemDescriptionClick(); });
    connect(TBItemExempleNumerique, &QAction::triggered, this, [this] { TBItemExempleClick(false); });
    connect(TBItemExempleGraphique, &QAction::triggered, this, [this] { TBItemExempleClick(true); });
    connect(TBItemModify, &QAction::triggered, this, [this] { TBItemModifyClick(); });
    connect(TBItemRenommer, &QAction::triggered, this, [this] { TBItemRenommerClick(); });
    connect(TBItemDecrire, &QAction::triggered, this, [this] { TBItemDecrireClick(); });
    connect(TBItemEffacer, &QAction::triggered, this, [this] { EffacerFonctionsClick(TBItemEffacer); });
    connect(TBItemCopy, &QAction::triggered, this, [this] { TBItemCopyClick(); });
    connect(TBItemClasserPlus, &QAction::triggered, this, [this] { TBItemClasserPlusMoinsClick(true); });
    connect(TBItemClasserMoins, &QAction::triggered, this, [this] { TBItemClasserPlusMoinsClick(false); });

    // The tool bar carries the menu; opened from there it is made ready for the selection.
    QAction *menuItem = m->menuAction();
    menuItem->setObjectName(QStringLiteral("TBSubmenuItem1"));
    menuItem->setIcon(QIcon(Images.value(lcStandard)));
    TBToolbarListeOperateurs->addAction(menuItem);
    // InstantPopup opens the menu on a press anywhere on the button, since the button has no
    // action of its own to run.
    if (auto *b = qobject_cast<QToolButton *>(TBToolbarListeOperateurs->widgetForAction(menuItem)))
        b->setPopupMode(QToolButton::InstantPopup);
    // The state is worked out again on every opening, because the selection and the open windows
    // may have changed since the last one.
    connect(m, &QMenu::aboutToShow, this, [this] {
        if (alive())
            UpdatePopupMenu(selectedNode());
    });

    // The tree: mouse, drags, keys, in-place editing; Edit1: the hover window.
    QTreeWidget *tree = TreeViewListeOperateurs;
    // The tree's own dragging stays off because drags are started by hand in
    // TreeViewListeOperateursMouseMove. Drops must still be accepted, since stored operators are
    // reordered by dropping them on one another.
    tree->setDragEnabled(false);
    tree->setAcceptDrops(true);
    tree->viewport()->setAcceptDrops(true);
    // Without mouse tracking Qt sends moves only while a button is down, and the hover windows,
    // which need a move with no button, would never appear.
    tree->viewport()->setMouseTracking(true);
    tree->viewport()->installEventFilter(this);
    tree->installEventFilter(this);
    auto *delegate = new TOperatorListEditDelegate(this, tree);
    tree->setItemDelegate(delegate);
    // closeEditor is emitted for a commit and for a cancel alike. The queued connection lets the
    // view finish closing the editor before editorClosed changes the node or a rename shows its
    // messages.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { editorClosed(); },
            Qt::QueuedConnection);
    Edit1->viewport()->setMouseTracking(true);
    Edit1->viewport()->installEventFilter(this);

    InfoWindowRunner = [this](const TOperatorInfoRequest &r) {
        // Events may be handled while the window is up, and its owner may be destroyed and take
        // the window with it. The guarded pointer shows this, and the cursor position of the
        // request is then returned.
        QPointer<TOperatorInfoWindow> w = new TOperatorInfoWindow(r.Owner);
        InfoWindow = w.data();
        w->AlphaBlend = r.AlphaBlend;
        w->SetHintText(r.Text);
        w->SetHintTextTitle(r.Title);
        w->THeight = r.LineHeight;
        w->ShowAt(r.At);
        if (!w)
            return r.Cursor;
        // The position has to be copied before the window is deleted. runInfoWindow keeps it as
        // the place of the last hover window.
        const QPoint last = w->LastCursorPos;
        delete w.data();
        return last;
    };
    // A drop on an entry edit is handed back to this list, which knows the dragged text. The
    // callback holds this form's pointer and may be called only while the form lives.
    OperatorListDrop() = [this](TEntryRichEdit *target) {
        return TreeViewListeOperateursEndDrag(target);
    };
}

// Gives the present order of the stored kind behind the selected root: 1 for ascending, -1 for
// descending, 0 for neither. It is also 0 when a leaf or nothing is selected, because
// kindOfCategory finds no kind there.
int TFormListeOperateurs::TestAlphaOrder() const
{
    if (!alive())
        return 0;
    const QTreeWidgetItem *node = selectedNode();
    const int kind = kindOfCategory(CategoryOf(node));
    return kind ? StoredDefinitionsAlphaOrder(kind) : 0;
}

// Sets visibility, enabling, captions and bold type from scratch, since the actions live on
// between openings and keep what the last node left. The commands also call it through
// prepareSelected and then read the result, so what is greyed here is refused there too.
void TFormListeOperateurs::UpdatePopupMenu(QTreeWidgetItem *node)
{
    if (!alive())
        return;
    QList<QAction *> items;
    for (int w = 0; w < PadWindowCount; ++w)
        items << InsertItems[std::size_t(w)];
    for (int w = 0; w < PadWindowCount; ++w)
        items << InsertSubmenus[std::size_t(w)]->menuAction();
    items << TBItemDescription << TBItemExempleNumerique << TBItemExempleGraphique << TBItemModify
          << TBItemRenommer << TBItemDecrire << TBItemEffacer << TBItemCopy;
    QAction *classer = TBSubmenuItemClasser->menuAction();

    // 1. The roots of the stored kinds offer only the sort.
    const int category = CategoryOf(node);
    if (const int kind = kindOfCategory(category); node && category >= 0 && kind) {
        for (QAction *a : std::as_const(items))
            a->setVisible(false);
        classer->setVisible(true);
        classer->setText(kind == 7   ? QStringLiteral("trier les fonctions mémorisées par ordre alphabétique")
                         : kind == 8 ? QStringLiteral("trier les constantes mémorisées par ordre alphabétique")
                                     : QStringLiteral("trier les tableaux mémorisés par ordre alphabétique"));
        // The stored category's count: an unfilled one holds its first entry only.
        classer->setEnabled(CategoryEntryCount(storedRootOfKind(kind)) > 1);
        // The direction that already holds is disabled. With order 1 only "décroissant" can be
        // chosen, and with order 0 both can.
        const int order = StoredDefinitionsAlphaOrder(kind);
        TBItemClasserPlus->setEnabled(order != 1);
        TBItemClasserMoins->setEnabled(order != -1);
        return;
    }
    // A stored root selected earlier may have hidden all of these, so they are shown again before
    // the node is looked at.
    for (QAction *a : std::as_const(items))
        a->setVisible(true);
    classer->setVisible(false);
    // With nothing selected the items stay in sight but greyed.
    if (!node) {
        for (QAction *a : std::as_const(items))
            a->setEnabled(false);
        return;
    }
    if (category >= 0)
        return;

    // 2. A leaf: everything off, then what it offers.
    for (int w = pwGraph2D; w < PadWindowCount; ++w)
        InsertItems[std::size_t(w)]->setEnabled(false);
    TBItemModify->setEnabled(false);
    TBItemModify->setIcon(QIcon());
    TBItemModify->setText(QStringLiteral("modifier"));
    TBItemEffacer->setEnabled(false);
    TBItemEffacer->setText(QStringLiteral("effacer de la mémoire"));
    TBItemRenommer->setEnabled(false);
    TBItemRenommer->setText(QStringLiteral("renommer"));
    TBItemDecrire->setEnabled(false);
    TBItemDecrire->setText(QStringLiteral("décrire/voir la description de "));
    for (int w = 0; w < PadWindowCount; ++w) {
        InsertItems[std::size_t(w)]->setVisible(true);
        InsertSubmenus[std::size_t(w)]->menuAction()->setVisible(false);
        InsertOpItems[std::size_t(w)]->setEnabled(true);
        InsertExpItems[std::size_t(w)]->setEnabled(true);
        setBold(InsertItems[std::size_t(w)], false);
        setBold(InsertSubmenus[std::size_t(w)]->menuAction(), false);
    }
    TBItemDescription->setEnabled(false);
    TBItemExempleNumerique->setEnabled(false);
    TBItemExempleGraphique->setEnabled(false);
    setBold(TBItemExempleNumerique, false);
    setBold(TBItemExempleGraphique, false);

    // 3. The windows that can take an insertion; the one holding the list is the default.
    IPadWindows *pw = padWindows();
    // The calculator can be inserted into without any test. The other windows must exist and be
    // visible, and Exists is asked before Visible.
    InsertItems[pwCalculator]->setEnabled(true);
    InsertSubmenus[pwCalculator]->menuAction()->setEnabled(true);
    for (int w = pwGraph2D; w < PadWindowCount; ++w) {
        const bool open = pw && pw->Exists(w) && pw->Visible(w);
        InsertItems[std::size_t(w)]->setEnabled(open);
        InsertSubmenus[std::size_t(w)]->menuAction()->setEnabled(open);
    }
    // The host may be outside the range of insertable windows, and then nothing is bold. The bold
    // type was cleared in step 2, so at most one window carries it.
    if (const int h = CurrentHost(); h >= 0 && h < PadWindowCount) {
        setBold(InsertItems[std::size_t(h)], true);
        setBold(InsertSubmenus[std::size_t(h)]->menuAction(), true);
        if (h == pwCalculator)
            setBold(TBItemExempleNumerique, true);
    }

    const QString text = node->text(0);
    const int kind = leafClass(node);
    if (kind == 0) {
        // 4. A built-in operator: its description and illustrations.
        const int c = CategoryOf(node->parent());
        // This is a range test on the order of the lc constants: the built-in roots must stay
        // together between lcStandard and lcTableaux.
        if (c >= lcStandard && c <= lcTableaux) {
            TBItemDescription->setEnabled(true);
            static const QStringList signs = {QStringLiteral("!"), QStringLiteral("+"),
                                              QStringLiteral("-"), QStringLiteral("*"),
                                              QStringLiteral("^"), QStringLiteral("/"),
                                              QStringLiteral("["), QStringLiteral("]")};
            // "polyval(;)" qualifies by its parenthesis. A plain name without a bracket does not,
            // and neither does a lone "(", which is too short and not among the signs.
            if ((text.size() >= 2
                 && (text.contains(QLatin1Char('(')) || text.contains(QLatin1Char('['))))
                || signs.contains(text)) {
                TBItemExempleNumerique->setEnabled(true);
                // Outside the tables every operator that got this far may have a drawing. In the
                // tables only those with "hist" in their text and "polyval(;)" do.
                TBItemExempleGraphique->setEnabled(
                    c != lcTableaux || text.contains(QLatin1String("hist"))
                    || text == QLatin1String("polyval(;)"));
            }
        }
        return;
    }

    // 5. A stored operator: inserted as itself or as its expression, modified, renamed,
    // described, erased.
    const QString name = OperatorListEntryName(text);
    // A stored operator can be inserted in two forms, so the direct items give way to the submenus
    // that offer the choice.
    for (int w = 0; w < PadWindowCount; ++w) {
        InsertItems[std::size_t(w)]->setVisible(false);
        InsertSubmenus[std::size_t(w)]->menuAction()->setVisible(true);
    }
    // A stored function whose definition reads formal variables can be inserted by name only, in
    // every window. Constants and tables are not restricted.
    const bool whole = !(kind == 7 && usesFormalVariables(name));
    for (int w = 0; w < PadWindowCount; ++w)
        InsertExpItems[std::size_t(w)]->setEnabled(whole);
    // Only constants and tables can be modified from here. For a stored function the item keeps
    // the disabled state and plain caption of step 2.
    if (kind == 8) {
        TBItemModify->setEnabled(true);
        TBItemModify->setText(QStringLiteral("modifier la valeur de la constante ") + text);
    } else if (kind == 9) {
        TBItemModify->setEnabled(true);
        TBItemModify->setText(QStringLiteral("visualiser/modifier le tableau ") + text);
    }
    TBItemEffacer->setEnabled(true);
    TBItemEffacer->setText(QStringLiteral("effacer %1 de la mémoire").arg(name));
    TBItemRenommer->setEnabled(true);
    TBItemRenommer->setText(QStringLiteral("renommer ") + name);
    TBItemDecrire->setEnabled(true);
    TBItemDecrire->setText(QStringLiteral("décrire/voir la description de ") + name);
}

// The common gate of the rename, copy, describe and erase commands. It brings the menu up to date
// and then asks whether the item could be clicked, so a command reached by a key obeys the same
// rules as the menu. The tree must have the focus. True also guarantees a selected node, which the
// callers use without a further test.
bool TFormListeOperateurs::prepareSelected(QAction *item)
{
    if (!alive() || !TreeViewListeOperateurs->hasFocus())
        return false;
    UpdatePopupMenu(selectedNode());
    return item && item->isVisible() && item->isEnabled() && selectedNode();
}

// ---------------------------------------------------------------- Insertion

void TFormListeOperateurs::InsererClick(QAction *item)
{
    if (!alive() || !item)
        return;
    QTreeWidgetItem *node = selectedNode();
    IPadWindows *pw = padWindows();
    // The roots are headings and have nothing to insert, so a node without a parent is refused.
    if (!node || !node->parent() || !pw)
        return;
    int window = -1;
    bool whole = false;
    for (int w = 0; w < PadWindowCount; ++w)
        if (item == InsertItems[std::size_t(w)] || item == InsertOpItems[std::size_t(w)]
            || item == InsertExpItems[std::size_t(w)]) {
            window = w;
            whole = item == InsertExpItems[std::size_t(w)];
        }
    // The window is tested again at the click, since it may have been closed or hidden after the
    // menu was prepared. The calculator is exempt, as in UpdatePopupMenu.
    if (window < 0 || (window != pwCalculator && !(pw->Exists(window) && pw->Visible(window))))
        return;
    TEntryRichEdit *target = pw->FunctionEdit(window);
    if (!target)
        return;
    QString text = node->text(0), key;
    if (whole) {
        // The name before "(" goes in and the expression comes back in text. When none is found
        // nothing is inserted. The key is then the whole expression, so the caret ends up behind
        // it.
        if (!FindExpressionFromOperator(StrBeforeChar(text, QLatin1Char('(')), text))
            return;
        key = text;
    } else {
        key = insertKey(text);
    }
    InsertIntoEntryEdit(target, pw->EntryLook(window), text, key);
}

// ---------------------------------------------------------------- Drag and drop

void TFormListeOperateurs::TreeViewListeOperateursStartDrag()
{
    // Cleared before anything can return or block, so that one press starts at most one drag.
    DragPending = false;
    QTreeWidgetItem *node = selectedNode();
    if (!alive() || !node || !node->parent())
        return;
    DraggedNode = node;
    const int parent = CategoryOf(node->parent());
    const int kind = leafClass(node);
    // DraggedCategory says where the entry may be reordered. The roots from lcFonctionsMemorisees
    // on hold stored entries, and the standard and constants roots may hold stored ones among the
    // built-in ones. With -1 the entry can still be dropped into an entry edit but not moved
    // within the tree.
    if (parent >= lcFonctionsMemorisees)
        DraggedCategory = parent;
    else if ((parent == lcStandard && kind == 7) || (parent == lcConstantes && kind == 8))
        DraggedCategory = parent;
    else
        DraggedCategory = -1;
    // The text is copied because both drop handlers work from it, and so do not depend on the node
    // still being there or unchanged.
    draggedText_ = node->text(0);

    auto *drag = new QDrag(TreeViewListeOperateurs);
    drag->setMimeData(MakePadMimeData(OperatorListDragKind));
    // The entry's text as the drag's picture.
    const QFontMetrics m(TreeViewListeOperateurs->font());
    // The margins are 3 pixels left and right and 2 above and below: a text 40 wide and 14 high
    // gives a picture of 46 by 18. The lower limit of 1 keeps the width positive.
    QPixmap picture(std::max(1, m.horizontalAdvance(draggedText_) + 6), m.height() + 4);
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the picture is handed to the drag, since a
        // pixmap should not be copied while it is being painted on.
        QPainter p(&picture);
        p.setFont(TreeViewListeOperateurs->font());
        p.drawText(picture.rect(), Qt::AlignCenter, draggedText_);
    }
    drag->setPixmap(picture);
    // The drag runs an event loop, in which the form may be destroyed. The guarded pointer keeps
    // the last statement from writing to a form that is gone.
    QPointer<TFormListeOperateurs> self(this);
    // True only while the runner is at work. TreeViewListeOperateursDragOver relies on it to take
    // only drags that began in this tree.
    dragging_ = true;
    DragRunner()(drag);
    drag->deleteLater();
    if (self)
        dragging_ = false;
}

// Decides whether a drop here would reorder something: the target must be a leaf under the root
// the drag came from. Under the standard and constants roots it must also be a stored entry, so a
// stored function cannot be dropped among the built-in ones. It changes nothing and serves both
// the moves and the drop.
bool TFormListeOperateurs::TreeViewListeOperateursDragOver(const QDropEvent *event, QPoint pos) const
{
    if (!alive() || !event || !dragging_ || PadDropKind(event->mimeData()) != OperatorListDragKind || DraggedCategory <= 0)
        return false;
    QTreeWidgetItem *target = TreeViewListeOperateurs->itemAt(pos);
    // The position must lie within the entry's own rectangle and not just be matched to its row.
    // Both calls take viewport coordinates.
    if (!target || !target->parent() || !TreeViewListeOperateurs->visualItemRect(target).contains(pos))
        return false;
    if (target->parent() != CategoryNodes[std::size_t(DraggedCategory)])
        return false;
    if (DraggedCategory == lcStandard)
        return leafClass(target) == 7;
    if (DraggedCategory == lcConstantes)
        return leafClass(target) == 8;
    return true;
}

// Finishes a drag that ended on an entry edit. The parameter is only tested for null: the window
// and the edit that receive the text come from PadDropTarget.
bool TFormListeOperateurs::TreeViewListeOperateursEndDrag(TEntryRichEdit *target)
{
    IPadWindows *pw = padWindows();
    if (!alive() || !pw || !target || draggedText_.isEmpty())
        return false;
    const TPadTarget t = PadDropTarget();
    if (t.Window < 0 || !t.Edit)
        return false;
    const QString text = draggedText_;
    QString key = insertKey(text);
    // A "[" takes precedence over "(": for "M[i]" the key becomes "M[", where the first step gave
    // the whole text. Insertion from the menu looks for "(" only.
    if (const qsizetype open = text.indexOf(QLatin1Char('[')); open >= 0 && text.size() > 1)
        key = text.left(open + 1);
    // The calculator is told of the change, or the other window has its prompt reset, before the
    // text goes in, so that neither step acts on the inserted text.
    if (t.Window == pwCalculator && t.Edit == pw->FunctionEdit(pwCalculator))
        pw->CalculatorExpressionChange();
    if (t.Window != pwCalculator)
        pw->ResetPrompt(t.Window);
    InsertIntoEntryEdit(t.Edit, pw->EntryLook(t.Window), text, key);
    return true;
}

void TFormListeOperateurs::TreeViewListeOperateursDropOnTree(QPoint pos)
{
    // The caller has already checked the target with TreeViewListeOperateursDragOver. What is
    // asked in addition is whether the workspace may be changed at this moment.
    if (!alive() || DraggedCategory <= 0 || !busyState().CanChangeWorkspace())
        return;
    QTreeWidgetItem *target = TreeViewListeOperateurs->itemAt(pos);
    if (!target)
        return;
    const QString dragged = OperatorListEntryName(draggedText_);
    // The store is changed first and the tree follows from it. If the move is refused the tree is
    // left as it was.
    if (!MoveStoredDefinition(dragged, OperatorListEntryName(target->text(0))))
        return;
    RefreshUserItemTexts(DraggedCategory);
    QTreeWidgetItem *root = CategoryNodes[std::size_t(DraggedCategory)];
    // The refresh may leave the moved operator under another node, so it is looked for by name and
    // selected again. Only the part before "(" is compared: "f" finds "f(x)".
    for (int k = 0; k < root->childCount(); ++k)
        if (StrBeforeChar(root->child(k)->text(0), QLatin1Char('(')) == dragged) {
            TreeViewListeOperateurs->setCurrentItem(root->child(k));
            break;
        }
}

// ---------------------------------------------------------------- Sorting

void TFormListeOperateurs::TBItemClasserPlusMoinsClick(bool ascending)
{
    if (!alive() || !busyState().CanChangeWorkspace())
        return;
    // The sort works on the selected root. A leaf or a root without a stored kind gives 0 and ends
    // the command.
    const int kind = kindOfCategory(CategoryOf(selectedNode()));
    if (!kind)
        return;
    SortStoredDefinitions(kind, ascending);
    RefreshUserItemTexts(kind);
}

// ---------------------------------------------------------------- In-place editing

void TFormListeOperateurs::startEdit(QTreeWidgetItem *node)
{
    if (!node || !TreeViewListeOperateursEditing(node))
        return;
    editingNode_ = node;
    // What an earlier edit committed is wiped before the editor opens, so a cancel this time
    // cannot be taken for a commit.
    editCommitted_ = false;
    committedText_.clear();
    // The node is editable for the length of this edit only. editItem needs the flag, and
    // editorClosed removes it again so that the tree cannot open an editor without the preparation
    // done here.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    TreeViewListeOperateurs->setCurrentItem(node);
    TreeViewListeOperateurs->editItem(node, 0);
}

bool TFormListeOperateurs::TreeViewListeOperateursEditing(QTreeWidgetItem *node)
{
    if (!node)
        return false;
    // Filled only when empty. For a constant the caller has already stored the name here and put
    // the value into the node, and taking the node's text now would lose the name.
    if (EditOriginalText.isEmpty())
        EditOriginalText = node->text(0);
    if (!node->parent() || leafClass(node) == 0) {
        EditOriginalText.clear();
        EditingConstantValue = false;
        EditedNode = nullptr;
        return false;
    }
    // Only the name is offered for editing: "f(x;y)" opens as "f". The full text stays in
    // EditOriginalText, from which the argument part is put back later.
    node->setText(0, StrBeforeChar(node->text(0), QLatin1Char('(')));
    return true;
}

void TFormListeOperateurs::editorClosed()
{
    QTreeWidgetItem *node = editingNode_;
    if (!alive() || !node)
        return;
    // Cleared before the result is handled. The rename can show messages, and a press on the tree
    // or a second closing signal during them must not find an edit still open.
    editingNode_ = nullptr;
    node->setFlags(node->flags() & ~Qt::ItemIsEditable);
    if (editCommitted_) {
        editCommitted_ = false;
        TreeViewListeOperateursEdited(node, committedText_);
        return;
    }
    // Given up (Escape): the entry shows what it showed before.
    if (!EditOriginalText.isEmpty())
        node->setText(0, EditOriginalText);
    EditOriginalText.clear();
    EditingConstantValue = false;
    EditedNode = nullptr;
    TreeViewListeOperateursChange(selectedNode());
}

// Takes the committed text in one of two ways: as a new value when EditingConstantValue is set,
// otherwise as a new name. The node still shows the text from before the edit, because the
// delegate does not write to it, and both ways end by giving it its final text.
void TFormListeOperateurs::TreeViewListeOperateursEdited(QTreeWidgetItem *node, const QString &newText)
{
    if (!alive() || !node)
        return;
    RenamedFlag = false;
    const QString typed = newText.toLower();
    if (EditingConstantValue) {
        const QString name = EditOriginalText;
        if (!node->text(0).isEmpty() && SearchOperatorIndex(name) >= 0) {
            bool ok = false;
            const TComplexData value =
                StrToNumberVariant(typed, evalState().ComplexNumberString, ok);
            // A text that is not a number changes nothing. The node gets its name back further
            // down and the constant keeps its value.
            if (ok) {
                // The cell is written and the others are notified only if the real or the
                // imaginary part differs. Committing the value that was already there does not
                // mark the document as modified.
                if (TComplexData *cell = storedConstantCell(name);
                    cell && (cell->Real != value.Real || cell->Imaginary != value.Imaginary)) {
                    *cell = value;
                    storedOperatorWindows().OperatorChanged(name);
                    storedOperatorWindows().DocumentModified();
                }
                TDefinitionStore &store = definitionStore();
                // The smallest of the three sizes bounds the loop, so k is valid in both lists:
                // with a count of 5 and only 4 texts, k stops at 3.
                const int count = std::min({store.DefinitionCount, int(store.DefinitionHeads.size()),
                                            int(store.DefinitionTexts.size())});
                for (int k = 0; k < count; ++k)
                    if (store.DefinitionHeads[k] == name) {
                        // The definition is also kept as text, which has to follow the value in
                        // the cell. Only the first entry with this name is changed.
                        store.DefinitionTexts.set(
                            k, VariantToDisplayText(value, evalState().ComplexNumberString));
                        break;
                    }
            }
        }
        if (!EditOriginalText.isEmpty())
            node->setText(0, EditOriginalText);
        TreeViewListeOperateursChange(selectedNode());
    } else {
        // The text to show if the rename does not succeed: the old one, with its arguments, in
        // lower case.
        QString result = EditOriginalText.toLower();
        if (!node->text(0).isEmpty() && busyState().CanChangeWorkspace()) {
            bool success = false, changed = false;
            RenameUserOperateur(StrBeforeChar(EditOriginalText, QLatin1Char('(')), typed, success,
                                changed, TRenameCaller::OperatorList);
            if (success) {
                RenamedFlag = true;
                const QString name = bracketsRemoved(typed);
                // Both names are compared without brackets and in lower case, so committing the
                // same name again does not mark the document as modified.
                if (bracketsRemoved(OperatorListEntryName(EditOriginalText)).toLower() != name)
                    storedOperatorWindows().DocumentModified();
                // The entry as the tree shows it from the store: a function keeps its
                // argument template.
                const int kind = leafClass(node);
                result = name;
                // The argument part is taken over from the old text: "f(x;y)" renamed to "g" gives
                // "g" and then "g(x;y)". Constants and tables show the bare name.
                if (kind == 7) {
                    const qsizetype open = EditOriginalText.indexOf(QLatin1Char('('));
                    if (open >= 0)
                        result += EditOriginalText.mid(open);
                }
                RenameItem(EditOriginalText, result);
            }
        }
        node->setText(0, result);
        TreeViewListeOperateursChange(selectedNode());
        TreeViewListeOperateurs->viewport()->update();
    }
    // The flag was reset at the start, so it stands for this edit alone. The rename window lists
    // the same operators and is refreshed if it is open.
    if (RenamedFlag)
        if (TFRenommerOp *w = FRenommerOp(); w && w->isVisible())
            w->UpdateItemsCaptions();
    // Must be left empty, because TreeViewListeOperateursEditing keeps any text it finds here as
    // the original of the next edit.
    EditOriginalText.clear();
    EditingConstantValue = false;
    EditedNode = nullptr;
}

// Puts the name back on a constant whose node was showing its value for editing. Outside such an
// edit it changes no text and only resets the two fields. It is used when the tree loses the focus
// and at a mouse press with no editor open.
void TFormListeOperateurs::RestoreEditedNodeText()
{
    if (!alive())
        return;
    if (EditingConstantValue && EditedNode && !EditOriginalText.isEmpty()) {
        EditedNode->setText(0, EditOriginalText);
        TreeViewListeOperateurs->viewport()->update();
    }
    EditingConstantValue = false;
    EditedNode = nullptr;
}

void TFormListeOperateurs::TBItemRenommerClick()
{
    if (!prepareSelected(TBItemRenommer) || !busyState().CanChangeWorkspace())
        return;
    QTreeWidgetItem *node = selectedNode();
    // Set here directly, over anything an earlier edit may have left, so that the argument part of
    // this entry is the one put back after the rename.
    EditOriginalText = node->text(0);
    RefreshUserItemTexts(kindOfCategory(CategoryOf(node->parent())));
    startEdit(node);
}

void TFormListeOperateurs::TBItemModifyClick()
{
    if (!alive())
        return;
    QTreeWidgetItem *node = selectedNode();
    if (!node || !node->parent())
        return;
    const QString name = node->text(0);
    switch (leafClass(node)) {
    case 9:
        // The table viewer is a callback that may not be set, in which case the command does
        // nothing.
        if (operatorListHosts().ViewTable)
            operatorListHosts().ViewTable(name);
        break;
    case 8: {
        const TComplexData *cell = storedConstantCell(name);
        if (!cell)
            return;
        // These three fields must be set before the node shows the value and before startEdit.
        // Otherwise the value would be taken for the original text, and the commit would be
        // handled as a rename.
        EditingConstantValue = true;
        EditOriginalText = name;
        EditedNode = node;
        node->setText(0, VariantToDisplayText(*cell, evalState().ComplexNumberString));
        startEdit(node);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- The other commands

void TFormListeOperateurs::TBItemCopyClick()
{
    if (!prepareSelected(TBItemCopy))
        return;
    // The whole text is copied, arguments included. The selection needs no test here, since
    // prepareSelected has made sure of it.
    if (QClipboard *c = QGuiApplication::clipboard())
        c->setText(selectedNode()->text(0));
}

void TFormListeOperateurs::TBItemDecrireClick()
{
    if (!prepareSelected(TBItemDecrire))
        return;
    DescribeStoredOperator(TBToolWindowListeOperateurs,
                           StrBeforeChar(selectedNode()->text(0), QLatin1Char('(')));
}

void TFormListeOperateurs::TBItemDescriptionClick()
{
    if (!alive())
        return;
    QTreeWidgetItem *node = selectedNode();
    if (!node)
        return;
    const QString text = node->text(0);
    // A lone "(" is an operator itself, and cutting at the parenthesis would leave an empty key.
    // Other texts lose their arguments, so "polyval(;)" is looked up as "polyval".
    const QString key = text == QLatin1String("(") ? text : StrBeforeChar(text, QLatin1Char('('));
    ShowOperatorDescription(key.toLower());
}

void TFormListeOperateurs::TBItemExempleClick(bool graphic)
{
    if (!alive())
        return;
    QTreeWidgetItem *node = selectedNode();
    IPadWindows *pw = padWindows();
    if (!node || !node->parent() || !pw)
        return;
    const QString op = exampleOperatorText(node->text(0));
    // The second argument picks the kind of example, 1 for a drawing and 0 for numbers. When there
    // is none, the command ends before any window is opened or moved.
    const TOperatorExample e = FindOperatorExample(op, graphic ? 1 : 0);
    if (!e.Found)
        return;
    const QString name = StrBeforeChar(op, QLatin1Char('('));
    if (!graphic) {
        TForm1Exemples *window = Form1Exemples();
        if (!window)
            return;
        // A window already in view is only raised and stays where the user put it. Otherwise it
        // takes the calculator's width and a place worked out from the calculator's frame, with
        // 1024 by 768 assumed if there is no screen to ask.
        if (window->isVisible() && !window->isMinimized()) {
            window->raise();
        } else {
            if (QWidget *calculator = pw->Window(pwCalculator)) {
                const QScreen *screen = QGuiApplication::primaryScreen();
                const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
                const QRect place = ExamplesWindowPlace(calculator->frameGeometry(),
                                                        window->frameGeometry().height(), size, false);
                window->resize(calculator->width(), window->height());
                window->move(place.topLeft());
            }
            if (window->isMinimized())
                window->showNormal();
            window->show();
        }
        window->ShowExample(QStringLiteral("illustration numérique des opérateurs..."),
                            ExampleLabelLine(e.Index, e.Count, name), e.Text, e.Count > 1);
        return;
    }
    // The window that draws it: the one holding the list, a 3D window for a 3D drawing, else
    // the 2D window.
    const auto bring = [pw](int window) {
        // A window in view is only raised. One that is missing, hidden or minimised goes through
        // OpenGraphWindow.
        if (pw->Exists(window) && pw->Visible(window) && !pw->Minimised(window)) {
            if (QWidget *w = pw->Window(window))
                w->raise();
        } else {
            pw->OpenGraphWindow(window);
        }
    };
    const QString lower = name.toLower();
    const bool threeD = lower == QLatin1String("param3d") || lower == QLatin1String("point_hist3d");
    const int host = CurrentHost();
    int window = pwGraph2D;
    // The order of the tests matters. The 2D clone holding the list comes first, even for a 3D
    // drawing. Next is the 3D window, if it holds the list, is visible or the drawing needs it:
    // "param3d" asked for from the calculator goes there. The clones are not brought to the front,
    // since the list is already in them.
    if (host == pwClone2D) {
        window = pwClone2D;
    } else if ((pw->Exists(pwGraph3D) && (host == pwGraph3D || pw->Visible(pwGraph3D))) || threeD) {
        window = pwGraph3D;
        bring(window);
    } else if (host == pwClone3D) {
        window = pwClone3D;
    } else {
        bring(window);
    }
    pw->ShowGraphExample(window, e, name, QStringLiteral("illustration des opérateurs..."));
}

void TFormListeOperateurs::EffacerFonctionsClick(QAction *)
{
    // Reached from the menu and from the Delete key. prepareSelected applies the menu's rules to
    // both, which is why the action passed in is not needed.
    if (!prepareSelected(TBItemEffacer) || !busyState().CanChangeWorkspace())
        return;
    QTreeWidgetItem *node = selectedNode();
    const int kind = leafClass(node);
    if (kind < 7)
        return;
    const QString text = node->text(0);
    const QString name = kind == 7 ? StrBeforeChar(text, QLatin1Char('(')) : text;
    const QString word = kind == 7   ? QStringLiteral("la fonction")
                         : kind == 8 ? QStringLiteral("la constante")
                                     : QStringLiteral("le tableau");
    const QString question = QStringLiteral("Etes-vous sûr de vouloir effacer ") + word
                             + QLatin1Char(' ') + name + QStringLiteral(" de la mémoire ?");
    // A silenced question answers what was answered when it was silenced: a No never erases.
    const int answer = operatorMemoryHost().AskEraseQuestion(
        question, QStringLiteral("Effacement d'un opérateur mémorisé..."), kind == 7);
    // Any answer but a plain yes, including a closed question, leaves the store alone.
    if (answer != mrYes)
        return;
    // The position is looked up by name only after the question is answered, so it fits the store
    // as it is when the entry is erased.
    const int i = StoredDefinitionNamed(OperatorListEntryName(name));
    if (i < 0)
        return;
    ShowEraseMessages(EraseStoredDefinitions({i}), QStringLiteral("erreur interne "));
}

// ---------------------------------------------------------------- Mouse and keys

void TFormListeOperateurs::TreeView1MouseDown(Qt::MouseButton button, QPoint pos)
{
    if (!alive())
        return;
    QTreeWidget *tree = TreeViewListeOperateurs;
    // An edit still open ends by its own commit.
    if (!editingNode_)
        RestoreEditedNodeText();
    // While a press is waiting to become a drag, a press of the other button neither changes the
    // selection nor opens the menu.
    if (!DragPending) {
        QTreeWidgetItem *hit = tree->itemAt(pos);
        QTreeWidgetItem *node = nullptr;
        if (hit && tree->visualItemRect(hit).contains(pos)
            && (button == Qt::LeftButton || button == Qt::RightButton)) {
            // The entry is selected here, before the menu opens, because the commands act on the
            // selected node and not on the one under the mouse.
            tree->setCurrentItem(hit);
            node = hit;
        }
        if (button == Qt::RightButton && node) {
            UpdatePopupMenu(node);
            const int c = CategoryOf(node);
            // The menu opens for leaves, whose category is negative, and for the roots that can be
            // sorted. A right click on any other root only selects it.
            if (c < 0 || kindOfCategory(c))
                TBSubmenuItem1->popup(tree->viewport()->mapToGlobal(pos));
        } else if (button == Qt::LeftButton && node && node->parent()) {
            // A left press on a leaf only arms the drag and notes where it was. The first move
            // away from that point starts it, and a release before that makes it a plain click.
            DragPending = true;
            PressX = pos.x();
            PressY = pos.y();
        }
    }
    TreeViewListeOperateursChange(selectedNode());
}

void TFormListeOperateurs::TreeViewListeOperateursMouseMove(Qt::MouseButtons buttons,
                                                             Qt::KeyboardModifiers modifiers, QPoint pos)
{
    if (!alive())
        return;
    if (DragPending) {
        // There is no minimum distance: a single pixel in either direction starts the drag. While
        // the button is held no hover window is opened.
        if (pos.x() != PressX || pos.y() != PressY)
            TreeViewListeOperateursStartDrag();
        return;
    }
    // A hover window is for a resting hand only: a held button or modifier key means the user is
    // doing something else.
    if (buttons != Qt::NoButton || modifiers != Qt::NoModifier)
        return;
    QTreeWidgetItem *hit = TreeViewListeOperateurs->itemAt(pos);
    if (hit && hit->parent() && TreeViewListeOperateurs->visualItemRect(hit).contains(pos))
        ShowTreeViewInfoWindow(hit, pos);
}

void TFormListeOperateurs::TreeViewListeOperateursMouseUp() { DragPending = false; }

void TFormListeOperateurs::TreeViewListeOperateursKeyDown(int key)
{
    // Classes from 7 on are the stored operators, so Delete has no effect on a built-in one, on a
    // root or without a selection.
    if (key == Qt::Key_Delete && leafClass(selectedNode()) >= 7)
        EffacerFonctionsClick(nullptr);
}

void TFormListeOperateurs::TreeViewListeOperateursExit() { RestoreEditedNodeText(); }

// ---------------------------------------------------------------- Hover windows

void TFormListeOperateurs::ShowTreeViewInfoWindow(QTreeWidgetItem *node, QPoint pos)
{
    // infoShown_ keeps out the mouse moves that arrive while a hover window is already running,
    // which would otherwise open a second one inside the first.
    if (!alive() || !node || !hintOptions().BOPHINT || infoShown_ || !InfoWindowRunner)
        return;
    QTreeWidget *tree = TreeViewListeOperateurs;
    const QPoint cursor = tree->viewport()->mapToGlobal(pos);
    // Keeps the window from opening again at once where the last one closed. The place compared
    // with is the one runInfoWindow noted.
    if (!FarFromLastOperatorInfo(cursor))
        return;
    int offset = 0;
    const int h = SearchOperatorName(OperatorListEntryName(node->text(0)), 0, offset);
    const QStringList &help = helpLists().ShortHelpList;
    // The row found is used as an index into the help list, so a failed search and a row without a
    // help entry both end here.
    if (h < 0 || h >= help.size())
        return;
    const QRect r = tree->visualItemRect(node);
    // The text starts after the entry's picture.
    runInfoWindow(help.at(h), QFontMetrics(tree->font()).height() + 2,
                  tree->viewport()->mapToGlobal(
                      QPoint(r.left() + tree->iconSize().width() + 4, r.top() - 2)),
                  cursor);
}

void TFormListeOperateurs::runInfoWindow(const QString &helpEntry, int lineHeight, QPoint at,
                                         QPoint cursor)
{
    TOperatorInfoRequest request;
    request.Owner = TBToolWindowListeOperateurs;
    request.AlphaBlend = hintOptions().OPHINT_BLENDING;
    // A help entry holds title and text in one string, parted by a bar: what stands before it
    // becomes the title and the rest the text.
    request.Title = StrBeforeBar(helpEntry);
    request.Text = StrAfterBar(helpEntry);
    request.LineHeight = lineHeight;
    request.At = at;
    request.Cursor = cursor;
    // The runner blocks while the window is shown, and the form may be destroyed in that time. Its
    // fields are written afterwards only if it still exists.
    QPointer<TFormListeOperateurs> self(this);
    infoShown_ = true;
    const QPoint last = InfoWindowRunner(request);
    if (!self)
        return;
    infoShown_ = false;
    InfoWindow = nullptr;
    // Noted once the window has closed, so that the next hover is measured from where the mouse
    // was at that point.
    LastOperatorInfoPosition() = last;
}

void TFormListeOperateurs::Edit1MouseMove(QPoint pos)
{
    if (!alive() || !hintOptions().BOPHINT || infoShown_ || !InfoWindowRunner)
        return;
    const QPoint cursor = Edit1->viewport()->mapToGlobal(pos);
    if (!FarFromLastOperatorInfo(cursor))
        return;
    // The character under the mouse: the caret position nearest, or the one before it when
    // the mouse is on that character's right half.
    QTextCursor c = Edit1->cursorForPosition(pos);
    // For a character from x = 20 to 30 and the mouse at 27, the nearest caret position is at 30.
    // That is right of the mouse, so the cursor steps back to 20, the start of the character.
    if (c.positionInBlock() > 0 && Edit1->cursorRect(c).left() > pos.x())
        c.setPosition(c.position() - 1);
    const QRect at = Edit1->cursorRect(c);
    const QFontMetrics m(Edit1->font());
    const int height = m.height(), width = m.horizontalAdvance(QLatin1Char('Z'));
    // cursorForPosition finds a character even for a point far from the text, so the mouse must be
    // close to it. With a height of 16 and a top of 100, y may run from 92 to 124, and the width
    // of "Z" sets the sideways limits in the same way.
    if (pos.y() < at.top() - height / 2 || pos.y() > at.top() + height * 3 / 2
        || pos.x() < at.left() - width / 2 || pos.x() > at.left() + width * 3 / 2)
        return;
    const QString line = c.block().text();
    int offset = 0;
    const int h = SearchOperatorName(line, c.positionInBlock(), offset);
    const QStringList &help = helpLists().ShortHelpList;
    if (h < 0 || h >= help.size())
        return;
    QTextCursor first(c);
    // The search returns how far the operator's start lies from the character under the mouse. The
    // window is placed at that start, so it appears in the same spot whichever character of the
    // name is pointed at.
    first.setPosition(c.position() + offset);
    const QRect keyAt = Edit1->cursorRect(first);
    runInfoWindow(help.at(h), height + 2,
                  Edit1->viewport()->mapToGlobal(QPoint(keyAt.left(), keyAt.top() - 1)), cursor);
}

// ---------------------------------------------------------------- Events

bool TFormListeOperateurs::commandsEventFilter(QObject *watched, QEvent *event)
{
    if (!alive())
        return false;
    QTreeWidget *tree = TreeViewListeOperateurs;
    if (watched == tree->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            TreeView1MouseDown(e->button(), e->position().toPoint());
            // The menu is up: the press is the menu's.
            return e->button() == Qt::RightButton && TBSubmenuItem1->isVisible();
        }
        case QEvent::MouseMove: {
            auto *e = static_cast<QMouseEvent *>(event);
            // Read before the call, because starting a drag clears DragPending and the result
            // below would then be wrong.
            const bool dragMove = DragPending;
            TreeViewListeOperateursMouseMove(e->buttons(), e->modifiers(), e->position().toPoint());
            // The move that started a drag is the drag's: the tree does not select under it.
            return dragMove;
        }
        case QEvent::MouseButtonRelease:
            TreeViewListeOperateursMouseUp();
            // The release is passed on, so the tree can finish its own handling of the click.
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // In Qt the enter and move events derive from QDropEvent, so one cast serves both.
            // Returning true keeps the tree's own drag handling from answering a second time.
            auto *e = static_cast<QDropEvent *>(event);
            if (TreeViewListeOperateursDragOver(e, e->position().toPoint()))
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            // The drop is checked afresh at its own position, which need not be that of the last
            // move.
            if (TreeViewListeOperateursDragOver(e, e->position().toPoint())) {
                e->acceptProposedAction();
                TreeViewListeOperateursDropOnTree(e->position().toPoint());
            } else {
                e->ignore();
            }
            return true;
        }
        default:
            return false;
        }
    }
    if (watched == tree) {
        if (event->type() == QEvent::KeyPress) {
            auto *e = static_cast<QKeyEvent *>(event);
            // With an editor open, Delete belongs to the text being typed and must not erase the
            // operator.
            if (e->key() == Qt::Key_Delete && !editingNode_) {
                TreeViewListeOperateursKeyDown(e->key());
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The in-place editor and the menu take the focus from inside: the tree is not left.
            auto *e = static_cast<QFocusEvent *>(event);
            const QWidget *now = QApplication::focusWidget();
            // The name is put back on an edited constant only when the focus really goes
            // elsewhere. Doing it as the editor opens would wipe the value the user is about to
            // change.
            if (e->reason() != Qt::PopupFocusReason && !(now && tree->isAncestorOf(now)))
                TreeViewListeOperateursExit();
        }
        return false;
    }
    if (watched == Edit1->viewport() && event->type() == QEvent::MouseMove) {
        auto *e = static_cast<QMouseEvent *>(event);
        // The same condition as in the tree, so selecting text in Edit1 with the mouse opens no
        // hover window.
        if (e->buttons() == Qt::NoButton && e->modifiers() == Qt::NoModifier)
            Edit1MouseMove(e->position().toPoint());
    }
    return false;
}

} // namespace jorvane
