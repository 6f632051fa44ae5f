#pragma once
// The error texts of one computation are its own. A computation that a window's event starts
// while another one runs (the pad computing as the calculator loses the focus to a box that the
// running command shows) holds an OwnErrorTexts: the running computation's texts are put aside
// and emptied for its lifetime, and come back at its end in place of its own, so that neither
// clears nor replaces what the other reports.
#include <QString>

namespace jorvane {

class OwnErrorTexts {
public:
    OwnErrorTexts();
    ~OwnErrorTexts();
    OwnErrorTexts(const OwnErrorTexts &) = delete;
    OwnErrorTexts &operator=(const OwnErrorTexts &) = delete;

private:
    QString error_, math_, deferred_;
};

} // namespace jorvane
