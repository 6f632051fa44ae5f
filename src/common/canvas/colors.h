#pragma once
// Colours as the program stores them everywhere (settings, documents, objects): a 32-bit
// integer 0x00BBGGRR for an RGB colour, or 0xFF0000nn (negative) for the system colour nn,
// which follows the desktop's current colours.
#include <QString>
#include <cstdint>

namespace jorvane {

using TColor = int32_t;

constexpr TColor RGBColor(int r, int g, int b)
{
    return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(TColor c) { return c & 0xFF; }
constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

constexpr int SystemColorCount = 31;
constexpr TColor SystemColor(int index) { return TColor(0xFF000000u | uint32_t(index)); }

inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);
inline constexpr TColor clHotLight = SystemColor(26);
inline constexpr TColor clGradientActiveCaption = SystemColor(27);
inline constexpr TColor clGradientInactiveCaption = SystemColor(28);
inline constexpr TColor clMenuHighlight = SystemColor(29);
inline constexpr TColor clMenuBar = SystemColor(30);

// The current RGB value of each system colour. It starts with plain defaults of our own so
// that the core needs no desktop; the window layer may refresh it from the desktop palette.
class SystemColorTable
{
public:
    SystemColorTable() { reset(); }
    void reset();
    // RGB value of the system colour index; black for an index outside the table.
    TColor rgb(int index) const;
    void setRgb(int index, TColor rgb);

private:
    TColor m_rgb[SystemColorCount];
};

SystemColorTable &systemColors();

// C in RGB form: system colours through systemColors(), every other value unchanged.
TColor ColorToRGBValue(TColor c);
// The RGB complement of ColorToRGBValue(C), upper byte 0.
TColor InvertColor(TColor c);
// r + g + b of ColorToRGBValue(C), 0 to 765.
int ColorBrightness(TColor c);
// Each channel raised (Percent > 0) or lowered (Percent < 0) by |Percent| x 2.55, rounded
// halves to even and kept within 0..255.
TColor LightenColor(TColor c, float percent);
// The pixel value of an RGB32 picture for colour C (system colours resolved): 0xFFRRGGBB.
uint32_t ColorToPixel(TColor c);
// The colour of a picture's pixel value (its alpha byte ignored).
TColor PixelToColor(uint32_t pixel);
// "RVB=(r, g, b)" computed on C as given, by signed division (so a system colour gives
// negative numbers).
QString ColorToRVBText(TColor c);

} // namespace jorvane
