// The font bar of a 3D window ("Police") and its text-options items: the font of every
// expression entry of the program, this window's among them.
#include "graph3d/window/tfgraphiques3d.h"

#include "controls/entries/entryrichedit.h"
#include "graphwidgets/links/calculatorlinks.h"
#include "graphwidgets/menus/entryfontbar.h"
#include "platform/fontlist.h"
#include "settings/textoptions.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>

namespace jorvane {

void TFGraphiques3D::buildFontBar3D()
{
    ICalculatorCommands *c = calculatorCommands();
    BuildEntryFontBar(this, c ? c->FontKindImages() : QList<QPixmap>(),
                      [](QObject *sender) { ApplyEntryFontToAll(sender); });
    // "Modifier d'autres options du texte" at the end of the bar, and the item of "&Outils".
    auto *more = new QMenu(QStringLiteral("Autres options du texte"), this);
    more->setObjectName(QStringLiteral("TBSubmenuItemAutresOptionsDuTexte"));
    more->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemAutresOptionsDuTexte"));
    more->menuAction()->setToolTip(QStringLiteral("Modifier d'autres options du texte"));
    QAction *options = more->addAction(QStringLiteral("Autres options du texte..."));
    options->setObjectName(QStringLiteral("TBItemOptionsDuTexte"));
    connect(options, &QAction::triggered, this, [this] { ActionOptionsDuTexteExecute(); });
    TBToolbarFont->addAction(more->menuAction());
    TBItemTextOptions = new QAction(QStringLiteral("Options du &texte..."), this);
    TBItemTextOptions->setObjectName(QStringLiteral("TBItemTextOptions"));
    if (TBSubMenuItemOutils)
        TBSubMenuItemOutils->addAction(TBItemTextOptions);
    connect(TBItemTextOptions, &QAction::triggered, this, [this] { ActionOptionsDuTexteExecute(); });
    for (QAction *a : {options, TBItemTextOptions})
        a->setEnabled(c != nullptr);
    // A change made anywhere reaches this window's entry and bar.
    FollowEntryFont(this, &RichEditFonction);
}

void TFGraphiques3D::ActionOptionsDuTexteExecute()
{
    if (ICalculatorCommands *c = calculatorCommands())
        c->RunTextOptions(*this);
}

} // namespace jorvane
