#include "catalogue/describedialog.h"

namespace jorvane {

TDecrireDialog::TDecrireDialog(QWidget *owner) : owner_(owner) {}
TDecrireDialog::~TDecrireDialog() = default;
bool TDecrireDialog::execute() { return false; }
bool DescribeStoredOperator(QWidget *, const QString &) { return false; }

} // namespace jorvane
