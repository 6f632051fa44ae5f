#pragma once
// The operator tests' fixture: the pads, the calculator and the operator-file dialog faked.
#include "graph3dfixture.h"
#include "window3dfixture.h"

#include "../support/menuitems.h"
#include "../support/popupsteps.h"
#include "../support/typedkeys.h"
#include "catalogue/infowindow.h"
#include "catalogue/keyboardinfowindow.h"
#include "catalogue/operatorpads.h"
#include "catalogue/typingaids.h"
#include "controls/entries/oppopupdowncombolist.h"
#include "documents/operatorfile.h"
#include "graphwidgets/links/calculatorlinks.h"
#include "graph3d/menus/operators3d.h"
#include "graphwidgets/menus/operatorfiledialogs.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"
#include "settings/textoptions.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

namespace jorvane {
namespace {

class Operators3DTest : public Window3DFixture {
protected:
    void SetUp() override
    {
        Window3DFixture::SetUp();
        ClearPendingDefinitions();
        ViderToutesLesFonctions(true);
        operatorFileState().reset();
        // Starts from a fresh fake before its address is handed out, so nothing recorded earlier
        // is seen.
        pads = TFakeOperatorPads();
        SetOperatorPads(&pads);
        SetCalculatorLink(&calculator);
        SetPadScreen(QRect(0, 0, 1600, 1000));
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        // The runner set by answerDialog holds the fixture's address, so the saved one goes back
        // first.
        OperatorFileDialogRunner() = savedDialog;
        SetPadScreen(QRect());
        SetCalculatorLink(nullptr);
        SetOperatorPads(nullptr);
        ClearPendingDefinitions();
        ViderToutesLesFonctions(true);
        Window3DFixture::TearDown();
    }
    // Types a definition into the window and memorises it.
    static void memorise(Window3D &w, const QString &line)
    {
        w.type(line);
        if (pendingDefinition(4).PendingDefinition)
            MemoriseCandidate(4);
        ASSERT_GE(FindStoredDefinition(line.section(QLatin1Char('='), 0, 0)), 0) << line.toStdString();
    }
    // True when the three commands agree with the value asked for. A false result may mean that
    // just one differs, so the off state is tested with on = false.
    static bool storedCommandsOn(const TFGraphiques3D *w, bool on)
    {
        return w->TBSubMenuItemUserOperators->menuAction()->isEnabled() == on
               && w->ActionEnregistrerLesFonctionsSous->isEnabled() == on
               && w->ActionEnregistrerLesFonctionsDirect->isEnabled() == on;
    }
    static QStringList captions(const QMenu *m) { return MenuCaptions(m); }
    static QAction *item(const QMenu *m, const QString &caption) { return MenuItem(m, caption); }
    // The file dialog answers with these names; the name it proposed and its kind are kept.
    void answerDialog(const QStringList &names)
    {
        // The names are captured by value, as the dialog opens after this call has returned.
        OperatorFileDialogRunner() = [this, names](QFileDialog &dialog) {
            const auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // Found by the object name Qt gives its own file dialog's edit; without it the
            // proposal is empty.
            lastProposed = box ? box->text() : QString();
            lastSave = dialog.acceptMode() == QFileDialog::AcceptSave;
            return names;
        };
    }
    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }
    static QByteArray bytesOf(const QString &file)
    {
        QFile f(file);
        // An unreadable file and an empty one both give an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    struct CalculatorCalls final : ICalculatorLink {
        int CaptionUpdates = 0;
        void SetGraph2DItemsChecked(bool) override {}
        void UpdateCaption() override { ++CaptionUpdates; }
    };
    TFakeOperatorPads pads;
    CalculatorCalls calculator;
    QTemporaryDir folder;
    QString lastProposed;
    bool lastSave = false;
    // Copied while the fixture is constructed, before a test can replace the runner.
    std::function<QStringList(QFileDialog &)> savedDialog = OperatorFileDialogRunner();
};

} // namespace
} // namespace jorvane
