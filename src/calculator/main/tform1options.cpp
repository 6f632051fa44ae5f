// The calculator's option dialogs and the windows of its help menu.
#include "calculator/windows/configurationwindow.h"
#include "calculator/windows/textoptionswindow.h"
#include "calculator/main/tform1.h"
#include "catalogue/hintoptionswindow.h"
#include "settings/aboutbox.h"
#include "settings/updatewindow.h"

#include <QAction>

namespace jorvane {

// Each action is paired with the member that answers it, and one loop connects and enables them,
// so a new row in the table is enough to add an item. The actions are used without a null test, so
// they must exist before this runs.
void TForm1::InitOptionDialogs()
{
    const std::pair<QAction *, void (TForm1::*)()> items[] = {
        {TBItemTextOptions, &TForm1::ActionAutresOptionsDuTexteExecute},
        {TBItemHintOptions, &TForm1::TBItemHintOptionsClick},
        {TBItemConfiguration, &TForm1::TBItemConfigurationClick},
        {TBItemAbout, &TForm1::MyActionAproposClick},
        {TBItemUpdateAppInfo, &TForm1::TBItemUpdateAppInfoClick},
    };
    // A second run would connect the same handlers again, and one click would then call its
    // handler twice.
    for (const auto &[item, handler] : items) {
        connect(item, &QAction::triggered, this, handler);
        item->setEnabled(true);
    }
}

void TForm1::ActionAutresOptionsDuTexteExecute()
{
    RunTextOptions(this);
}

void TForm1::TBItemHintOptionsClick()
{
    RunHintOptions(this);
}

void TForm1::TBItemConfigurationClick()
{
    RunConfiguration(this);
}

void TForm1::MyActionAproposClick()
{
    RunAboutBox(this);
}

void TForm1::TBItemUpdateAppInfoClick()
{
    RunSearchAppUpdate(this);
}

} // namespace jorvane
