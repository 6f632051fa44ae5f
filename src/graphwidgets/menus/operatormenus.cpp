/*
 * Creates the operator submenus of a window and fills them from the operator table and the store
 * of definitions. BuildOperatorMenuSet makes the submenus and save commands, leaving the submenus
 * empty; the two Fill functions clear and refill them, so they can be called again whenever the
 * table or the store changes. Most items carry a number counted from 1 and hand their action to
 * onItem. What that number counts depends on the menu: a formal variable, a table row or a stored
 * definition. OperatorItemTemplate goes the other way, from an item's caption to the text it
 * stands for.
 */
#include "graphwidgets/menus/operatormenus.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>

#include <algorithm>
#include <numeric>

#include "controls/popups/toolbaritem.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"
#include "platform/shareditems.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// Stored-operator captions are cut to this width.
constexpr int OpMenuStoredCaptionWidth = 500;

// The callers pass an index plus one, so 0, which toInt() also gives for an action without data,
// stands for no item.
QAction *opMenuAddItem(QMenu *menu, const QString &caption, int tag)
{
    QAction *a = menu->addAction(caption);
    a->setData(tag);
    return a;
}

// The parent menu owns the submenu; the object name lets it be found and told apart later.
QMenu *opMenuSubMenu(QMenu *parent, const char *name, const QString &caption)
{
    QMenu *m = parent->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

} // namespace

// Appends to what m already holds, so a second call on the same menu would add a second set.
TOperatorMenuSet BuildOperatorMenuSet(QMenu *m)
{
    TOperatorMenuSet s;
    m->addSeparator();
    s.UserOperators = opMenuSubMenu(m, "TBSubMenuItemUserOperators", QStringLiteral("&Opérateurs mémorisés"));
    s.StandOperators = opMenuSubMenu(m, "TBSubMenuItemStandOperators", QStringLiteral("&Variables et opérateurs"));
    m->addSeparator();
    s.ModifyCons = opMenuSubMenu(m, "TBSubmenuItemModifyCons", QStringLiteral("Modifier la v&aleur d'une constante"));
    s.TabSave = opMenuSubMenu(m, "TBSubmenuItemTabSave", QStringLiteral("Enregistrer un tableau dans un &fichier"));
    s.VisuTable = opMenuSubMenu(m, "TBSubmenuItemVisuTable",
                                QStringLiteral("&Visualiser/modifier les éléments d'un tableau..."));
    m->addSeparator();
    s.SaveAs = m->addAction(QStringLiteral("Enregistrer les fonctions/constantes mémorisées &sous..."));
    s.SaveAs->setObjectName(QStringLiteral("ActionEnregistrerLesFonctionsSous"));
    s.SaveDirect = m->addAction(QStringLiteral("&Enregistrer les fonctions/constantes mémorisées"));
    s.SaveDirect->setObjectName(QStringLiteral("ActionEnregistrerLesFonctionsDirect"));
    // A submenu has no action of its own type to hand over, so its menuAction, which stands for it
    // in the parent menu, is used.
    for (QAction *a : {s.UserOperators->menuAction(), s.SaveAs, s.SaveDirect})
        StoredOperatorCommandFollows(a);
    return s;
}

std::vector<int> DefinitionsInListOrder()
{
    const TDefinitionStore &s = definitionStore();
    // The smaller of the two counts keeps every index within DefinitionHeads.
    const int n = std::min(s.DefinitionCount, int(s.DefinitionHeads.size()));
    // A negative count must become 0 before the cast, or it would turn into a huge size.
    std::vector<int> order(std::size_t(std::max(n, 0)));
    std::iota(order.begin(), order.end(), 0);
    const auto listOrder = [&](int i) {
        // A definition without a stored rank takes its own index as rank.
        return std::size_t(i) < s.DefinitionListOrder.size() ? s.DefinitionListOrder[std::size_t(i)] : i;
    };
    // DefinitionListOrder holds ranks, not indices: ranks 2, 0, 1 give the order 1, 2, 0. The
    // stable sort leaves equal ranks in stored order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return listOrder(a) < listOrder(b); });
    return order;
}

void FillStoredOperatorMenu(QMenu *menu, const QFont &font, const std::function<void(QAction *)> &onItem)
{
    // Deletes the items of the last filling, and their connections with them.
    menu->clear();
    const TDefinitionStore &s = definitionStore();
    const TOperatorTable &t = operatorTable();
    // Captions are measured with the caller's font, which has to be the one the menu is drawn in
    // for the cut to fit.
    const QFontMetrics metrics(font);
    const TTextWidthFunction measure = [&metrics](const QString &text) { return metrics.horizontalAdvance(text); };
    // Functions, constants, then the others (tables), each in list order.
    std::vector<int> groups[3];
    for (int i : DefinitionsInListOrder()) {
        const QString &head = s.DefinitionHeads[i];
        int group = 2;
        // A bracket in the head marks a function, as in "f(x)". Without one, the operator table
        // tells a constant from the rest; a head with no row there stays in the last group.
        if (head.contains(QLatin1Char('('))) {
            group = 0;
        } else {
            const int row = FirstUserRow(head);
            if (row >= 0 && std::size_t(row) < t.OpResult.size() && t.OpResult[std::size_t(row)] == or_Cons)
                group = 1;
        }
        groups[group].push_back(i);
    }
    for (int g = 0; g < 3; ++g) {
        for (int i : groups[g]) {
            // A definition without a stored text is still listed, as its head followed by " = ".
            const QString text = i < s.DefinitionTexts.size() ? s.DefinitionTexts[i] : QString();
            QString caption;
            int width = 0;
            FitTextToWidth(s.DefinitionHeads[i] + QStringLiteral(" = ") + text, QString(), QStringLiteral("..."),
                           OpMenuStoredCaptionWidth, measure, caption, width);
            // The number here is the definition's index plus one, not a table row as in
            // FillOperatorMenus, so a handler must not mix the two.
            QAction *a = opMenuAddItem(menu, MenuText(caption), i + 1);
            QObject::connect(a, &QAction::triggered, menu, [onItem, a] { onItem(a); });
        }
        // Added even after an empty group; QMenu by default folds neighbouring separators and
        // hides those at the ends.
        if (g < 2)
            menu->addSeparator();
    }
}

void FillOperatorMenus(const TOperatorMenuSet &set, const QString &commandsName, bool viewerAvailable,
                       const std::function<void(QAction *)> &onItem)
{
    struct Category {
        const char *name, *caption;
    };
    // The position is what links a category to its items: 0 for the formal variables, 1 to 6 for
    // the code ranges below in the same order, 7 for the stored tables. Reordering one side means
    // reordering the other.
    static const Category categories[8] = {
        {"variablesformelles", "variables f&ormelles"},
        {"operateursstandards", "opérateurs &standard"},
        {"operateursetendus", "opérateurs éte&ndus"},
        {"integraleselliptiques", "&intégrales elliptiques, ..."},
        {"operateursdetableaux", "opérateurs de &tableaux"},
        {"operateurscommandes", "commandes"},
        {"constantes", "&constantes"},
        {"tableaux", "tableau&x"},
    };
    QMenu *stand = set.StandOperators;
    // The submenus of the last rebuild go with their items.
    qDeleteAll(stand->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly));
    stand->clear();
    QMenu *menus[8];
    for (int c = 0; c < 8; ++c) {
        menus[c] = stand->addMenu(QString::fromUtf8(categories[c].caption));
        menus[c]->setObjectName(c == 5 ? commandsName : QString::fromLatin1(categories[c].name));
    }
    for (QMenu *m : {set.ModifyCons, set.TabSave, set.VisuTable})
        m->clear();
    const auto operatorItem = [&onItem, stand](QMenu *menu, const QString &caption, int tag) {
        QAction *a = opMenuAddItem(menu, MenuText(caption), tag);
        // The lambda holds its own copy of onItem, because the items outlive this call.
        QObject::connect(a, &QAction::triggered, stand, [onItem, a] { onItem(a); });
    };

    const TOperatorTable &t = operatorTable();
    // 0. The formal variables.
    for (int v = 0; v < t.FormalVariableNames.size(); ++v)
        operatorItem(menus[0], t.FormalVariableNames[v], v + 1);

    // 1 .. 6. The built-in rows by category, by code (equal codes in table order).
    const int builtIn = std::min(t.BuiltInRowCount, int(t.OpPos.size()));
    std::vector<int> rows(std::size_t(std::max(builtIn, 0)));
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(),
                     [&t](int a, int b) { return t.OpPos[std::size_t(a)] < t.OpPos[std::size_t(b)]; });
    // Both ends are included, and range c fills menus[c + 1]: code 2500, if above LastBasicCode,
    // falls in the third range and goes to menus[3]. With no constants the last range is 5001 to
    // 5000 and matches nothing.
    const std::pair<int, int> ranges[6] = {{1, t.LastBasicCode}, {1001, 2000}, {2001, 3000},
                                           {3001, 4000},         {4001, 5000}, {5001, 5000 + t.ConstantCount}};
    for (int row : rows) {
        const int code = t.OpPos[std::size_t(row)];
        // The first range that holds the code wins; a row whose code is in none gets no item.
        for (int c = 0; c < 6; ++c) {
            if (code < ranges[c].first || code > ranges[c].second)
                continue;
            const QString &name = t.OpStringNames[std::size_t(row)];
            operatorItem(menus[c + 1], name == QLatin1String("-") ? QStringLiteral("- ") : name, row + 1);
            break;
        }
    }

    // The stored functions after the standard operators, the stored constants after the
    // constants, the stored tables on their own.
    menus[1]->addSeparator();
    menus[6]->addSeparator();
    const TDefinitionStore &s = definitionStore();
    bool anyTable = false;
    for (int i : DefinitionsInListOrder()) {
        // Cuts the arguments off, "f(x)" becoming "f"; a head without a bracket stays whole.
        const QString name = s.DefinitionHeads[i].section(QLatin1Char('('), 0, 0);
        const int row = FirstUserRow(name);
        // A definition of any other class is left out of these menus.
        switch (OperatorClassOfRow(row)) {
        case 7:
            // Functions show their head with its arguments, while constants and tables show the
            // name alone.
            operatorItem(menus[1], s.DefinitionHeads[i], row + 1);
            break;
        case 8:
            operatorItem(menus[6], name, row + 1);
            // Unlike the items made by operatorItem, this one carries no number and is not
            // connected to onItem; the same holds for the two table menus below.
            set.ModifyCons->addAction(MenuText(name));
            break;
        case 9:
            operatorItem(menus[7], name, row + 1);
            set.TabSave->addAction(MenuText(name));
            // Offered when the table viewer is installed (the program's start-up installs it).
            set.VisuTable->addAction(MenuText(name))->setEnabled(viewerAvailable);
            anyTable = true;
            break;
        default:
            break;
        }
    }
    // With no stored table the submenu stays visible but greyed.
    menus[7]->menuAction()->setEnabled(anyTable);
}

QString OperatorItemTemplate(const QAction *item, bool storedOperator)
{
    // For an item that is not a stored definition the whole caption is the result, arguments
    // included.
    QString text = PlainMenuCaption(item->text());
    if (!storedOperator)
        return text;
    // "head = definition": the name alone.
    text = text.section(QLatin1Char('='), 0, 0);
    // The cuts go from the outside in: "f(x; y) = x+y" becomes "f(x; y) ", then "f(x;", then "f".
    // The name stands first, so a caption shortened at its end still gives it.
    text = text.section(QLatin1Char(' '), 0, 0);
    return text.section(QLatin1Char('('), 0, 0);
}

} // namespace jorvane
