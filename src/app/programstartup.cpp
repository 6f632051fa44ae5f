/*
 * Keeps the program's process-wide hosts, hooks and factories in one ordered table of install,
 * check and reset functions. InstallProgramHosts walks it from the top and ResetProgramHosts from
 * the bottom, so an entry can lean on those above it both when it is put in place and when it is
 * taken down. A second table covers what the calculator window installs for itself; its entries
 * serve for checking and carry no install function.
 */
#include "app/programstartup.h"

#include "calculator/startup/calculatorhosts.h"
#include "calculator/startup/documentwindows.h"
#include "calculator/startup/progresswindows.h"
#include "calculator/startup/startingform.h"
#include "calculator/main/tform1.h"
#include "catalogue/myhint.h"
#include "controls/entries/infohover.h"
#include "controls/popups/popupwindow.h"
#include "controls/pictures/screencapture.h"
#include "controls/widgets/storedtext.h"
#include "documents/calculatorstate.h"
#include "documents/documentcommands.h"
#include "documents/documenthosts.h"
#include "documents/documentobject.h"
#include "documents/tablefiles.h"
#include "graph2d/menus/contextmenus2d.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "graph2d/tables/valuetables2d.h"
#include "graph2d/tools/markeditor2d.h"
#include "graphwidgets/tables/multiconstant.h"
#include "graph2d/tools/optiontools2d.h"
#include "graph2d/window/companions2d.h"
#include "graph2d/window/graph2dlink.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph2d/window/windowworkspace2d.h"
#include "graph3d/documents/documentworkspace3d.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graphwidgets/fills/texturedialog.h"
#include "language/compiled/cfcompositehost.h"
#include "language/hosts/analysishost.h"
#include "language/optable/operatormemory.h"
#include "language/optable/operatortable.h"
#include "numerics/numericshost.h"
#include "operators/tablehost.h"
#include "platform/busycursor.h"
#include "platform/systemhelpers.h"
#include "platform/windowplacement.h"
#include "settings/graphsettings.h"

namespace jorvane {

namespace {

// Asks for the class of an installed host, so that a check can tell the program's own from a
// default or a replacement without knowing its address. A null pointer gives false.
template <typename T, typename U>
bool is(U *host)
{
    return dynamic_cast<T *>(host) != nullptr;
}

bool valueTables2DInstalled()
{
    // The group counts as installed only when its four parts are present; one missing writer is
    // enough to make the check fail.
    return tabExportFactory() && tabViewerFactory() && functionTableWriters().TableFile
           && functionTableWriters().Excel;
}

void resetValueTables2D()
{
    SetTabExportFactory(nullptr);
    SetTabViewerFactory(nullptr);
    // Assigning a fresh struct clears both writers at once.
    functionTableWriters() = TFunctionTableWriters();
}

bool optionTools2DInstalled()
{
    return optionToolFactory() && GraphAxisPopupFactory() && MarkLengthEditorFactory();
}

void resetOptionTools2D()
{
    SetOptionToolFactory(nullptr);
    SetGraphAxisPopupFactory(nullptr);
    SetMarkLengthEditorFactory(nullptr);
}

bool calculatorLinksInstalled()
{
    // The links' own check does not stand alone: the message hook, the 2D window probe and the
    // fill chooser, which the reset below clears too, are tested one by one.
    return CalculatorLinksInstalled() && bool(operatorTableHooks().ShowPlainMessage)
           && Graph2DWindowProbeSet() && bool(fillChooserFactory());
}

void resetCalculatorLinks()
{
    operatorTableHooks().ShowPlainMessage = nullptr;
    SetGraph3DLink(nullptr);
    SetCalculatorLink(nullptr);
    SetCalculatorCommands(nullptr);
    setGraph2DWindowProbe(nullptr);
    SetFillChooserFactory(nullptr);
}

// The wait window of a computation opens where the user left it for that graph window.
QWidget *graphWindowOfSlot(int slot)
{
    // The window is asked for at each lookup and not remembered, since graph windows can be made
    // and destroyed during the run. Slots 0 and 1 are the 2D pair, 2 and 3 the 3D pair.
    switch (slot) {
    case 0: return FGraphiques();
    case 1: return FGraphiquesClone();
    case 2: return FGraphiques3D();
    case 3: return FGraphiques3DClone();
    default: return nullptr;
    }
}

} // namespace

QtDialogs &ProgramDialogs()
{
    // Made on the first call and kept until the process ends. The "dialogs" entry compares
    // addresses with this object, so callers must take the reference and not a copy.
    static QtDialogs dialogs;
    return dialogs;
}

TGraph3DDocumentWorkspace &ProgramDocumentWorkspace()
{
    // windows2D has to come first: workspace is constructed from it, and statics are destroyed in
    // reverse order, so the lower layer outlives the upper one.
    static TGraph2DDocumentWorkspace windows2D(true, true);
    static TGraph3DDocumentWorkspace workspace(windows2D);
    return workspace;
}

const std::vector<TProgramHook> &ProgramHooks()
{
    // Lambdas without captures convert to the plain function pointers of TProgramHook, so an entry
    // can carry no state and reaches its host through global setters. The three functions must be
    // given here, because the two walks call Install and Reset without testing for null.
    static const std::vector<TProgramHook> hooks = {
        // Messages and the busy cursor before anything can report.
        {"dialogs", [] { setDialogs(&ProgramDialogs()); }, [] { return &dialogs() == &ProgramDialogs(); },
         [] { setDialogs(nullptr); }},
        // Every window the program opens, moves or resizes, inside the screen and clear of
        // the others, before the first window is made.
        {"windowPlacement", &InstallWindowPlacement, &WindowPlacementInstalled, &RemoveWindowPlacement},
        {"progressHost", &InstallProgressWindows,
         [] { return ProgressWindowsInstalled() && bool(popupHooks().CloseWaitAndProgressWindows); },
         [] {
             setProgressHost(nullptr);
             popupHooks().CloseWaitAndProgressWindows = nullptr;
         }},
        {"waitWindowOwners", [] { SetWaitWindowOwnerLookup(&graphWindowOfSlot); },
         [] { return WaitWindowOwnerLookupSet(); }, [] { SetWaitWindowOwnerLookup(nullptr); }},
        {"numericsHost", [] { setNumericsHost(&calculatorNumericsHost()); },
         [] { return &numericsHost() == &calculatorNumericsHost(); }, [] { setNumericsHost(nullptr); }},
        // The file host of operator files; the calculator window puts its own over it.
        {"operatorMemoryHost", &InstallOperatorFileHost,
         [] { return is<FileOperatorMemoryHost>(&operatorMemoryHost()); }, [] { setOperatorMemoryHost(nullptr); }},
        {"tableHost", [] { setTableHost(&calculatorTableHost()); },
         [] { return &tableHost() == &calculatorTableHost(); }, [] { setTableHost(nullptr); }},
        {"tableFileDialogs", &InstallTableFileDialogs, [] { return TableFileDialogsInstalled(); },
         [] { tableFileDialogs() = TableFileDialogs(); }},
        // Every change a document stores reaches the notifier, from the first window made on.
        {"documentModifiedNotifier", &InstallDocumentModifiedNotifier,
         [] { return DocumentModifiedNotifierInstalled(); },
         [] {
             // The CFcomposite host goes back to null together with the notifier, so that one
             // reset leaves neither behind.
             SetCFcompositeHost(nullptr);
             SetDocumentModifiedNotifier(nullptr);
         }},
        {"valueTables2D", &InstallValueTables2D, &valueTables2DInstalled, &resetValueTables2D},
        {"optionTools2D", &InstallOptionTools2D, &optionTools2DInstalled, &resetOptionTools2D},
        {"tableDialogs2D", &InstallTableDialogs,
         [] { return multiConstantDialogFactory() && tableViewerDialogFactory(); },
         [] {
             SetMultiConstantDialogFactory(nullptr);
             SetTableViewerDialogFactory(nullptr);
         }},
        // A text field that keeps out a character no file holds says so in a hint bubble.
        {"keptOutWordShower", [] { SetKeptOutWordShower(&ShowKeptOutWordHint); },
         [] {
             // A std::function cannot be compared with a function, so target asks for the stored
             // pointer by its exact type. It gives null when the shower is empty or holds another
             // kind of callable; installing ShowKeptOutWordHint wrapped in a lambda would
             // therefore make this check fail.
             const auto *shower = KeptOutWordShower().target<void (*)(QWidget *, const QString &)>();
             return shower && *shower == &ShowKeptOutWordHint;
         },
         [] { SetKeptOutWordShower(nullptr); }},
        // The capture keys, while their switch is on, in the windows and in the pop-ups.
        {"screenCapture",
         [] {
             InstallScreenCapture();
             popupHooks().SendCaptureKeyToGraph = &SendCaptureKeyToMainGraph2D;
         },
         [] {
             return captureState().MakeCaptureWindow && popupHooks().CaptureScreenKey
                    && popupHooks().CaptureKeysEnabled && popupHooks().SendCaptureKeyToGraph;
         },
         [] {
             // The hooks are cleared one by one because popupHooks is shared: its
             // CloseWaitAndProgressWindows belongs to the "progressHost" entry and has to survive
             // this reset.
             captureState().MakeCaptureWindow = nullptr;
             popupHooks().CaptureScreenKey = nullptr;
             popupHooks().CaptureKeysEnabled = nullptr;
             popupHooks().SendCaptureKeyToGraph = nullptr;
         }},
        {"calculatorLinks", &InstallCalculatorLinks, &calculatorLinksInstalled, &resetCalculatorLinks},
        // Documents are written and read with the windows' shares.
        {"documentWorkspace", [] { setDocumentWorkspace(&ProgramDocumentWorkspace()); },
         [] { return documentWorkspace() == &ProgramDocumentWorkspace(); }, [] { setDocumentWorkspace(nullptr); }},
        // What the 3D windows ask of the 2D windows.
        {"graph2DLink", [] { SetGraph2DLink(Graph2DWindowLink()); },
         [] { return graph2DLink() == Graph2DWindowLink(); }, [] { SetGraph2DLink(nullptr); }},
    };
    return hooks;
}

// Install is null throughout, so this table must not go through a loop like the one in
// InstallProgramHosts. The checks that compare with the calculator window test Form1 first;
// otherwise a null host would equal a missing window and pass as installed.
const std::vector<TProgramHook> &WindowHooks()
{
    // Installed by the calculator window when it is made, taken back when it goes.
    static const std::vector<TProgramHook> hooks = {
        {"calculatorHost", nullptr, [] { return Form1() && calculatorHost() == Form1(); }, [] {}},
        {"calculatorStateHost", nullptr, [] { return Form1() && calculatorStateHost() == Form1(); }, [] {}},
        {"documentWindows", nullptr, [] { return Form1() && is<TDocumentWindows>(&documentWindows()); }, [] {}},
        {"operatorMemoryHost (calculator window)", nullptr,
         [] { return Form1() && &operatorMemoryHost() == Form1()->EraseWindowMemoryHost; }, [] {}},
        {"operatorInfoFactory", nullptr, [] { return bool(operatorInfoFactory()); },
         [] { setOperatorInfoFactory(nullptr); }},
    };
    return hooks;
}

void InstallProgramHosts()
{
    // A second call runs the installs again, and so puts the program's own hosts back over
    // replacements set in between.
    for (const TProgramHook &hook : ProgramHooks())
        hook.Install();
}

void ResetProgramHosts()
{
    // Going backwards takes the "dialogs" entry down last, so the other resets still run with the
    // program's message host in place.
    const std::vector<TProgramHook> &hooks = ProgramHooks();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        it->Reset();
}

} // namespace jorvane
