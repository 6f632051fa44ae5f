#pragma once
// The program's one start-up of its process-wide hosts, hooks and dialog makers: what the core
// and the windows reach of windows built later, installed in order before any window is made.
// The program's main, tools/jorvane-analyse and the tests that stand for the program call
// InstallProgramHosts; a test that needs a fake replaces that one host afterwards through its
// own setter, and the list below says which hosts there are, so that none is forgotten.
//
// What needs the application object stays with main (Qt's French translations, the program
// icon, the hint bubbles). What only a window can install stays with the window: WindowHooks
// lists the calculator window's hosts (its operator host, made when the window is made, wins
// over the file host installed here); the graph windows put their layers of the graph,
// analysis and stored-operator hosts over the ones below when they are made, and the
// calculator window its links to them (pads, descriptions, the guided tour), since each
// serves only while its window exists.
#include <vector>

namespace jorvane {

class QtDialogs;
class TGraph3DDocumentWorkspace;

struct TProgramHook {
    const char *Name;
    // Puts the program's own in place (none for the ones a window installs).
    void (*Install)();
    // True while the program's own is in place.
    bool (*Installed)();
    // Back to the default the core starts with (tests that ran the start-up end with it).
    void (*Reset)();
};

// The hosts, hooks and makers InstallProgramHosts installs, in its order.
const std::vector<TProgramHook> &ProgramHooks();
// The calculator window's, installed when it is made, after InstallProgramHosts.
const std::vector<TProgramHook> &WindowHooks();

// The message and busy-cursor host of the program (the starting form registers its windows).
QtDialogs &ProgramDialogs();
// The program's document workspace: the 3D windows' shares over the 2D windows' and the
// calculator's. A graph window a document holds is made when it does not exist yet (the 2D
// clone, the 3D windows), and the main 2D window's share, which every document holds, is
// written empty while that window does not exist.
TGraph3DDocumentWorkspace &ProgramDocumentWorkspace();

// Installs every entry of ProgramHooks, in order.
void InstallProgramHosts();
// Puts every entry of ProgramHooks back to its default.
void ResetProgramHosts();

} // namespace jorvane
