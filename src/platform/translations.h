#pragma once
// Qt's own texts (standard buttons, context menus of the edits, file dialogs) in French.

namespace jorvane {

// Loads Qt's French translations into the application; false when they are not installed (the
// program's own dialogs still name their buttons in French).
bool InstallFrenchQtTranslations();

} // namespace jorvane
