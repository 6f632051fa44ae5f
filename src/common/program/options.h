#pragma once
// The program-wide application options (settings section "ConfOptions"), each named like its
// settings value. Core code reads several of them (automatic memorising, optimised graph
// functions, picture compression, the recovery copy), so they live here; the settings folder
// reads and writes them. The number mode and the imaginary-unit options are kept in
// evalState() (values/evalstate.h), where the evaluator reads them.
#include <QString>

namespace jorvane {

struct ConfOptions {
    bool BMENUICONES = true;
    bool BANIM = false;
    bool BLABELANIM = true;
    bool BWINDOWSXPASPECT = true;
    bool NOTEDGEBUTTONENABLED = false;
    bool BSAVETOOLBARCONF = true;
    bool BAUTOMSAVE = true;
    bool BSAVEGRAPHPARAM = false;
    QString FGenText0 = QStringLiteral("graph");
    QString FGenText1 = QStringLiteral("clon");
    QString FGenText2 = QStringLiteral("expr");
    bool BNOTFIRSTRUN = false;
    unsigned char PRINT_QUALITY = 0;
    unsigned char DRAGGINGMODE = 1;
    bool BCOMPRESSBITMAPS = true;
    bool BRECENTDOCFILELISTVISIBLE = true;
    bool BRECENTOPRFILELISTVISIBLE = true;
    bool BRECENTPICFILELISTVISIBLE = true;
    int NMAXRECENTDOCFILE = 6;
    int NMAXRECENTOPRFILE = 4;
    int NMAXRECENTPICFILE = 4;
    bool BUSETEMPDOCFILEOPENING = true;
    bool AntiAliasingOn = true;
    bool BOPTIMISEDGRAPHFUNCTIONS = true;
    unsigned char FILELOADEDATSTART = 0;
    QString FILELOADEDATSTARTNAME;
    bool BCREATE3DGRAPHATSTART = false;
    bool BDRAW2DEXPERTMODE = false;
    // Raised when the user asked to see every silenced message again; kept in documents.
    bool MessagesReshown = false;

    // Set at start-up when a document was named on the command line; then BNOTFIRSTRUN is
    // not written on close, so the next start is still a first run.
    bool StartedWithDocument = false;

    void reset() { *this = ConfOptions(); }
};

ConfOptions &options();

} // namespace jorvane
