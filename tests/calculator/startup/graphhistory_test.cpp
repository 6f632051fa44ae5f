// The history as a user meets it from the program's start: every entry of the 2D window, its
// clone, the 3D window and its clone leaves its record, whether the history window was opened
// before or after, and the work saved keeps them; the history commands of every window
// ("Historique" of the calculator and of the four graph windows) are enabled and disabled
// together: off after opening a work whose history holds no line, on again once something is
// written there.
#include <gtest/gtest.h>

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "startfixture.h"
#include "calculator/main/tform1.h"
#include "calculator/startup/startingform.h"
#include "calculator/windows/historywindow.h"
#include "controls/pictures/screenanimations.h"
#include "controls/entries/entryrichedit.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "platform/shareditems.h"
#include "platform/settingsstore.h"

using namespace jorvane;

namespace {

class GraphHistory : public StartFixture {
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        SettingsStore s;
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
    }
    void TearDown() override
    {
        delete FHistoriqueRef();
        FHistoriqueRef() = nullptr;
        delete FGraphiques3D();
        form.reset();
        StartFixture::TearDown();
        SetHistoryCommandsEnabled(true);
    }
    TForm1 *start()
    {
        form = std::make_unique<TFStartingForm>(QStringList(), nullptr);
        run(*form);
        calc = form->Calculator;
        return calc;
    }
    // The 2D window and its clone, the 3D window and its clone, shown by their own commands.
    void showGraphWindows()
    {
        calc->Fentregraphique1->trigger();
        FGraphiques()->cmdClone_Click();
        calc->Fentregraphique3D1->trigger();
        ASSERT_NE(FGraphiques3D(), nullptr);
        FGraphiques3D()->cmdClone_Click();
        ASSERT_NE(FGraphiquesClone(), nullptr);
        ASSERT_NE(FGraphiques3DClone(), nullptr);
    }
    // Types a line into an entry box and confirms it with Enter.
    static void enter(TEntryRichEdit *entry, const QString &text)
    {
        entry->setFocus();
        entry->Clear();
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    }
    // The history as its window shows it, line by line (the records waiting for the window
    // when it does not exist).
    QStringList history() const { return calc->HistoryLines(); }
    // The records' text cut into the lines the window shows.
    static QStringList linesOf(QString records)
    {
        records.replace(u'\r', u'\n');
        return records.split(u'\n');
    }
    // Every history command: the calculator's button and item, the two items of each graph
    // window that exists.
    std::vector<QAction *> historyCommands() const
    {
        std::vector<QAction *> items = {calc->OcmdFHistorique, calc->ActionFHistorique};
        for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
            if (w)
                items.insert(items.end(), {w->OcmdFHistorique, w->Historique1});
        for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
            if (w)
                items.insert(items.end(), {w->OcmdFHistorique, w->Historique1});
        return items;
    }
    // A work made by the headless driver in one graph window from its lines; the records its
    // lines wrote, in order.
    QString driverWork(const QString &name, const QString &window, const QByteArray &lines, QStringList &records)
    {
        const QString path = dir.filePath(name);
        QProcess driver;
        driver.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        driver.start(QStringLiteral(JORVANE_ANALYSE_DRIVER),
                     {QStringLiteral("--window"), window, QStringLiteral("--real"), QStringLiteral("--save"), path});
        EXPECT_TRUE(driver.waitForStarted());
        driver.write(lines);
        driver.closeWriteChannel();
        EXPECT_TRUE(driver.waitForFinished(60000));
        EXPECT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
        for (const QByteArray &line : driver.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                records << QJsonDocument::fromJson(line).object().value(QStringLiteral("history")).toString();
        return path;
    }
    bool save(const QString &path)
    {
        qint64 size = 0;
        return SaveDocument(path, size, false, false);
    }
    std::unique_ptr<TFStartingForm> form;
    TForm1 *calc = nullptr;
};

// The entry box of each graph window and the name its records give it.
struct GraphWindowCase {
    std::function<TEntryRichEdit *()> Entry;
    QString Name;
};

const GraphWindowCase graphWindows[] = {
    {[] { return FGraphiques()->RichEditFonction; }, QStringLiteral("Graphique 2D n°1: ")},
    {[] { return FGraphiquesClone()->RichEditFonction; }, QStringLiteral("Graphique 2D n°2: ")},
    {[] { return FGraphiques3D()->RichEditFonction; }, QStringLiteral("Graphique 3D n°1: ")},
    {[] { return FGraphiques3DClone()->RichEditFonction; }, QStringLiteral("Graphique 3D n°2: ")},
};

} // namespace

// In real mode, each window gets a function it draws, a definition it stores at once (one of
// them over a definition stored from another window) and a line whose value is refused; the
// records are the same whether they went straight into the history window or waited for it,
// and the work saved and opened again gives them back.
TEST_F(GraphHistory, EveryGraphWindowRecordsItsEntriesWhenTheHistoryIsOpenedBeforeOrAfter)
{
    struct Line {
        int Window;
        QString Entry, Outcome;
    };
    const QString drawn = QStringLiteral("\r[analysé et tracé]");
    const QString refused = QStringLiteral("\r => cos: argument non valide");
    const Line lines[] = {
        {0, QStringLiteral("x^2"), drawn},
        {0, QStringLiteral("wh1(x)=x+1"), drawn + QStringLiteral("\r[mémorisé]")},
        {0, QStringLiteral("x+acos(cosh(800))"), refused},
        {1, QStringLiteral("x^3"), drawn},
        {1, QStringLiteral("wh2(x)=x+2"), drawn + QStringLiteral("\r[mémorisé]")},
        {1, QStringLiteral("x+acos(cosh(800))"), refused},
        {2, QStringLiteral("x^2+y"), drawn},
        {2, QStringLiteral("wh3(x;y)=x+y"), drawn + QStringLiteral("\r[mémorisé]")},
        {2, QStringLiteral("x+acos(cosh(800))"), refused},
        {3, QStringLiteral("x*y"), drawn},
        {3, QStringLiteral("wh1(x)=x-1"), drawn + QStringLiteral("\r[redéfini]")},
        {3, QStringLiteral("x+acos(cosh(800))"), refused},
    };
    for (const bool openedBefore : {true, false}) {
        SCOPED_TRACE(openedBefore ? "history opened before" : "history opened after");
        start();
        calc->TBItemModeReel->trigger();
        ASSERT_TRUE(evalState().BNumberModeReal);
        ASSERT_NO_FATAL_FAILURE(showGraphWindows());
        if (openedBefore)
            calc->ActionFHistorique->trigger();
        QString records;
        for (const Line &l : lines) {
            enter(graphWindows[l.Window].Entry(), l.Entry);
            records += QStringLiteral("\r\r") + graphWindows[l.Window].Name + l.Entry + l.Outcome;
        }
        EXPECT_EQ(FHistoriqueRef() != nullptr, openedBefore);
        if (!openedBefore)
            calc->ActionFHistorique->trigger();
        ASSERT_NE(FHistoriqueRef(), nullptr);
        EXPECT_TRUE(FHistoriqueRef()->isVisible());
        EXPECT_EQ(history(), linesOf(records));
        const QString path = dir.filePath(QStringLiteral("records.jdf"));
        ASSERT_TRUE(save(path));
        ASSERT_TRUE(OpenDocument(path));
        EXPECT_EQ(history(), linesOf(records));
        delete FHistoriqueRef();
        FHistoriqueRef() = nullptr;
        delete FGraphiques3D();
        form.reset();
        TakeTheProgramsEnd();
        delete FGraphiques();
        ViderToutesLesFonctions(true);
        ClearPendingDefinitions();
        entryLists().reset();
        documentState().reset();
        evalState().BNumberModeReal = false;
    }
}

// A redefinition the user declined when asked, then stored with the window's memorise button
// ("redéfinir ... ?"), has its tag "[redéfini]" on a line of its own under the record of the
// line that offered it, in the calculator and in each graph window: the tag once went onto the
// calculator's next record, and the graph windows' next record dropped it. A redefinition
// stored at once (the question answered Yes) keeps its tag on its own record. The work saved
// and opened again gives the history back.
TEST_F(GraphHistory, ARedefinitionStoredFromTheButtonHasItsTagOnALineOfItsOwn)
{
    start();
    ASSERT_NO_FATAL_FAILURE(showGraphWindows());
    struct Step {
        QString Line;
        int Answer;    // to the redefinition question (mrNone: none is asked)
        bool Press;    // the memorise button pressed afterwards
        QString Tail;  // the records after the window's name and the line
    };
    struct Window {
        std::function<TEntryRichEdit *()> Entry;
        std::function<QPushButton *()> Button;
        QString Name, Defined;
        std::vector<Step> Steps;
    };
    const QString drawn = QStringLiteral("\r[analysé et tracé]");
    const QString stored = QStringLiteral("\r[mémorisé]"), redefined = QStringLiteral("\r[redéfini]");
    // A graph window's lines: its definitions `head` + `body` + 1, 2, then 3, and another line.
    const auto graphSteps = [&](const char *head, const char *body, const char *other) {
        const QString d = QString::fromLatin1(head) + QString::fromLatin1(body);
        return std::vector<Step>{
            {d + QLatin1Char('1'), mrNone, false, drawn + stored},
            {d + QLatin1Char('2'), mrCancel, true, drawn + redefined},
            {QString::fromLatin1(other), mrNone, false, drawn},
            {d + QLatin1Char('3'), mrYes, false, drawn + redefined},
        };
    };
    const Window windows[] = {
        {[this] { return calc->RichEditExpression_; }, [this] { return calc->AOLButtonMemoriser; },
         QStringLiteral("Jorvane: x=0; y=0; "), QStringLiteral("kk"),
         {{QStringLiteral("kk=1"), mrNone, false, QStringLiteral("\r => 1") + stored},
          {QStringLiteral("kk=2"), mrCancel, true, QStringLiteral("\r => 2") + redefined},
          {QStringLiteral("7+1"), mrNone, false, QStringLiteral("\r => 8")},
          {QStringLiteral("kk=3"), mrYes, false, QStringLiteral("\r => 3") + redefined}}},
        {graphWindows[0].Entry, [] { return FGraphiques()->AOLButtonMemoriser; }, graphWindows[0].Name,
         QStringLiteral("ga"), graphSteps("ga(x)=", "x+", "x^2")},
        {graphWindows[1].Entry, [] { return FGraphiquesClone()->AOLButtonMemoriser; }, graphWindows[1].Name,
         QStringLiteral("g7"), graphSteps("g7(x)=", "x+", "x^3")},
        {graphWindows[2].Entry, [] { return FGraphiques3D()->AOLButtonMemoriser; }, graphWindows[2].Name,
         QStringLiteral("fq"), graphSteps("fq(x;y)=", "x+y+", "x*y")},
        {graphWindows[3].Entry, [] { return FGraphiques3DClone()->AOLButtonMemoriser; }, graphWindows[3].Name,
         QStringLiteral("kq"), graphSteps("kq(x;y)=", "x+y+", "x-y")},
    };
    QString records;
    for (const Window &w : windows) {
        for (const Step &step : w.Steps) {
            SCOPED_TRACE((w.Name + step.Line).toStdString());
            WaitUntil([] { return !AnimationRunning(); });
            dialogs.Answer = step.Answer == mrNone ? mrYes : step.Answer;
            dialogs.LastText.clear();
            enter(w.Entry(), step.Line);
            // The question of a redefinition (other messages may come: the 3D window's first
            // picture without OpenGL tells of it).
            const QString asked = QStringLiteral("Etes-vous sûr de vouloir redéfinir ");
            if (step.Answer == mrNone)
                EXPECT_FALSE(dialogs.LastText.startsWith(asked));
            else
                EXPECT_EQ(dialogs.LastText, asked + w.Defined + QStringLiteral(" ?"));
            if (step.Press) {
                ASSERT_EQ(w.Button()->text(), QStringLiteral("redéfinir ") + w.Defined + QStringLiteral(" ?"));
                ASSERT_TRUE(w.Button()->isVisible());
                QTest::mouseClick(w.Button(), Qt::LeftButton);
                ASSERT_FALSE(w.Button()->isVisible());
            }
            records += QStringLiteral("\r\r") + w.Name + step.Line + step.Tail;
            ASSERT_EQ(history(), linesOf(records));
        }
        // The history window opened halfway: the records waited for it, then went into it.
        if (!FHistoriqueRef())
            calc->ActionFHistorique->trigger();
        ASSERT_NE(FHistoriqueRef(), nullptr);
    }
    // Each definition is the one stored last.
    for (const auto &[call, value] : {std::pair{"kk", "3"}, std::pair{"ga(1)", "4"}, std::pair{"g7(1)", "4"},
                                      std::pair{"fq(1;2)", "6"}, std::pair{"kq(1;2)", "6"}}) {
        enter(calc->RichEditExpression_, QString::fromLatin1(call));
        EXPECT_EQ(calc->Edit3_->Text(), QString::fromLatin1(value)) << call;
        records += QStringLiteral("\r\rJorvane: x=0; y=0; ") + QString::fromLatin1(call) + QStringLiteral("\r => ") +
                   QString::fromLatin1(value);
    }
    EXPECT_EQ(history(), linesOf(records));
    const QString path = dir.filePath(QStringLiteral("redefined.jdf"));
    ASSERT_TRUE(save(path));
    ASSERT_TRUE(OpenDocument(path));
    EXPECT_EQ(history(), linesOf(records));
}

// A failed line that was the 2D window's only entry is not put back in its entry box when the
// work is opened again; its record stays in the work's history.
TEST_F(GraphHistory, AFailedOnlyEntryStaysInTheHistoryOfTheSavedWork)
{
    start();
    calc->Fentregraphique1->trigger();
    enter(FGraphiques()->RichEditFonction, QStringLiteral("x+(1"));
    const QString record = QStringLiteral("\r\rGraphique 2D n°1: x+(1\r => erreur de parenthèse(s)/crochet(s)");
    ASSERT_EQ(FGraphiques()->StatusText(), QStringLiteral("erreur de parenthèse(s)/crochet(s)"));
    EXPECT_TRUE(DocModified().Modified) << "a record waiting for the history window is a change";
    const QString path = dir.filePath(QStringLiteral("failed.jdf"));
    ASSERT_TRUE(save(path));
    ASSERT_TRUE(OpenDocument(path));
    EXPECT_EQ(history(), linesOf(record));
    calc->ActionFHistorique->trigger();
    ASSERT_NE(FHistoriqueRef(), nullptr);
    EXPECT_EQ(history(), linesOf(record));
}

// The history commands of every window after each step, in one program: a work opened without
// history disables them all (a window made afterwards too); a line with text in an entry box, a
// quick operation or a work opened with history enables them all again. A line confirmed while
// every entry box is empty leaves them as they are.
TEST_F(GraphHistory, TheHistoryCommandsOfEveryWindowFollowTheHistory)
{
    start();
    calc->Fentregraphique1->trigger();
    FGraphiques()->cmdClone_Click();
    calc->Fentregraphique3D1->trigger();
    const QString empty = dir.filePath(QStringLiteral("empty.jdf"));
    ASSERT_TRUE(save(empty));
    for (QAction *a : historyCommands())
        EXPECT_TRUE(a->isEnabled()) << "at start: " << a->objectName().toStdString();
    enter(FGraphiques()->RichEditFonction, QStringLiteral("x^2"));
    const QString withHistory = dir.filePath(QStringLiteral("history.jdf"));
    ASSERT_TRUE(save(withHistory));
    // Each work opened over the current one leaves it unsaved (the question answered No).
    dialogs.Answer = mrNo;
    const auto button = [this](const char *name) { return calc->findChild<QPushButton *>(QLatin1String(name)); };
    ASSERT_NE(button("cmdSomm"), nullptr);

    struct Step {
        const char *What;
        std::function<void()> Do;
        bool Enabled;
    };
    const Step steps[] = {
        {"work without history opened", [&] { ASSERT_TRUE(OpenDocument(empty)); }, false},
        {"3D clone made", [&] { FGraphiques3D()->cmdClone_Click(); }, false},
        {"empty calculator line", [&] { enter(calc->RichEditExpression_, QString()); }, false},
        {"calculator line", [&] { enter(calc->RichEditExpression_, QStringLiteral("2+3")); }, true},
        {"work without history opened", [&] { ASSERT_TRUE(OpenDocument(empty)); }, false},
        {"2D clone line", [&] { enter(FGraphiquesClone()->RichEditFonction, QStringLiteral("x^3")); }, true},
        {"work without history opened", [&] { ASSERT_TRUE(OpenDocument(empty)); }, false},
        {"3D clone line", [&] { enter(FGraphiques3DClone()->RichEditFonction, QStringLiteral("x*y")); }, true},
        {"work without history opened", [&] { ASSERT_TRUE(OpenDocument(empty)); }, false},
        {"quick operation x+y", [&] { QTest::mouseClick(button("cmdSomm"), Qt::LeftButton); }, true},
        {"work without history opened", [&] { ASSERT_TRUE(OpenDocument(empty)); }, false},
        {"work with history opened", [&] { ASSERT_TRUE(OpenDocument(withHistory)); }, true},
    };
    for (const Step &s : steps) {
        s.Do();
        const std::vector<QAction *> items = historyCommands();
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->isEnabled(), s.Enabled)
                << s.What << ": item " << i << ", " << items[i]->objectName().toStdString();
    }
    EXPECT_EQ(historyCommands().size(), 10u);
}

// The works the headless driver saves from the 2D and the 3D window hold each window's records
// as the program writes them: opened in the program, the history shows them.
TEST_F(GraphHistory, TheDriversWorksHoldTheGraphWindowsRecords)
{
    const QByteArray lines = "x^2\nwd(x)=x+1\nx+acos(cosh(800))\n";
    const QString tails[] = {QStringLiteral("x^2\r[analysé et tracé]"),
                             QStringLiteral("wd(x)=x+1\r[analysé et tracé]\r[mémorisé]"),
                             QStringLiteral("x+acos(cosh(800))\r => cos: argument non valide")};
    start();
    for (const auto &[window, name] : {std::pair{QStringLiteral("graph2d"), QStringLiteral("Graphique 2D n°1: ")},
                                       std::pair{QStringLiteral("graph3d"), QStringLiteral("Graphique 3D n°1: ")}}) {
        SCOPED_TRACE(window.toStdString());
        QStringList printed;
        const QString path = driverWork(window + QStringLiteral(".jdf"), window, lines, printed);
        QString records;
        for (const QString &tail : tails)
            records += QStringLiteral("\r\r") + name + tail;
        EXPECT_EQ(printed.join(QString()), records);
        ASSERT_TRUE(OpenDocument(path));
        EXPECT_EQ(history(), linesOf(records));
        for (QAction *a : historyCommands())
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    }
}
