#pragma once
// The look of entry texts (settings section "TextOptions") and of the help bubbles (section
// "HintOptions"). Each option is named like its settings value; colours are colour integers
// 0x00BBGGRR (negative values name system colours), font styles a set of bits
// (bold 1, italic 2, underline 4, strike-out 8). Both sections are written only when the user
// keeps the current options as defaults.
#include "common/text/fontstyles.h"
#include "language/hosts/analysishost.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace jorvane {

struct TextOptions {
    QString POLNAME_ALL = QStringLiteral("Microsoft Sans Serif");
    int POLSIZE_ALL = 8;
    int POLSTYLE_ALL = fsBold;
    int COLBKG_FRAPPE = 16777215;
    int COLTXT_FRAPPE = 0;
    int COLBKG_ANA = 15724527;
    int COLTXT_ANAOPVAL = 16711680;
    int COLTXT_ANAREVAL = 7303023;
    int COLTXT_ANAIMVAL = 3394611;
    int COLTXT_ANAERR = 255;
    int COLBKG_PAJOUT = 13619151;
    int COLTXT_PAJOUT = 16777215;
    int COLBKG_RAPPEL = 15724527;
    int COLTXT_RAPPEL = 10716247;
    int COLBKG_SUPERPO = 15724527;
    int COLTXT_SUPERPO = 0;
    int POLSTYLE_SUPERPO = fsUnderline;
    bool BCOLFUNCTION_SUPERPO = true;

    // The shared fonts of typed and recalled entries, kept in step by LoadTextOptions.
    QFont EntryFont;
    QFont RecallFont;
    int EntryFontColor = 0;
    int RecallFontColor = 10716247;
    int RecallBackColor = 15724527;

    TextOptions();
    void reset() { *this = TextOptions(); }
};

struct HintOptions {
    bool BOPLISTHINT = true;
    int OPLISTHINT_COLBKG = -16777211;
    int OPLISTHINT_COLTXT = 0;
    int OPLISTHINT_COLSELECTED = 13631488;
    int OPLISTHINT_SIZETXT = 8;
    QString OPLISTHINT_POLNAME = QStringLiteral("Microsoft Sans Serif");
    bool OPLISTHINT_BLENDING = true;
    bool BOPARGHINT = true;
    int OPARGHINT_COLBKG = 15793151;
    int OPARGHINT_COLTXT = 0;
    int OPARGHINT_SIZETXT = 8;
    QString OPARGHINT_POLNAME = QStringLiteral("Microsoft Sans Serif");
    bool OPARGHINT_BLENDING = true;
    bool BOPHINT = true;
    int OPHINT_COLBKG = 16711680;
    int OPHINT_COLTXT = 16777215;
    int OPHINT_SIZETXT = 8;
    QString OPHINT_POLNAME = QStringLiteral("Microsoft Sans Serif");
    bool OPHINT_BLENDING = true;
    bool BHINT = true;
    int HINT_COLBKG; // the system's tooltip background when the program starts
    int HINT_COLTXT = 0;
    int HINT_SIZETXT = 8;
    bool HINT_BLENDING = true;
    bool BHINTGRAPH2D = true;
    bool BHINTGRAPH3D = true;

    HintOptions();
    void reset() { *this = HintOptions(); }
};

TextOptions &textOptions();
HintOptions &hintOptions();

// The typing font and the analysis colours of the text options, as the entry boxes use them.
TEntryLook EntryLookFromTextOptions();

// A colour integer as a colour; system colours (negative) give an invalid QColor.
QColor ColorFromColorInt(int color);
int ColorIntFromColor(const QColor &color);
// A font from name, size and style bits.
void ApplyFontStyle(QFont &font, const QString &name, int pointSize, int styleBits);

void LoadTextOptions();
bool SaveTextOptions();
// Also gives the application's tool tips the colour HINT_COLBKG.
void LoadHintOptions();
// The application's hints shown or not by BHINT, in the colour HINT_COLBKG.
void ApplyHintDisplay();
bool SaveHintOptions();

} // namespace jorvane
