// Example mode of the calculator's own buttons: the "Exemple" and "Insérer" switches of the
// function panel, and the clicks they change.
#include "calculator/tform1.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QToolBar>

#include "catalogue/examplemode.h"
#include "catalogue/padwindows.h"
#include "controls/entryrichedit.h"

namespace jorvane {

namespace {

QAction *switchItem(QWidget *owner, QToolBar *bar, const char *name, const QString &caption,
                    const QString &hint)
{
    QAction *a = owner->findChild<QAction *>(QString::fromLatin1(name));
    if (!a) {
        a = bar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
    }
    a->setCheckable(true);
    return a;
}

} // namespace

void TForm1::InitExamples()
{
    TPadSwitches *member = PadMember(pkStandard);
    if (!member) {
        OwnPadSwitches = std::make_unique<TPadSwitches>();
        OwnPadSwitches->Kind = pkStandard;
        OwnPadSwitches->Window = this;
        RegisterPadMember(OwnPadSwitches.get());
        member = OwnPadSwitches.get();
    }
    // The switches sit in the tool bar of the function panel.
    auto *panel = findChild<QWidget *>(QStringLiteral("TBToolWindowStandards"));
    auto *bar = findChild<QToolBar *>(QStringLiteral("TBToolbar1"));
    if (!bar) {
        bar = new QToolBar(panel ? panel : this);
        bar->setObjectName(QStringLiteral("TBToolbar1"));
        bar->setIconSize(QSize(16, 16));
        if (auto *box = panel ? qobject_cast<QBoxLayout *>(panel->layout()) : nullptr)
            box->insertWidget(0, bar);
    }
    cmdExemples = switchItem(this, bar, "cmdExemples", QStringLiteral("Exemple"),
                             QStringLiteral("Mode exemple: cliquer sur un bouton de fonction, un exemple "
                                            "d'utilisation de la fonction apparaît."));
    cmdExemplesInserer = switchItem(
        this, bar, "cmdExemplesInserer", QStringLiteral("Insérer"),
        QStringLiteral("Mode insérer exemple: cliquer sur un bouton de fonction ou le faire glisser, un "
                       "exemple d'utilisation de la fonction est inséré."));
    member->Exemple = cmdExemples;
    member->Inserer = cmdExemplesInserer;
    // The item's own check follows the member's switch, not the click.
    connect(cmdExemples, &QAction::triggered, this, [this, member] {
        cmdExemples->setChecked(member->ExampleMode);
        cmdExemplesClick(pkStandard);
    });
    connect(cmdExemplesInserer, &QAction::triggered, this, [this, member] {
        cmdExemplesInserer->setChecked(member->InsertExampleMode);
        member->cmdExemplesInsererClick();
    });
}

bool TForm1::ExampleModeClick(const QString &caption, bool twoOperands)
{
    TPadSwitches *member = PadMember(pkStandard);
    if (!member)
        return false;
    if (member->DragMode)
        return true; // the button is dragged instead
    if (member->ExampleMode && (twoOperands || caption.size() > 1)) {
        ExemplesAffiche(pkStandard, caption);
        return true;
    }
    if (!member->InsertExampleMode)
        return false;
    const QString text = ExemplesInserer(pkStandard, caption);
    // The first graph window that holds the standard functions, else the expression box.
    if (!InsertFromPad(pkStandard, false, text, text)) {
        WithdrawMemoriseOffer();
        InsertIntoEntryEdit(RichEditExpression_, EntryLook(), text, text);
    }
    return true;
}

} // namespace jorvane
