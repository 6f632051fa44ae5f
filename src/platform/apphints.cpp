/*
 * Keeps two program-wide settings: an event filter on the application object that swallows tool
 * tip events while hints are off, and the folder the data path is built from.
 */
#include "platform/apphints.h"

#include <QApplication>
#include <QEvent>

namespace jorvane {

namespace {

class HintGate : public QObject {
public:
    bool Show = true;
    bool eventFilter(QObject *, QEvent *event) override
    {
        return !Show && event->type() == QEvent::ToolTip;
    }
};

HintGate *gate()
{
    static HintGate *g = nullptr;
    // Made on the first call that finds an application object; until then a hint setting is not
    // kept and hints count as shown.
    if (!g && qApp) {
        g = new HintGate;
        g->setParent(qApp);
        qApp->installEventFilter(g);
    }
    return g;
}

} // namespace

void SetApplicationHints(bool show)
{
    if (HintGate *g = gate())
        g->Show = show;
}

bool ApplicationHintsShown()
{
    HintGate *g = gate();
    return !g || g->Show;
}

namespace {
QString &programFolder()
{
    static QString folder;
    return folder;
}
} // namespace

const QString &ProgramFolder()
{
    return programFolder();
}

void SetProgramFolder(const QString &folder)
{
    programFolder() = folder;
}

QString DataFolder()
{
    return programFolder() + QStringLiteral("/data");
}

} // namespace jorvane
