#pragma once
// The settings of the four graph windows kept between runs when BSAVEGRAPHPARAM is on: the
// global parameter records written on close and read back before the windows exist.
//
// Layout of the settings: "Graph/Main" and "Graph/Clone" hold the 2D part, the background and
// the domain of the 2D window and of its clone; "Graph3D/Main3D" and "Graph3D/Clone3D" the 2D
// part and the domain (always -1, 1, -1, 1) of the 3D windows, and their sub-key "Params3D" the
// 3D view and the camera projection mode. Floating-point values are 8-byte binary doubles.
// Every value missing or unreadable leaves the design default; a binary group of which one
// value is missing or unreadable takes the design defaults as a whole.
#include <QString>

#include <cstdint>
#include <functional>

namespace jorvane {

class SettingsStore;
struct TGraphParam2D;
struct TGraphParam3D;
struct TGraphBackgroundParam;

// Write graphParams()'s records; false when the settings could not be written
// (SettingsErrorText() tells why).
bool SaveGraph2DSettings();
bool SaveGraph3DSettings();
// Fill graphParams()'s window records (graphParams().Initialize has set the defaults).
void LoadGraph2DSettings();
void LoadGraph3DSettings();

// The same, both windows' kinds in turn, only when BSAVEGRAPHPARAM is on (the calculator
// window calls them while it is created and when it closes); saving with the option off
// writes nothing and succeeds.
void LoadKeptGraphSettings();
bool SaveKeptGraphSettings();

// What the save needs to know of a 2D graph window: whether it exists, and whether the first of
// its shape objects is the graph background. The program installs the probe once the 2D windows
// can exist; without one no window is taken to exist.
struct TGraph2DWindowInfo {
    bool Exists = false;
    bool FirstShapeIsGraphBackground = false;
};
using TGraph2DWindowProbe = std::function<TGraph2DWindowInfo(bool clone)>;
void setGraph2DWindowProbe(TGraph2DWindowProbe probe);
bool Graph2DWindowProbeSet();

// One section of "Graph" or "Graph3D" (parent), e.g. ("Graph", "Main").
// Writes the 2D part, the background when given, then the domain (as -1, 1, -1, 1 for the
// sections "Main3D" and "Clone3D"). When the background is the main window's or the clone's
// and that window exists, its BKG_BKG is first cleared in the record itself unless the
// window's first shape object is the graph background.
void WriteGraph2DParams(SettingsStore &s, const QString &parent, const QString &section,
                        const TGraphParam2D &r, TGraphBackgroundParam *background);
// Reads them back; `defaults` supplies every default (the design-default record of the same
// kind) and `backgroundDefaults` those of the background (both from graphParams() when null).
// A section that does not exist leaves the domain as it is.
void ReadGraph2DParams(SettingsStore &s, const QString &parent, const QString &section,
                       TGraphParam2D &r, TGraphBackgroundParam *background,
                       const TGraphParam2D *defaults = nullptr,
                       const TGraphBackgroundParam *backgroundDefaults = nullptr);
// The 2D part and the domain, then the 3D part and the projection mode into "Params3D".
void WriteGraph3DParams(SettingsStore &s, const QString &parent, const QString &section,
                        const TGraphParam3D &r, uint8_t projectionMode);
// Reads them back; an up vector of an older layout (CameraUpX, CameraUpY, CameraUpZ) is turned
// into the three camera angles, which are written in its place.
void ReadGraph3DParams(SettingsStore &s, const QString &parent, const QString &section,
                       TGraphParam3D &r, uint8_t &projectionMode);

} // namespace jorvane
