/*
 * Sets up the find dialog under its parent; the search step answers false, changing nothing.
 */
#include "controls/richeditsearch.h"

#include <QTextEdit>

namespace jorvane {

TModalFindDialog::TModalFindDialog(QWidget *parent) : QDialog(parent) {}

bool SearchRichEditFind(QTextEdit &, TModalFindDialog &, const QColor &, const TModalFindDialog *)
{
    return false;
}

} // namespace jorvane
