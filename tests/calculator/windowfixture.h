#pragma once
// What the window tests of the calculator share: the application, settings in a temporary
// file, the program state reset, and a silent dialogs host that answers for the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "../graph2d/panelcloser.h"
#include "../support/eventwaits.h"
#include "../platform/qtapp.h"
#include "calculator/startup/tdocmodified.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "controls/pictures/screenanimations.h"
#include "platform/settingsstore.h"
#include "settings/registrystore.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace jorvane;
        testApplication();
        // A picture or a text put into a 2D window opens its editor panel: closed at once.
        panels = std::make_unique<PanelCloser>();
        ASSERT_TRUE(dir.isValid());
        setSettingsFileForTests(dir.filePath(QStringLiteral("jorvane.ini")));
        options().reset();
        textOptions().reset();
        // The typing aids open pop-ups that run their own loops: off unless a test wants them
        // (the window reads them from the settings).
        hintOptions().reset();
        hintOptions().BOPLISTHINT = false;
        hintOptions().BOPARGHINT = false;
        hintOptions().BOPHINT = false;
        SaveHintOptions();
        formsPositions().reset();
        evalState().reset();
        busyState().reset();
        DocModified().Modified = false;
        setDialogs(&dialogs);
    }
    void TearDown() override
    {
        // An open or save animation still running would refuse the next test's first entry.
        WaitUntil([] { return !jorvane::AnimationRunning(); });
        jorvane::setDialogs(nullptr);
        jorvane::setSettingsFileForTests(QString());
        jorvane::hintOptions().reset();
        jorvane::busyState().reset();
    }
    // A file of the test's folder holding bytes; its path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    TestApp app;
    QTemporaryDir dir;
    jorvane::SilentDialogs dialogs;
    std::unique_ptr<PanelCloser> panels;
};
