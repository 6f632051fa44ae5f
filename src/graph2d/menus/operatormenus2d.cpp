// The operator menus of the 2D windows: the stored operators, and the formal variables and
// built-in operators by category; choosing an item inserts its template into the entry.
#include "graph2d/window/tfgraphiques.h"

#include "controls/toolbaritem.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <numeric>

#include "controls/entryrichedit.h"
#include "graph2d/tables/tabledialogs2d.h"
#include "language/hosts/analysishost.h"
#include "language/entry/opnametext.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// Stored-operator captions are cut to this width in the menu bar's font.
constexpr int StoredCaptionWidth = 500;

QString nameOf(const QString &head)
{
    return head.section(QLatin1Char('('), 0, 0);
}

// The stored definitions in list order (equal orders in store order).
std::vector<int> definitionsInListOrder()
{
    const TDefinitionStore &s = definitionStore();
    const int n = std::min(s.DefinitionCount, int(s.DefinitionHeads.size()));
    std::vector<int> order(std::size_t(std::max(n, 0)));
    std::iota(order.begin(), order.end(), 0);
    const auto listOrder = [&](int i) {
        return std::size_t(i) < s.DefinitionListOrder.size() ? s.DefinitionListOrder[std::size_t(i)] : i;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return listOrder(a) < listOrder(b); });
    return order;
}

QAction *addItem(QMenu *menu, const QString &caption, int tag)
{
    QAction *a = menu->addAction(caption);
    a->setData(tag);
    return a;
}

// The window whose menu bar holds the menu (directly or through its parent menus).
TFGraphiques *ownerOf(QAction *item)
{
    QObject *o = item ? item->parent() : nullptr;
    while (o && !qobject_cast<TFGraphiques *>(o))
        o = o->parent();
    return qobject_cast<TFGraphiques *>(o);
}

} // namespace

void TFGraphiques::buildOperatorMenus()
{
    QMenu *m = OperatorsMenu;
    m->addSeparator();
    TBSubMenuItemUserOperators = m->addMenu(QStringLiteral("&Opérateurs mémorisés"));
    TBSubMenuItemUserOperators->setObjectName(QStringLiteral("TBSubMenuItemUserOperators"));
    TBSubMenuItemStandOperators = m->addMenu(QStringLiteral("&Variables et opérateurs"));
    TBSubMenuItemStandOperators->setObjectName(QStringLiteral("TBSubMenuItemStandOperators"));
    m->addSeparator();
    TBSubmenuItemModifyCons = m->addMenu(QStringLiteral("Modifier la v&aleur d'une constante"));
    TBSubmenuItemModifyCons->setObjectName(QStringLiteral("TBSubmenuItemModifyCons"));
    connect(TBSubmenuItemModifyCons, &QMenu::triggered, this, &TFGraphiques::SubItemModifyConsClick);
    // The items of the stored tables call the table handlers (tables2d.cpp).
    TBSubmenuItemTabSave = m->addMenu(QStringLiteral("Enregistrer un tableau dans un &fichier"));
    TBSubmenuItemTabSave->setObjectName(QStringLiteral("TBSubmenuItemTabSave"));
    TBSubmenuItemVisuTable = m->addMenu(QStringLiteral("&Visualiser/modifier les éléments d'un tableau..."));
    TBSubmenuItemVisuTable->setObjectName(QStringLiteral("TBSubmenuItemVisuTable"));
    m->addSeparator();
    ActionEnregistrerLesFonctionsSous =
        m->addAction(QStringLiteral("Enregistrer les fonctions/constantes mémorisées &sous..."));
    ActionEnregistrerLesFonctionsSous->setObjectName(QStringLiteral("ActionEnregistrerLesFonctionsSous"));
    ActionEnregistrerLesFonctionsDirect =
        m->addAction(QStringLiteral("&Enregistrer les fonctions/constantes mémorisées"));
    ActionEnregistrerLesFonctionsDirect->setObjectName(QStringLiteral("ActionEnregistrerLesFonctionsDirect"));
    // The menus follow the store each time they open.
    connect(m, &QMenu::aboutToShow, this, [this] { PListeDesFonctions(); });
}

void TFGraphiques::EnableStoredOperatorCommands(bool enabled)
{
    TBSubMenuItemUserOperators->menuAction()->setEnabled(enabled);
    ActionEnregistrerLesFonctionsSous->setEnabled(enabled);
    ActionEnregistrerLesFonctionsDirect->setEnabled(enabled);
}

void TFGraphiques::ResetMemoriseCommand()
{
    TBItemMemoriser->setText(QStringLiteral("Mémoriser un opérateur"));
    TBItemMemoriser->setEnabled(false);
}

void TFGraphiques::PListeDesFonctions()
{
    const bool any = AnyStoredOperator();
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()}) {
        if (!w)
            continue;
        w->EnableStoredOperatorCommands(any);
        w->fillUserOperators();
    }
    if (any)
        AuMoinsUneFonctionMemorisee();
    PListeDesOperateurs();
}

void TFGraphiques::fillUserOperators()
{
    QMenu *menu = TBSubMenuItemUserOperators;
    menu->clear();
    const TDefinitionStore &s = definitionStore();
    const TOperatorTable &t = operatorTable();
    const QFontMetrics metrics(menuBar()->font());
    const TTextWidthFunction measure = [&metrics](const QString &text) {
        return metrics.horizontalAdvance(text);
    };
    // Functions, constants, then the others (tables), each in list order.
    std::vector<int> groups[3];
    for (int i : definitionsInListOrder()) {
        const QString &head = s.DefinitionHeads[i];
        int group = 2;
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
            const QString text = i < s.DefinitionTexts.size() ? s.DefinitionTexts[i] : QString();
            QString caption;
            int width = 0;
            FitTextToWidth(s.DefinitionHeads[i] + QStringLiteral(" = ") + text, QString(),
                           QStringLiteral("..."), StoredCaptionWidth, measure, caption, width);
            QAction *a = addItem(menu, MenuText(caption), i + 1);
            connect(a, &QAction::triggered, this, [this, a] { FonctionsItems_Click(a); });
        }
        if (g < 2)
            menu->addSeparator();
    }
}

void TFGraphiques::PListeDesOperateurs()
{
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            w->fillOperators();
}

void TFGraphiques::fillOperators()
{
    struct Category {
        const char *name, *caption;
    };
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
    QMenu *stand = TBSubMenuItemStandOperators;
    // The submenus of the last rebuild go with their items.
    qDeleteAll(stand->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly));
    stand->clear();
    QMenu *menus[8];
    for (int c = 0; c < 8; ++c) {
        menus[c] = stand->addMenu(QString::fromUtf8(categories[c].caption));
        menus[c]->setObjectName(QString::fromLatin1(categories[c].name));
    }
    for (QMenu *m : {TBSubmenuItemModifyCons, TBSubmenuItemTabSave, TBSubmenuItemVisuTable})
        m->clear();
    const auto operatorItem = [this](QMenu *menu, const QString &caption, int tag) {
        QAction *a = addItem(menu, MenuText(caption), tag);
        connect(a, &QAction::triggered, this, [this, a] { OperateursItems_Click(a); });
    };

    const TOperatorTable &t = operatorTable();
    // 0. The formal variables.
    for (int v = 0; v < t.FormalVariableNames.size(); ++v)
        operatorItem(menus[0], t.FormalVariableNames[v], v + 1);

    // 1 .. 6. The built-in rows by category, by code (equal codes in table order).
    const int builtIn = std::min(t.BuiltInRowCount, int(t.OpPos.size()));
    std::vector<int> rows(std::size_t(std::max(builtIn, 0)));
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [&t](int a, int b) {
        return t.OpPos[std::size_t(a)] < t.OpPos[std::size_t(b)];
    });
    const std::pair<int, int> ranges[6] = {{1, t.LastBasicCode}, {1001, 2000}, {2001, 3000},
                                           {3001, 4000},         {4001, 5000}, {5001, 5000 + t.ConstantCount}};
    for (int row : rows) {
        const int code = t.OpPos[std::size_t(row)];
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
    for (int i : definitionsInListOrder()) {
        const QString name = nameOf(s.DefinitionHeads[i]);
        const int row = FirstUserRow(name);
        switch (OperatorClassOfRow(row)) {
        case 7:
            operatorItem(menus[1], s.DefinitionHeads[i], row + 1);
            break;
        case 8:
            operatorItem(menus[6], name, row + 1);
            TBSubmenuItemModifyCons->addAction(MenuText(name));
            break;
        case 9:
            operatorItem(menus[7], name, row + 1);
            TBSubmenuItemTabSave->addAction(MenuText(name));
            // The viewer is offered once it exists.
            TBSubmenuItemVisuTable->addAction(MenuText(name))->setEnabled(bool(tableViewerDialogFactory()));
            anyTable = true;
            break;
        default:
            break;
        }
    }
    menus[7]->menuAction()->setEnabled(anyTable);
}

void TFGraphiques::insertTemplate(const QString &templateText)
{
    ResetMemoriseCommand();
    const TInsertTexts t = OperatorTemplateToSymbol(templateText);
    InsertIntoEntryEdit(RichEditFonction, TEntryLook(), t.InsertText, t.HeadText);
}

void TFGraphiques::FonctionsItems_Click(QAction *sender)
{
    TFGraphiques *w = ownerOf(sender);
    if (!w)
        return;
    w->insertTemplate(OperatorItemTemplate(sender, true));
}

void TFGraphiques::OperateursItems_Click(QAction *sender)
{
    TFGraphiques *w = ownerOf(sender);
    if (!w || sender->data().toInt() == 0)
        return;
    w->insertTemplate(OperatorItemTemplate(sender, false));
}

QString TFGraphiques::OperatorItemTemplate(const QAction *item, bool storedOperator)
{
    QString text = PlainMenuCaption(item->text());
    if (!storedOperator)
        return text;
    // "head = definition": the name alone.
    text = text.section(QLatin1Char('='), 0, 0);
    text = text.section(QLatin1Char(' '), 0, 0);
    return text.section(QLatin1Char('('), 0, 0);
}

} // namespace jorvane
