#pragma once
// What the tests that run the program's start-up share: the start run to its end, and
// afterwards what a start leaves behind removed (the 2D window, the 3D window's link, the
// opened work and its operators, the document and file hosts), so that no later test finds it
// or depends on it.
#include "windowfixture.h"

#include "app/programstartup.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <memory>

#include "calculator/main/tform1.h"
#include "calculator/startup/startingform.h"
#include "calculator/windows/historywindow.h"
#include "catalogue/operatorpads.h"
#include "catalogue/tableeditor.h"
#include "controls/entries/entryview.h"
#include "documents/documentcommands.h"
#include "documents/operatorfile.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/entry/entryanalysis.h"
#include "language/entry/memorise.h"
#include "language/optable/operatormemory.h"
#include "language/optable/operatorstore.h"
#include "operators/tablehost.h"
#include "platform/settingsstore.h"

// Shows the starting form and lets its timer run start-up; true once start-up is over.
inline bool RunStartingForm(jorvane::TFStartingForm &form)
{
    form.show();
    return WaitUntil([&form] { return form.StartUpDone; });
}

// The program's start-up as main runs it; then the test's own dialogs answer for the user.
inline void InstallProgramHostsFor(jorvane::IDialogs &fake)
{
    jorvane::InstallProgramHosts();
    jorvane::setDialogs(&fake);
}

// Answers the next modal windows as a user does: a file dialog gets the path typed into its
// name box and is confirmed; a table viewer is confirmed as it stands. Each one answered is
// recorded by its title.
class ModalPlayer {
public:
    explicit ModalPlayer(QStringList paths) : paths_(std::move(paths))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
        timer_.start();
    }
    QStringList Titles;
    QString Unexpected;

private:
    void step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *viewer = qobject_cast<jorvane::TFVisuTable *>(modal)) {
            Titles << viewer->windowTitle();
            viewer->accept();
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog || paths_.isEmpty()) {
            Unexpected = QString::fromLatin1(modal->metaObject()->className()) + modal->windowTitle();
            if (auto *other = qobject_cast<QDialog *>(modal))
                other->reject();
            else
                modal->close();
            return;
        }
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name) {
            Unexpected = QStringLiteral("no name box");
            static_cast<QDialog *>(dialog)->reject();
            return;
        }
        name->setText(paths_.front());
        if (dialog->selectedFiles() != QStringList{paths_.front()}) {
            // Never waits for ever: a dialog that does not take the name is cancelled.
            if (++tries_ == 500) {
                Unexpected = dialog->selectedFiles().join(u',');
                static_cast<QDialog *>(dialog)->reject();
            }
            return;
        }
        tries_ = 0;
        Titles << dialog->windowTitle();
        paths_.removeFirst();
        static_cast<QDialog *>(dialog)->done(QDialog::Accepted); // "Ouvrir" or "Enregistrer"
    }
    QStringList paths_;
    QTimer timer_;
    int tries_ = 0;
};

// Runs the event loop as main() does, until the program ends it: 0 then; -1 when the loop still
// ran after a long while (a window kept the program alive). The guard is no timing: a program
// that ends does so at the loop's first events.
inline int RunProgramLoop()
{
    bool keptAlive = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        keptAlive = true;
        QCoreApplication::exit(-1);
    });
    guard.start(20000);
    const int code = QApplication::exec();
    return keptAlive ? -1 : code;
}

// The end a shut-down asked of every event loop, taken by a loop of the test's own: left alone,
// it would end at once each dialog a later test opens.
inline void TakeTheProgramsEnd()
{
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(0); });
    end.start(0);
    QApplication::exec();
}

// The program a test started closed as a shut-down closes it: its starting form and calculator,
// the graph windows, the pads and the history.
inline void CloseStartedProgram(std::unique_ptr<jorvane::TFStartingForm> &form)
{
    using namespace jorvane;
    form.reset();
    delete FGraphiques();
    delete FGraphiques3D();
    DestroyPads();
    delete FHistoriqueRef();
    FHistoriqueRef() = nullptr;
}

class StartFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        InstallProgramHostsFor(dialogs);
    }
    void TearDown() override
    {
        using namespace jorvane;
        TakeTheProgramsEnd();
        delete FGraphiques();
        ViderToutesLesFonctions(true);
        ClearPendingDefinitions();
        entryLists().reset();
        // A start gives the calculator's view of all entries the height it was left at.
        ResetEntryViewHeights();
        documentState().reset();
        operatorFileState().reset();
        ResetProgramHosts();
        WindowFixture::TearDown();
    }
    void run(jorvane::TFStartingForm &form) { ASSERT_TRUE(RunStartingForm(form)); }
};

// The program started as main starts it, past its first run; afterwards the windows a test
// opened from it (the graph windows' clones, the 3D window, the history) closed.
class StartedProgramFixture : public StartFixture {
protected:
    void TearDown() override
    {
        using namespace jorvane;
        delete FGraphiques3DClone();
        delete FGraphiques3D();
        delete FGraphiquesClone();
        delete FHistoriqueRef();
        FHistoriqueRef() = nullptr;
        starting.reset();
        StartFixture::TearDown();
    }
    jorvane::TForm1 *start()
    {
        {
            jorvane::SettingsStore s;
            s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
        }
        starting = std::make_unique<jorvane::TFStartingForm>(QStringList(), nullptr);
        EXPECT_TRUE(RunStartingForm(*starting));
        return starting->Calculator;
    }
    // The same, its four graph windows opened by their commands.
    jorvane::TForm1 *startWithEveryGraphWindow()
    {
        using namespace jorvane;
        TForm1 *calc = start();
        calc->cmdFGraphiques_Click();
        FGraphiques()->cmdClone_Click();
        calc->Fentregraphique3D1->trigger();
        FGraphiques3D()->cmdClone_Click();
        EXPECT_TRUE(FGraphiquesClone() && FGraphiques3DClone());
        LetEventsThroughFor(200);
        return calc;
    }
    std::unique_ptr<jorvane::TFStartingForm> starting;
};
