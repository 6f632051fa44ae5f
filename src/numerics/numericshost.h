#pragma once
// What the numerical routines ask of the windows: the silenceable advice boxes shown when an
// integration fails, and whether the wait window is open. The calculator's windows implement
// it; core code and tests reach it through numericsHost(), a silent host until a window layer
// installs its own.
#include <QString>

namespace jorvane {

// Pictures of the shared data form shown beside the integration advice.
enum class TAdvicePicture {
    ImageIntegToIntegAdvanced,
    ImageIntegToIntegExpert,
    ImageIntegAdvancedToIntegExpert,
};

class INumericsHost {
public:
    virtual ~INumericsHost() = default;
    // Switches the busy cursor off, then shows Text with Picture in the message box that the
    // user can silence with "Ne plus afficher ce message"; the choice is kept by DialogId.
    virtual void ShowAdvice(int DialogId, TAdvicePicture Picture, const QString &Text) = 0;
    // Whether the wait window is open (an integration then lets it pump its messages).
    virtual bool WaitWindowShown() const = 0;
};

INumericsHost &numericsHost();
// Installs a host (nullptr: back to the silent one). The caller keeps ownership.
void setNumericsHost(INumericsHost *host);

} // namespace jorvane
