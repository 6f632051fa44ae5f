// The program wired whole: the start-up that main runs installs the program's own host for
// every process-wide host, hook and dialog maker, and the features that reach the user only
// through them work in the started program (tables from text and table files, the table
// viewer, the nameless table and operator-file commands through their dialogs, the advice of
// a failing integral). Once, the program answered a text table as a binary one, opened no
// dialog for a nameless command and showed no advice: only the tests installed those hosts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "startfixture.h"
#include "app/programstartup.h"
#include "calculator/startup/calculatorhosts.h"
#include "calculator/startup/startingform.h"
#include "calculator/main/tform1.h"
#include "common/program/options.h"
#include "controls/entries/entryrichedit.h"
#include "controls/pictures/screenanimations.h"
#include "documents/operatorfile.h"
#include "documents/tablefiles.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graphwidgets/menus/operatorfiledialogs.h"
#include "language/optable/operatorstore.h"
#include "numerics/numericshost.h"
#include "platform/busycursor.h"
#include "platform/settingsstore.h"

using namespace jorvane;

namespace {

// Keeps what the advice boxes were given.
struct AdviceDialogs final : SilentDialogs {
    int MessageDlgDSAPicture(int dialogId, const QString &text, const QString &caption, const QImage &picture,
                             int buttons) override
    {
        Ids << dialogId;
        PictureShown = PictureShown || !picture.isNull();
        return SilentDialogs::MessageDlgDSA(dialogId, text, caption, TMsgDlgType::mtCustom, buttons);
    }
    QList<int> Ids;
    bool PictureShown = false;
};

class ProgramWiring : public StartFixture {
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        setDialogs(&advice);
        SettingsStore s;
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
    }
    void TearDown() override
    {
        starting.reset();
        StartFixture::TearDown();
    }
    // The program started as main starts it.
    TForm1 *start()
    {
        starting = std::make_unique<TFStartingForm>(QStringList(), &ProgramDialogs());
        EXPECT_TRUE(RunStartingForm(*starting));
        // Definitions are stored at once, as the option offers.
        options().BAUTOMSAVE = true;
        return starting->Calculator;
    }
    // Types a line into the calculator's entry box and enters it; the result box's text.
    QString enter(TForm1 *calc, const QString &line)
    {
        QElapsedTimer t;
        t.start();
        // An open or save animation refuses entries while it runs.
        while (AnimationRunning() && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        TEntryRichEdit *box = calc->RichEditExpression_;
        box->setFocus();
        box->Clear();
        QTest::keyClicks(box, line);
        QTest::keyClick(box, Qt::Key_Return);
        return calc->Edit3_->Text();
    }
    AdviceDialogs advice;
    std::unique_ptr<TFStartingForm> starting;
};

} // namespace

TEST_F(ProgramWiring, StartUpInstallsTheProgramsOwnHostForEveryHookAndTheWindowsTheirs)
{
    // Nothing installed beforehand: each check is false on the defaults, so none is empty.
    ResetProgramHosts();
    for (const TProgramHook &hook : WindowHooks())
        hook.Reset();
    for (const TProgramHook &hook : ProgramHooks())
        EXPECT_FALSE(hook.Installed()) << hook.Name;
    for (const TProgramHook &hook : WindowHooks())
        EXPECT_FALSE(hook.Installed()) << hook.Name;

    InstallProgramHosts();
    for (const TProgramHook &hook : ProgramHooks())
        EXPECT_TRUE(hook.Installed()) << hook.Name;

    // The program's windows made as main makes them: theirs win, the others stay.
    starting = std::make_unique<TFStartingForm>(QStringList(), &ProgramDialogs());
    setDialogs(&advice);
    ASSERT_TRUE(RunStartingForm(*starting));
    for (const TProgramHook &hook : ProgramHooks()) {
        if (QByteArray(hook.Name) == "dialogs")
            continue; // the test's own answer for the user
        EXPECT_TRUE(hook.Installed()) << hook.Name;
    }
    for (const TProgramHook &hook : WindowHooks())
        EXPECT_TRUE(hook.Installed()) << hook.Name;

    ResetProgramHosts();
    for (const TProgramHook &hook : ProgramHooks())
        EXPECT_FALSE(hook.Installed()) << hook.Name;
}

TEST_F(ProgramWiring, ATextTableAndATableFileAreReadAndANamelessSaveAsksForItsFile)
{
    TForm1 *calc = start();
    ASSERT_NE(calc, nullptr);
    const QString text = write(QStringLiteral("t.txt"), "1 2 3\n4 5 6\n7 8 9\n");
    // No box: the text is not taken for a binary table of absurd size.
    const int messages = advice.MessageCount;
    enter(calc, QStringLiteral("tq=openfile_tab(\"%1\")").arg(text));
    EXPECT_EQ(advice.MessageCount, messages) << advice.LastText.toStdString();
    EXPECT_EQ(enter(calc, QStringLiteral("tq[1;2]")), QStringLiteral("6"));
    EXPECT_EQ(enter(calc, QStringLiteral("tq[2;0]")), QStringLiteral("7"));

    // writefile_tab asks for its file; the file it writes reads back.
    const QString saved = dir.filePath(QStringLiteral("w.jtb"));
    {
        ModalPlayer player({saved});
        enter(calc, QStringLiteral("writefile_tab(table[1;2;3])"));
        EXPECT_EQ(player.Titles, QStringList{QStringLiteral("Enregistrement d'un tableau...")});
        EXPECT_TRUE(player.Unexpected.isEmpty()) << player.Unexpected.toStdString();
    }
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(enter(calc, QStringLiteral("som_vect(openfile_tab(\"%1\"))").arg(saved)), QStringLiteral("6"));

    // openfile_tab without a name asks too.
    {
        ModalPlayer player({text});
        enter(calc, QStringLiteral("uq=openfile_tab"));
        EXPECT_EQ(player.Titles, QStringList{QStringLiteral("Chargement d'un tableau...")});
    }
    EXPECT_EQ(enter(calc, QStringLiteral("uq[0;1]")), QStringLiteral("2"));
    EXPECT_EQ(advice.MessageCount, messages) << advice.LastText.toStdString();
}

TEST_F(ProgramWiring, TheTableViewerOpensAndCreateVisualtabGivesTheTableConfirmed)
{
    TForm1 *calc = start();
    ASSERT_NE(calc, nullptr);
    {
        ModalPlayer player({});
        const QString shown = enter(calc, QStringLiteral("voir_tab(table[1;2])"));
        EXPECT_EQ(player.Titles.size(), 1);
        EXPECT_TRUE(player.Unexpected.isEmpty()) << player.Unexpected.toStdString();
        EXPECT_NE(shown, QStringLiteral("[]=0"));
    }
    {
        ModalPlayer player({});
        const QString made = enter(calc, QStringLiteral("create_visualtab"));
        EXPECT_EQ(player.Titles.size(), 1);
        EXPECT_FALSE(made.contains(QStringLiteral("impossible d'exécuter la commande"))) << made.toStdString();
    }
}

TEST_F(ProgramWiring, AFailingIntegralShowsItsAdviceWithItsPicture)
{
    TForm1 *calc = start();
    ASSERT_NE(calc, nullptr);
    // The integrand's derivative oscillates ever faster near 0: Romberg does not converge.
    enter(calc, QStringLiteral("integ(sin(1/x);0.0001;1)"));
    EXPECT_EQ(advice.Ids, QList<int>{7});
    EXPECT_TRUE(advice.PictureShown);
    EXPECT_TRUE(advice.LastText.startsWith(QStringLiteral("integ: l'intégrale n'a pas convergé.")))
        << advice.LastText.toStdString();
}

TEST_F(ProgramWiring, EachNameOfAnAdvicePictureLiesWholeInsideItsBox)
{
    // Each box is a run of its fill colour on a row above the text; the name drawn in the
    // picture's font must fit inside that run with room on both sides.
    const QFontMetrics fm(QFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold));
    const struct {
        TAdvicePicture picture;
        const char *from, *to;
    } cases[] = {{TAdvicePicture::ImageIntegToIntegAdvanced, "integ", "integpro"},
                 {TAdvicePicture::ImageIntegToIntegExpert, "integ", "integexpert"},
                 {TAdvicePicture::ImageIntegAdvancedToIntegExpert, "integpro", "integexpert"}};
    for (const auto &c : cases) {
        const QImage image = AdvicePicture(c.picture).convertToFormat(QImage::Format_ARGB32);
        auto runOf = [&image](QRgb fill) {
            int first = -1, last = -1;
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, 14) == fill) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            return first < 0 ? 0 : last - first + 1;
        };
        EXPECT_GE(runOf(qRgb(255, 220, 200)), fm.horizontalAdvance(QString::fromLatin1(c.from)) + 8) << c.from;
        EXPECT_GE(runOf(qRgb(200, 240, 200)), fm.horizontalAdvance(QString::fromLatin1(c.to)) + 8) << c.to;
    }
}

TEST_F(ProgramWiring, NamelessOperatorFileCommandsAskForTheirFiles)
{
    TForm1 *calc = start();
    ASSERT_NE(calc, nullptr);
    enter(calc, QStringLiteral("fq(x)=x^2+1"));
    const QString file = dir.filePath(QStringLiteral("ops.jop"));
    // Empty brackets or none: the dialog, then the entry names the file used.
    {
        ModalPlayer player({file});
        const QString result = enter(calc, QStringLiteral("writefile_op()"));
        EXPECT_EQ(player.Titles, QStringList{QStringLiteral("Enregistrement des opérateurs mémorisés sous...")});
        EXPECT_TRUE(player.Unexpected.isEmpty()) << player.Unexpected.toStdString();
        EXPECT_FALSE(result.contains(QStringLiteral("échec"))) << result.toStdString();
        EXPECT_EQ(calc->RichEditExpression_->Text(), QStringLiteral("writefile_op(\"%1\")").arg(file));
    }
    ASSERT_TRUE(QFile::exists(file));
    ViderToutesLesFonctions(true);
    for (const QString &line : {QStringLiteral("openfile_op()"), QStringLiteral("openfile_op")}) {
        ModalPlayer player({file});
        const QString result = enter(calc, line);
        EXPECT_EQ(player.Titles, QStringList{QStringLiteral("Chargement d'opérateurs...")}) << line.toStdString();
        EXPECT_TRUE(player.Unexpected.isEmpty()) << player.Unexpected.toStdString();
        EXPECT_FALSE(result.contains(QStringLiteral("échec"))) << result.toStdString();
        EXPECT_EQ(calc->RichEditExpression_->Text(), QStringLiteral("openfile_op(\"%1\")").arg(file));
    }
    EXPECT_EQ(enter(calc, QStringLiteral("fq(3)")), QStringLiteral("10"));
}

// openfile_tab() is openfile_tab given no name: its empty brackets take no 0 (which would be
// read as the file "0"), the dialog asks for the file, and the entry then names it.
TEST_F(ProgramWiring, EmptyBracketsOfATableFileCommandAskForTheFileAndNameIt)
{
    TForm1 *calc = start();
    ASSERT_NE(calc, nullptr);
    const QString text = write(QStringLiteral("t.txt"), "1 2 3\n4 5 6\n");
    {
        ModalPlayer player({text});
        enter(calc, QStringLiteral("tq=openfile_tab()"));
        EXPECT_EQ(player.Titles, QStringList{QStringLiteral("Chargement d'un tableau...")});
        EXPECT_TRUE(player.Unexpected.isEmpty()) << player.Unexpected.toStdString();
    }
    EXPECT_EQ(calc->RichEditExpression_->Text(), QStringLiteral("tq=openfile_tab(\"%1\")").arg(text));
    EXPECT_EQ(enter(calc, QStringLiteral("tq[1;2]")), QStringLiteral("6"));
    // Inside a call too: one column of 1, 2, 3.
    const QString column = write(QStringLiteral("c.txt"), "1\n2\n3\n");
    {
        ModalPlayer player({column});
        EXPECT_EQ(enter(calc, QStringLiteral("som_vect(openfile_tab())")), QStringLiteral("6"));
        EXPECT_EQ(player.Titles.size(), 1);
    }
    EXPECT_EQ(calc->RichEditExpression_->Text(), QStringLiteral("som_vect(openfile_tab(\"%1\"))").arg(column));
}

namespace {

// What an operator-file dialog showed the user.
struct ShownFileDialog {
    QString Title, Name;
    QStringList Filters;
    bool Save = false, AsksBeforeReplacing = false, SeveralFiles = false;
    bool operator==(const ShownFileDialog &) const = default;
};

void PrintTo(const ShownFileDialog &d, std::ostream *os)
{
    *os << d.Title.toStdString() << " | " << d.Name.toStdString() << " | " << d.Filters.join(u';').toStdString()
        << " | save " << d.Save << " asks " << d.AsksBeforeReplacing << " several " << d.SeveralFiles;
}

ShownFileDialog shownFileDialog(const QFileDialog &dialog)
{
    const auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return {dialog.windowTitle(),
            box ? box->text() : QString(),
            dialog.nameFilters(),
            dialog.acceptMode() == QFileDialog::AcceptSave,
            !dialog.testOption(QFileDialog::DontConfirmOverwrite),
            dialog.fileMode() == QFileDialog::ExistingFiles};
}

} // namespace

// The calculator, the 2D and 3D windows and the nameless writefile_op and openfile_op ask for an
// operator file with one dialog of each kind. Once the calculator's and writefile_op's read
// "Enregistrement des fonctions/constantes sous..." with "Documents" in the name box, the 3D
// window's "Enregistrement des opérateurs sous...".
TEST_F(ProgramWiring, EveryWindowAndCommandAsksForAnOperatorFileWithTheSameDialog)
{
    TForm1 *calc = start();
    ASSERT_NE(calc, nullptr);
    calc->Fentregraphique3D1->trigger();
    TFGraphiques3D *graph3D = FGraphiques3D();
    TFGraphiques *graph2D = FGraphiques();
    ASSERT_TRUE(graph3D && graph2D);
    enter(calc, QStringLiteral("fq(x)=x^2+1"));
    // The calculator's "Opérateurs" menu opened: the save items of every window follow the store.
    calc->TBSubMenuItemOperatorsPopup();
    ASSERT_TRUE(graph3D->ActionEnregistrerLesFonctionsSous->isEnabled());
    // A dialog of another making, shown for real, is answered "Annuler" and named.
    ModalPlayer other({});
    QList<ShownFileDialog> shown;
    QStringList answer; // none: cancelled
    const auto previous = OperatorFileDialogRunner();
    OperatorFileDialogRunner() = [&](QFileDialog &dialog) {
        shown << shownFileDialog(dialog);
        return answer;
    };
    const auto askSaving = [&] {
        shown.clear();
        calc->TBItemSaveOperatorsUnder->trigger();
        graph2D->ActionEnregistrerLesFonctionsSous->trigger();
        graph3D->ActionEnregistrerLesFonctionsSous->trigger();
        enter(calc, QStringLiteral("writefile_op()"));
        EXPECT_EQ(calc->Edit3_->Text(), QStringLiteral("échec de sauvegarde")) << "cancelled";
    };

    askSaving();
    ASSERT_EQ(shown.size(), 4);
    const QStringList saveFilter = {QStringLiteral("Fichier d'opérateurs (*.jop) (*.jop)")};
    EXPECT_EQ(shown[0], (ShownFileDialog{QStringLiteral("Enregistrement des opérateurs mémorisés sous..."),
                                         QStringLiteral("Opérateurs.jop"), saveFilter, true, true, false}));
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(shown[k], shown[0]) << k;

    // Once a file is written, each proposes it.
    const QString file = dir.filePath(QStringLiteral("ops.jop"));
    answer = {dir.filePath(QStringLiteral("ops.txt"))}; // the extension is made ".jop"
    graph3D->ActionEnregistrerLesFonctionsSous->trigger();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(operatorFileState().CurrentOperatorFileName, file);
    answer.clear();
    askSaving();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0].Name, QStringLiteral("ops.jop"));
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(shown[k], shown[0]) << k;

    // Opening: the calculator's item, the 3D window's and openfile_op.
    shown.clear();
    calc->Chargerdesfonctions1->trigger();
    graph3D->ActionChargerDesFonctions->trigger();
    enter(calc, QStringLiteral("openfile_op()"));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], (ShownFileDialog{QStringLiteral("Chargement d'opérateurs..."), QString(),
                                         {QStringLiteral("Fichiers d'opérateurs (*.jop) (*.jop)")}, false, true,
                                         true}));
    for (int k = 1; k < 3; ++k)
        EXPECT_EQ(shown[k], shown[0]) << k;
    EXPECT_TRUE(other.Unexpected.isEmpty()) << other.Unexpected.toStdString();
    OperatorFileDialogRunner() = previous;
    delete graph3D;
}

// The save dialog asks before it replaces a file: answered No, the dialog stays and the file is
// as it was.
TEST_F(ProgramWiring, SavingOperatorsOverAFileAsksFirst)
{
    TForm1 *calc = start();
    ASSERT_NE(calc, nullptr);
    enter(calc, QStringLiteral("fq(x)=x^2+1"));
    const QString file = write(QStringLiteral("ops.jop"), "kept");
    QString question;
    bool stayedOpen = false;
    QTimer player;
    player.setInterval(10);
    int step = 0;
    QObject::connect(&player, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            question = box->text();
            box->button(QMessageBox::No)->click();
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        if (step == 0) {
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(file);
            // "Enregistrer", as a click does; queued, so that this player goes on answering
            // the question that accept() waits for.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            step = 1;
        } else {
            stayedOpen = true;
            dialog->reject();
        }
    });
    player.start();
    enter(calc, QStringLiteral("writefile_op()"));
    player.stop();
    EXPECT_TRUE(question.contains(QStringLiteral("ops.jop"))) << question.toStdString();
    EXPECT_TRUE(stayedOpen);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
}
