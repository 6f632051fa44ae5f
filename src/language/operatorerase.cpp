/*
 * Each function here ignores its arguments and returns an empty result, with no stored operator
 * touched.
 */
#include "language/operatorerase.h"

namespace jorvane {

QStringList CollectDependants(const QString &) { return {}; }
QString JoinedDependantNames(const QStringList &) { return {}; }
QString EraseRefusalText(const QString &, const QStringList &) { return {}; }
TEraseResult EraseStoredDefinitions(const std::vector<int> &) { return {}; }

} // namespace jorvane
