#pragma once
// The four fixed blocks of a document that carry the options travelling with the work: the
// configuration (332 bytes), the computing parameters (200), the text options (164) and the
// hint options (248). Each is built field by field at its offsets from the current options and
// restored from them; padding and reserved bytes are written 0 and ignored when read.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace jorvane {

// Sizes of the four fixed blocks.
constexpr int ConfigBlockSize = 332;
constexpr int ComputingParametersBlockSize = 200;
constexpr int TextOptionsBlockSize = 164;
constexpr int HintOptionsBlockSize = 248;

// The text options documents keep: the entry font and the colours of entries and results
// (colour integers 0x00BBGGRR or system colours; style bits bold 1, italic 2, underline 4,
// strike-out 8).
struct TDocumentTextOptions {
    QString POLNAME_ALL;
    int32_t POLSIZE_ALL = 8;
    uint8_t Charset = 0; // written from the font catalogue, not restored
    int POLSTYLE_ALL = 0;
    int32_t COLBKG_FRAPPE = 0, COLTXT_FRAPPE = 0, COLBKG_ANA = 0, COLTXT_ANAOPVAL = 0,
            COLTXT_ANAREVAL = 0, COLTXT_ANAIMVAL = 0, COLTXT_ANAERR = 0, COLBKG_PAJOUT = 0,
            COLTXT_PAJOUT = 0, COLTXT_RAPPEL = 0, COLBKG_SUPERPO = 0, COLTXT_SUPERPO = 0;
    bool BCOLFUNCTION_SUPERPO = false;
    int POLSTYLE_SUPERPO = 0;
    friend bool operator==(const TDocumentTextOptions &, const TDocumentTextOptions &) = default;
};

// The hint options documents keep: three of the four kinds of help bubbles.
struct TDocumentHintOptions {
    bool BOPARGHINT = false;
    int32_t OPARGHINT_COLBKG = 0, OPARGHINT_COLTXT = 0, OPARGHINT_SIZETXT = 0;
    QString OPARGHINT_POLNAME;
    bool BOPHINT = false;
    int32_t OPHINT_COLBKG = 0, OPHINT_COLTXT = 0, OPHINT_SIZETXT = 0;
    QString OPHINT_POLNAME;
    bool BHINT = false;
    int32_t HINT_COLBKG = 0, HINT_COLTXT = 0, HINT_SIZETXT = 0;
    friend bool operator==(const TDocumentHintOptions &, const TDocumentHintOptions &) = default;
};

// The four blocks as bytes, from the current options (the configuration options, the number
// mode and imaginary unit, the precision parameters) and the text and hint options given.
QByteArray ConfigBlock();
QByteArray ComputingParametersBlock();
QByteArray TextOptionsBlock(const TDocumentTextOptions &text);
QByteArray HintOptionsBlock(const TDocumentHintOptions &hint);

// Restores the options from the blocks; version decides the number mode (only the newest
// header keeps it, older ones give complex mode).
void RestoreConfigBlock(const QByteArray &block, const QString &version);
void RestoreComputingParametersBlock(const QByteArray &block);
// Called after a document's block replaced the precision parameters (the parameters window
// installs it to show them; none: nothing is called).
void SetComputingParametersRestoredNotifier(std::function<void()> notifier);
TDocumentTextOptions TextOptionsOfBlock(const QByteArray &block);
TDocumentHintOptions HintOptionsOfBlock(const QByteArray &block);

} // namespace jorvane
