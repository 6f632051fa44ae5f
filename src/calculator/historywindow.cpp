/*
 * Holds the history text in a window that anyone can reach through FHistoriqueRef, null while
 * there is none.
 */
#include "calculator/historywindow.h"

#include <QTextCursor>
#include <QTextEdit>

namespace jorvane {

TFHistorique::TFHistorique(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FHistorique"));
    setWindowTitle(QStringLiteral("Historique"));
    RichEditHistorique = new QTextEdit(this);
    RichEditHistorique->setObjectName(QStringLiteral("RichEditHistorique"));
    setCentralWidget(RichEditHistorique);
}

TFHistorique::~TFHistorique()
{
    // Another window may have taken the reference.
    if (FHistoriqueRef() == this)
        FHistoriqueRef() = nullptr;
}

void TFHistorique::RichEditHistoriqueAddString(const QString &text)
{
    // A cursor of its own leaves the user's caret and selection alone.
    QTextCursor c(RichEditHistorique->document());
    c.movePosition(QTextCursor::End);
    QString t = text;
    t.replace(QLatin1Char('\r'), QChar::ParagraphSeparator);
    c.insertText(t);
}

TFHistorique *&FHistoriqueRef()
{
    static TFHistorique *window = nullptr;
    return window;
}

} // namespace jorvane
