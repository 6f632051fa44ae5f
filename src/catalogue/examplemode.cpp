#include "catalogue/examplemode.h"

namespace jorvane {

QString ExampleWindowTitle(int) { return {}; }
QString ExampleCaptionPhrase(int) { return {}; }
void cmdExemplesClick(int) {}
void ExemplesAffiche(int, const QString &) {}
QString ExemplesInserer(int, const QString &) { return {}; }
void TBItemExempleClick(int, const QString &, bool) {}

} // namespace jorvane
