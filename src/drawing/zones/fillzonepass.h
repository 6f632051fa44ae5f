#pragma once
// The fill zones of a window painted together on its graph picture, in list order. Each zone
// finds its region on the picture as the zones before it left it, so the whole pass depends on
// the picture under the zones and on the zones alone: when both are as the last pass found
// them (nothing moved in the curves, lines, domain, picture size or zones), the picture that
// pass made is put back instead of filling again.
#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

namespace jorvane {

class TFillZoneObject;

class TFillZonePass {
public:
    TFillZonePass();
    ~TFillZonePass();
    TFillZonePass(const TFillZonePass &) = delete;
    TFillZonePass &operator=(const TFillZonePass &) = delete;

    // Paints the zones on their owner's picture at scale 1 (every zone must draw on it).
    void Paint(const std::vector<std::unique_ptr<TFillZoneObject>> &zones, QImage &picture);
    // The next pass fills again.
    void Forget();

    // Passes that filled the zones, and passes that put back the last result (tests and
    // benchmarks).
    int64_t Filled = 0, Reused = 0;

    struct ZoneState;

private:
    QImage before_, after_;
    std::vector<ZoneState> states_;
};

} // namespace jorvane
