/*
 * Shows the colour dialog, the text options window and three pages of the configuration window in
 * turn, saving a grab of the primary screen for each state as a PNG under /tmp. Nothing is
 * asserted, and the DISABLED_ prefix keeps it out of ordinary runs.
 */
#include "calculatorwindowfixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include "calculator/configurationwindow.h"
#include "calculator/textoptionswindow.h"
#include "controls/mycolordialog.h"

using namespace jorvane;

namespace {
void shot(const char *name)
{
    // Twenty rounds, at least 400 ms in all, let pending paints finish before the grab.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
    QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral("/tmp/shot_%1.png").arg(QLatin1String(name)));
}
class Shots : public CalculatorWindowFixture {};
} // namespace

TEST_F(Shots, DISABLED_Take)
{
    form->move(700, 500);
    {
        TMyColorBox box;
        box.SetOldColor(RGBColor(0x33, 0x66, 0xFF));
        box.show();
        box.move(20, 20);
        shot("color_standard");
        box.PageControlColors->setCurrentWidget(box.TabSheetPersonnalisees);
        shot("color_custom");
    }
    {
        auto *d = new TFTextOptions(Form1());
        d->show();
        d->move(20, 20);
        shot("textoptions");
        delete d;
    }
    {
        TFConfiguration w(Form1());
        w.show();
        w.move(20, 20);
        for (int i = 0; i < 3; ++i) {
            w.PageControl1->setCurrentIndex(i);
            // The temporary QByteArray lives until the call returns, so its constData() stays
            // valid; names run from config0 to config2.
            shot(QByteArray("config").append(char('0' + i)).constData());
        }
    }
}
