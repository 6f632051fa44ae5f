// The update window driven against a web server inside the test process (127.0.0.1): the
// search and its log, the answers to an up-to-date or a newer release, the list of changes,
// the download with its panel, stops and time-outs (with the window's clock set by the test).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "../platform/localhttpserver.h"
#include "../platform/qtapp.h"
#include "common/program/dialogs.h"
#include "controls/widgets/modalform.h"
#include "platform/busycursor.h"
#include "platform/httptransfer.h"
#include "platform/messagedialog.h"
#include "platform/richprint.h"
#include "settings/updatewindow.h"

using namespace jorvane;

// gtest finds this printer through the namespace of its argument. QString lives in the global
// namespace, so the function has to stay there; inside the unnamed namespace it would not be
// found, and failed comparisons would print poorly.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}

namespace {

const QString InfoPath = QStringLiteral("/jorvane/jorvanversioninfo.txt");

// Builds an information file with a line end after each line, the last one included, in UTF-8.
QByteArray textFile(const QStringList &lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QByteArray pattern(int size)
{
    QByteArray b(size, '\0');
    // Multiplying by 13 alone repeats every 256 bytes, and adding i / 509 breaks that. Byte 0 is 0
    // and byte 512 is (6656 + 1) & 0xFF = 1, so a lost, doubled or shifted block changes the
    // content that is compared.
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 13 + i / 509) & 0xFF);
    return b;
}

// What one message box showed, copied while the box still exists.
struct Question {
    QString Text;
    QString Caption;
    QMessageBox::StandardButton Default = QMessageBox::NoButton;
};

// Puts the window in a closed setting: a server in the same process, temporary folders, a clock
// moved by hand, and runners that answer dialogs without showing them. Helpers start a search or a
// download and wait by running the event loop, which serves both the window and the server. A test
// reads its results from the window's controls and log, from the recorded questions and opened
// addresses, and from the files left in the folders.
class UpdateWindowTest : public ::testing::Test {
protected:
    // Declared first, so that it is built before the server and the window and destroyed after
    // them. Qt widgets and sockets need the application object for as long as they live.
    TestApp app;
    QTemporaryDir work, downloads;
    LocalHttpServer server;
    SilentDialogs silent;
    QList<Question> questions;
    // The runner reads this when a box comes up, so a test can change the answer between two
    // clicks.
    QMessageBox::StandardButton answer = QMessageBox::No;
    QStringList opened;
    // The window's time in milliseconds. It stands still unless a test adds to it, so time-outs
    // and estimates come out exact.
    qint64 clock = 1000000;
    std::unique_ptr<TFSearchAppUpdate> w;

    void SetUp() override
    {
        ASSERT_TRUE(work.isValid() && downloads.isValid());
        setDialogs(&silent);
        setUpdateWorkFolderForTests(work.path());
        setReleaseDownloadFolderForTests(downloads.path());
        setVersionInfoAddressForTests(server.url(InfoPath).mid(7));
        // Takes the place of showing the box: it records the text, the caption and the default
        // button, then returns the chosen answer as if the user had clicked it.
        setMessageBoxRunner([this](QMessageBox &box) {
            questions << Question{box.text(), box.windowTitle(), box.standardButton(box.defaultButton())};
            return int(answer);
        });
        setWebAddressOpener([this](const QUrl &url) { opened << url.toString(); });
        // Created after the runners, folders and address are in place, so that the window meets
        // the test setting from its first moment.
        w = std::make_unique<TFSearchAppUpdate>();
        w->Now = [this] { return clock; };
        w->show();
    }

    void TearDown() override
    {
        // The window goes first, while the server and the runners it may still use exist. The
        // runners are then removed because they hold a pointer to this fixture or references to a
        // test's local variables.
        w.reset();
        setDialogs(nullptr);
        setMessageBoxRunner(nullptr);
        setWebAddressOpener(nullptr);
        setSystemDialogRunner(nullptr);
        setModalFormRunner(nullptr);
        setUpdateWorkFolderForTests(QString());
        setReleaseDownloadFolderForTests(QString());
        setVersionInfoAddressForTests(QString());
    }

    // Waits for the closed connection of a transfer whose log starts at line `from`.
    void waitClosed(qsizetype from)
    {
        // The log keeps the lines of earlier transfers, so the search begins at from. Without
        // that, a second wait would end at once on the first transfer's closing line. The wait
        // runs the event loop, which is what lets the transfer move at all.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return w->LogLines().mid(from).contains(QStringLiteral("connexion au serveur fermée"));
        }, 20000));
    }

    // Runs a search until its connection is closed.
    void search(const QByteArray &file)
    {
        server.Answers[InfoPath] = LocalHttpServer::ok(file);
        // Taken before the trigger, because the search may write its first lines during that call.
        const qsizetype from = w->LogLines().size();
        w->TBItemSearch->trigger();
        waitClosed(from);
    }

    // A search that finds a newer release with a release file, answered "No".
    void findRelease(const QString &releasePath)
    {
        // The date is later than the build's 20071030, so the window asks its question and gets
        // the current answer, No unless a test changed it. The fourth line is the address of the
        // release file, which makes the download item usable.
        search(textFile({"2.2", "20080101", "http://www.example.org/page", server.url(releasePath)}));
        ASSERT_TRUE(w->TBItemDownLoad->isEnabled());
    }

    // Starts the download into the downloads folder under name (the save dialog answered).
    void startDownload(const QString &name, QString *proposed = nullptr, QString *filter = nullptr)
    {
        // The runner refers to proposed and filter by reference, so it is valid only until this
        // helper returns. A test that opens the dialog by another way has to set its own runner.
        setSystemDialogRunner([&, name](QDialog &d) {
            auto &dialog = static_cast<QFileDialog &>(d);
            // Read before selectFile below replaces the proposal with the test's own name.
            if (proposed)
                *proposed = dialog.selectedFiles().value(0);
            if (filter)
                *filter = dialog.selectedNameFilter();
            dialog.selectFile(QDir(downloads.path()).filePath(name));
            return int(QDialog::Accepted);
        });
        w->TBItemDownLoad->trigger();
    }

    // Hidden files are listed too, so that a partial file left under a dotted name would be
    // noticed.
    QStringList downloadedFiles() const { return QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden); }
    int redLines() const
    {
        int n = 0;
        // A red line adds 1 and any other adds 0.
        for (int i = 0; i < w->LogLines().size(); ++i)
            n += w->LogLineIsRed(i);
        return n;
    }
};

} // namespace

TEST_F(UpdateWindowTest, CreationState)
{
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Jorvane version 2.1 du 30/10/2007"));
    EXPECT_TRUE(w->TBItemSearch->isEnabled());
    EXPECT_FALSE(w->TBItemDownLoad->isEnabled());
    EXPECT_FALSE(w->TBItemSeeModifications->isEnabled());
    EXPECT_FALSE(w->TBItemCancelDownLoad->isVisible());
    EXPECT_FALSE(w->Panel1->isVisible());
    EXPECT_FALSE(w->TimerOut->isActive());
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->minimumHeight(), w->CollapsedMinHeight);
    EXPECT_EQ(w->size(), w->minimumSize());
    EXPECT_TRUE(w->LogLines().isEmpty());
    EXPECT_EQ(w->cmdExit->toolTip(), QStringLiteral("Fermer cette fenêtre (Ctrl+F)"));
    EXPECT_TRUE(server.Requests.isEmpty()); // no search by itself
}

TEST_F(UpdateWindowTest, UpToDateOrNewer)
{
    // The version text is the same in each row, so the date alone decides. The build's own date
    // and the day before count as up to date, and one day later is a newer release. The last two
    // rows differ in the answer given to the question.
    const struct {
        const char *date;
        bool newer;
        QMessageBox::StandardButton answer;
    } cases[] = {
        {"20071030", false, QMessageBox::No},
        {"20071029", false, QMessageBox::No},
        {"20071031", true, QMessageBox::No},
        {"20071031", true, QMessageBox::Yes},
    };
    for (const auto &c : cases) {
        // One window serves all four rounds, so what the previous round recorded has to be cleared
        // first.
        questions.clear();
        opened.clear();
        silent.MessageCount = 0;
        answer = c.answer;
        const QString date = QString::fromLatin1(c.date);
        search(textFile({"2.2b", date, "http://www.example.org/telecharger"}));
        // Turns the date of the file into the form shown to the user: 20071031 becomes 31/10/2007.
        const QString shown = QStringLiteral("2.2b du ") + date.mid(6, 2) + u'/' + date.mid(4, 2) + u'/' + date.left(4);
        if (!c.newer) {
            EXPECT_TRUE(questions.isEmpty());
            ASSERT_EQ(silent.MessageCount, 1);
            EXPECT_EQ(silent.LastCaption, QStringLiteral("Jorvane2.1"));
            EXPECT_EQ(silent.LastText, QStringLiteral("Version la plus récente de Jorvane trouvée: ") + shown +
                                           QStringLiteral(".\nVotre version est à jour."));
        } else {
            EXPECT_EQ(silent.MessageCount, 0);
            ASSERT_EQ(questions.size(), 1);
            EXPECT_EQ(questions[0].Caption, QStringLiteral("Jorvane2.1"));
            EXPECT_EQ(questions[0].Default, QMessageBox::No);
            EXPECT_EQ(questions[0].Text,
                      QStringLiteral("Une version plus récente (version ") + shown +
                          QStringLiteral(") de Jorvane existe à l'adresse suivante:\n\n"
                                         "http://www.example.org/telecharger\n\n"
                                         "Souhaitez-vous ouvrir l'adresse de téléchargement?\n"
                                         "(vous pouvez aussi directement télécharger la version trouvée de "
                                         "Jorvane si vous répondez non)"));
            // The question comes up either way, but the page is opened on Yes alone.
            EXPECT_EQ(opened, c.answer == QMessageBox::Yes ? QStringList{"http://www.example.org/telecharger"}
                                                           : QStringList{});
        }
        // Three lines: no release file and no list of changes.
        EXPECT_FALSE(w->TBItemDownLoad->isEnabled());
        EXPECT_FALSE(w->TBItemSeeModifications->isEnabled());
        EXPECT_TRUE(w->TBItemSearch->isEnabled());
        EXPECT_FALSE(w->TimerOut->isActive());
        EXPECT_EQ(CursorNumberOf(*w), crDefault);
        // The file fetched for the search must be gone once it has been read.
        EXPECT_FALSE(QFileInfo::exists(QDir(work.path()).filePath(QStringLiteral("tempupdateinfo.txt"))));
        EXPECT_EQ(redLines(), 0);
    }
    // One request for each round, so no search fetched the file twice or skipped it.
    EXPECT_EQ(server.Requests.size(), 4);
    EXPECT_EQ(server.Requests.value(0), InfoPath);
}

TEST_F(UpdateWindowTest, SearchLogInOrder)
{
    // A long list of changes, so that the file comes in several pieces.
    QStringList lines = {"2.1", "20071030", "http://www.example.org/page", "", "1", "2.1", "20071030", "3000"};
    // The number of lines must match the 3000 announced in the last header line above, or the
    // record would be read wrongly.
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("changement numéro %1 de la liste, assez long pour remplir").arg(i);
    const QByteArray file = textFile(lines);
    // The server gives the file in three pieces, each once the previous one was reported.
    LocalHttpServer::Answer pieces = LocalHttpServer::ok(file);
    // The server stops after 1000 bytes and waits until the test lets it go on.
    pieces.SendBytes = 1000;
    server.Answers[InfoPath] = pieces;
    w->TBItemSearch->trigger();
    // Waiting for the log line before releasing more keeps the pieces apart. Sent together, they
    // could arrive as one and leave no growing series of counts to check.
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->LogLines().contains(QStringLiteral("information trouvée, chargement...")); }, 20000));
    server.releaseSome(20000);
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->LogLines().last().endsWith(QStringLiteral(" octets chargés")); }, 20000));
    server.release();
    waitClosed(0);
    const QStringList log = w->LogLines();
    // Guards the slices below, which assume four opening lines, three closing lines and at least
    // one count between them.
    ASSERT_GE(log.size(), 8);
    EXPECT_EQ(log.mid(0, 4), (QStringList{"connexion au serveur...", "connexion établie",
                                          "envoie de la requête au serveur", "information trouvée, chargement..."}));
    EXPECT_EQ(log.mid(log.size() - 3),
              (QStringList{"fermeture de la connexion au serveur...", "version 2.1 du 30/10/2007 trouvée",
                           "connexion au serveur fermée"}));
    // Leaves out the 4 opening and 3 closing lines, hence the 7.
    const QStringList counts = log.mid(4, log.size() - 7);
    ASSERT_FALSE(counts.isEmpty());
    qint64 last = 0;
    for (const QString &l : counts) {
        ASSERT_TRUE(l.endsWith(QStringLiteral(" octets chargés"))) << l.toStdString();
        // Takes the part before the first space as the number: a line starting with 1000 gives
        // 1000. The counts have to grow strictly from above 0.
        const qint64 n = l.section(u' ', 0, 0).toLongLong();
        EXPECT_GT(n, last);
        last = n;
    }
    // The counts are bytes, not characters. The accented letters in the file take two bytes each,
    // so the comparison is with the encoded array.
    EXPECT_EQ(last, file.size());
    EXPECT_EQ(redLines(), 0);
    // Only records of the build's date: the complete history is offered.
    EXPECT_TRUE(w->TBItemSeeModifications->isEnabled());
    EXPECT_EQ(w->TBItemSeeModifications->text(), QStringLiteral("Voir l'historique complet des modifications"));
}

TEST_F(UpdateWindowTest, ListOfChanges)
{
    // After the four header lines comes the number of records, then for each one its version,
    // date, number of lines and the lines. In the first file 2.1 carries the build's date and is
    // left out, and 2.2 has no lines and shows its heading alone; the order is that of the file.
    // The second file has nothing newer than the build, so its whole history is shown, even the
    // older 2.0.
    const struct {
        QStringList file;
        QString item;
        QString caption;
        QStringList memo;
    } cases[] = {
        {{"2.3", "20090101", "p", "", "3", "2.3", "20090101", "2", "a", "b", "2.1", "20071030", "1", "c",
          "2.2", "20080101", "0"},
         "Voir les modifications apportées depuis votre version",
         "Modifications apportées à Jorvane depuis votre version",
         {"Version 2.3 du 01/01/2009:", "a", "b", "", "Version 2.2 du 01/01/2008:"}},
        {{"2.1", "20071030", "p", "", "2", "2.0", "20070101", "1", "c", "2.1", "20071030", "1", "d"},
         "Voir l'historique complet des modifications",
         "Historique complet des modifications apportées à Jorvane",
         {"Version 2.0 du 01/01/2007:", "c", "", "Version 2.1 du 30/10/2007:", "d"}},
    };
    for (const auto &c : cases) {
        search(textFile(c.file));
        EXPECT_EQ(w->TBItemSeeModifications->text(), c.item);
        ASSERT_TRUE(w->TBItemSeeModifications->isEnabled());
        QString caption, memo;
        bool readOnly = false;
        // Stands in for showing the form. What is needed is copied out here, since the form need
        // not outlast the trigger.
        setModalFormRunner([&](TModalForm &form) {
            // A cast to a reference throws if another form is opened, so the test cannot pass on
            // the wrong window.
            auto &list = dynamic_cast<TFViewVersionModifs &>(form);
            caption = list.windowTitle();
            memo = list.Memo1->toPlainText();
            readOnly = list.Memo1->isReadOnly();
            EXPECT_EQ(list.minimumSize(), QSize(453, 282));
            return int(mrOk);
        });
        w->TBItemSeeModifications->trigger();
        // The runner holds references to variables of this loop round, so it has to go before the
        // round ends.
        setModalFormRunner(nullptr);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(memo, c.memo.join(u'\n'));
        EXPECT_TRUE(readOnly);
    }
}

TEST_F(UpdateWindowTest, DamagedFiles)
{
    // A count that is not a number keeps what came before it and shows no error.
    search(textFile({"2.2", "20080101", "p", "", "deux", "2.2", "20080101", "0"}));
    EXPECT_FALSE(w->TBItemSeeModifications->isEnabled());
    EXPECT_EQ(redLines(), 0);
    // The second record has x where its line count belongs. The first record is kept whole and the
    // second keeps its heading without lines, which is what AllReleases shows below.
    search(textFile({"2.2", "20080101", "p", "", "2", "2.2", "20080101", "1", "a", "2.3", "20080202", "x"}));
    EXPECT_TRUE(w->TBItemSeeModifications->isEnabled());
    EXPECT_EQ(w->AllReleases, (QList<QStringList>{{"2.2 du 01/01/2008", "a"}, {"2.3 du 02/02/2008"}}));
    EXPECT_EQ(redLines(), 0);

    // A newest date that is no number: the reading fails in red; the closed connection after it
    // gives the search back.
    silent.MessageCount = 0;
    questions.clear();
    search(textFile({"2.2", "le 1er janvier", "p"}));
    const QStringList log = w->LogLines();
    // The window's log is kept from one search to the next, so the latest match is wanted. A
    // missing line gives -1, which the next check catches.
    const int error = int(log.lastIndexOf(QStringLiteral("une erreur est survenue")));
    ASSERT_GE(error, 0);
    EXPECT_TRUE(w->LogLineIsRed(error));
    EXPECT_EQ(log.last(), QStringLiteral("connexion au serveur fermée"));
    EXPECT_TRUE(w->TBItemSearch->isEnabled());
    EXPECT_EQ(silent.MessageCount, 0);
    EXPECT_TRUE(questions.isEmpty());

    // A file missing on the server: the transfer's error in red, nothing else.
    server.Answers.remove(InfoPath);
    const qsizetype from = w->LogLines().size();
    w->TBItemSearch->trigger();
    waitClosed(from);
    // The message names the host without its port.
    const int missing = int(w->LogLines().indexOf(QStringLiteral("fichier non trouvé sur le serveur 127.0.0.1")));
    ASSERT_GE(missing, 0);
    EXPECT_TRUE(w->LogLineIsRed(missing));
}

TEST_F(UpdateWindowTest, SearchTimeOut)
{
    server.Answers[InfoPath] = LocalHttpServer::Answer{{}, {}, -1, true}; // never answers
    w->TBItemSearch->trigger();
    // Waits until the request has reached the server, so that the time-out strikes a search that
    // is under way.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.Requests.size() == 1; }, 20000));
    EXPECT_TRUE(w->TimerOut->isActive());
    EXPECT_EQ(w->TimerOut->interval(), 300);
    EXPECT_EQ(CursorNumberOf(*w), crHourGlass);
    // The limit is strict: at exactly 90000 ms the search goes on, and one more millisecond ends
    // it. The handler is called directly, so the test does not depend on when the 300 ms timer
    // fires.
    clock += 90000; // not yet more than 90 s
    w->TimerOutTimer();
    ASSERT_NE(w->SearchGrabber, nullptr);
    EXPECT_TRUE(w->SearchGrabber->working());
    clock += 1;
    w->TimerOutTimer();
    EXPECT_EQ(w->SearchGrabber, nullptr);
    EXPECT_FALSE(w->TimerOut->isActive());
    EXPECT_TRUE(w->TBItemSearch->isEnabled());
    EXPECT_EQ(CursorNumberOf(*w), crDefault);
    const QStringList log = w->LogLines();
    // The connection is closed first and the reason follows. Of the two lines, the reason alone is
    // red.
    EXPECT_EQ(log.mid(log.size() - 2),
              (QStringList{"connexion au serveur fermée", "temps maximal de connexion dépassé"}));
    EXPECT_TRUE(w->LogLineIsRed(int(log.size()) - 1));
    EXPECT_FALSE(w->LogLineIsRed(int(log.size()) - 2));
}

TEST_F(UpdateWindowTest, DownloadWholeFile)
{
    const QByteArray body = pattern(400000);
    server.Answers[QStringLiteral("/files/Jorvane2.2.zip")] = LocalHttpServer::ok(body);
    findRelease(QStringLiteral("/files/Jorvane2.2.zip"));
    const int collapsedHeight = w->height();
    QString proposed, filter;
    silent.MessageCount = 0;
    const qsizetype from = w->LogLines().size();
    // The saved name differs from the proposed one, so the checks show that the file goes where
    // the dialog's answer says and not where the window suggested.
    startDownload(QStringLiteral("mienne.zip"), &proposed, &filter);
    EXPECT_EQ(proposed, QDir(downloads.path()).filePath(QStringLiteral("Jorvane2.2.zip")));
    EXPECT_EQ(filter, QStringLiteral("Fichier archive (*.zip)"));
    // Downloading: the panel out, only the stop item usable.
    EXPECT_TRUE(w->Panel1->isVisible());
    EXPECT_EQ(w->height(), collapsedHeight + w->PanelHeight());
    EXPECT_EQ(w->minimumHeight(), w->CollapsedMinHeight + w->PanelHeight());
    EXPECT_FALSE(w->TBItemSearch->isEnabled());
    EXPECT_FALSE(w->TBItemDownLoad->isEnabled());
    EXPECT_TRUE(w->TBItemCancelDownLoad->isEnabled() && w->TBItemCancelDownLoad->isVisible());
    // The checks above have to come before this wait, which runs the event loop and lets the
    // transfer finish.
    waitClosed(from);
    QFile f(QDir(downloads.path()).filePath(QStringLiteral("mienne.zip")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), body);
    // One file and no other, hidden ones included: no partial file stays beside the finished one.
    EXPECT_EQ(downloadedFiles(), QStringList{"mienne.zip"});
    EXPECT_TRUE(w->LogLines().contains(QStringLiteral("téléchargement...")));
    EXPECT_TRUE(w->LogLines().contains(QStringLiteral("téléchargement terminé (400000 octets chargés)")));
    ASSERT_EQ(silent.MessageCount, 1);
    EXPECT_EQ(silent.LastText, QStringLiteral("Téléchargement réussi!\n\nSi vous souhaitez installer la dernière "
                                              "version de Jorvane, quittez tout d'abord l'application puis \n"
                                              "ouvrez le fichier ") +
                                   f.fileName() + u'.');
    // After the download: panel in, search and download usable again, display blank.
    EXPECT_FALSE(w->Panel1->isVisible());
    EXPECT_EQ(w->height(), collapsedHeight);
    EXPECT_TRUE(w->TBItemSearch->isEnabled());
    EXPECT_TRUE(w->TBItemDownLoad->isEnabled());
    EXPECT_FALSE(w->TBItemCancelDownLoad->isVisible());
    EXPECT_EQ(w->Gauge->value(), 0);
    EXPECT_TRUE(w->Label3->text().isEmpty() && w->Label1->text().isEmpty());
    EXPECT_FALSE(w->Timer1->isActive());
    // Back to true, so the next download again treats its first report as the one that ends the
    // time-out.
    EXPECT_TRUE(w->FirstDownloadProgress);
}

TEST_F(UpdateWindowTest, ProposedNamesAndFilters)
{
    const struct {
        // The filter is chosen from the ending, with capitals counted as different: .zip gives 1
        // and .exe gives 2. Other endings give 3, such as .ZIP, a.zip.txt, whose last part is txt,
        // or an empty name.
        const char *name;
        int index;
    } filters[] = {{"a.zip", 1}, {"a.exe", 2}, {"a.ZIP", 3}, {"a.Exe", 3}, {"a.zip.txt", 3}, {"a", 3}, {"", 3}};
    for (const auto &c : filters)
        EXPECT_EQ(ReleaseFilterIndex(QString::fromLatin1(c.name)), c.index) << c.name;
    // An address without "/" is proposed whole; a capital extension takes the last filter.
    const struct {
        QString address, proposed, filter;
    } cases[] = {
        {"Setup2.2.exe", "Setup2.2.exe", "Fichier executable (*.exe)"},
        {"http://h/x/JORVANE.ZIP", "JORVANE.ZIP", "Tout type de Fichier (*.*)"},
    };
    for (const auto &c : cases) {
        // Set directly instead of through a search, which is why the download item has to be
        // enabled by hand below.
        w->ReleaseFileAddress = c.address;
        QString proposed, filter;
        setSystemDialogRunner([&](QDialog &d) {
            auto &dialog = static_cast<QFileDialog &>(d);
            proposed = dialog.selectedFiles().value(0);
            filter = dialog.selectedNameFilter();
            return int(QDialog::Rejected);
        });
        w->TBItemDownLoad->setEnabled(true);
        w->TBItemDownLoad->trigger();
        EXPECT_EQ(QFileInfo(proposed).fileName(), c.proposed);
        EXPECT_EQ(filter, c.filter);
        // Cancelled: nothing else happens.
        EXPECT_FALSE(w->Panel1->isVisible());
        // Cancelling the save dialog leaves the transfer object in place but idle, so no request
        // was started.
        ASSERT_NE(w->DownloadGrabber, nullptr);
        EXPECT_FALSE(w->DownloadGrabber->working());
    }
}

TEST_F(UpdateWindowTest, ProgressDisplay)
{
    // The server stays silent, so the display changes through the direct calls to DownloadProgress
    // below and not through real data.
    server.Answers[QStringLiteral("/r.zip")] = LocalHttpServer::Answer{{}, {}, -1, true};
    findRelease(QStringLiteral("/r.zip"));
    startDownload(QStringLiteral("r.zip"));
    ASSERT_TRUE(w->Panel1->isVisible());
    // First report: the names, nothing measured yet.
    w->DownloadProgress(0, 10000);
    // The first report proves that the server answered, so the time-out is switched off. It also
    // starts the animation timer.
    EXPECT_FALSE(w->TimerOut->isActive());
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Chargement de r.zip vers r.zip"));
    EXPECT_EQ(w->Label4->text(), QStringLiteral("depuis 127.0.0.1"));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("0 octets chargés sur 10000"));
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Gauge->value(), 0);
    EXPECT_EQ(w->LEstimation->text(), QString());
    // Later reports: position in thousandths, remaining = (1000 - p) * elapsed / p, rate in Ko/s.
    const struct {
        // First row: 6000 of 10000 is 600 thousandths after 2 s. What remains is 400 * 2000 / 600
        // = 1333 ms, 1 s in whole seconds and 2 with the added second, and the rate is 3000 bytes
        // a second. Second row: the steps add up to 3661 s, so 750 * 3661 / 250 = 10983 s, or
        // 03:03:03, shown as 03:03:04.
        qint64 clockStep, received, total;
        int gauge;
        const char *remaining, *elapsed, *rate;
    } steps[] = {
        {2000, 6000, 10000, 600, "Temps restant estimé: 00:00:02", "Temps écoulé: 00:00:02",
         "Taux de transfert moyen: 3 Ko/s"},
        // 1h 1 min 1 s elapsed, three quarters to go: three times that remains (+1 s).
        {3661000 - 2000, 2500, 10000, 250, "Temps restant estimé: 03:03:04", "Temps écoulé: 01:01:01",
         "Taux de transfert moyen: 0.0007 Ko/s"},
    };
    for (const auto &s : steps) {
        clock += s.clockStep;
        w->DownloadProgress(s.received, s.total);
        EXPECT_EQ(w->Gauge->value(), s.gauge);
        EXPECT_EQ(w->LEstimation->text(), QString::fromUtf8(s.remaining));
        EXPECT_EQ(w->lEcoule->text(), QString::fromUtf8(s.elapsed));
        EXPECT_EQ(w->lTransfert->text(), QString::fromUtf8(s.rate));
    }
    // No announced length: no division, the gauge and the estimates are left as they are.
    const QString remaining = w->LEstimation->text();
    // A length of 0 or -1 would make the position meaningless or divide by zero, so both have to
    // be turned away before the calculation.
    w->DownloadProgress(100, 0);
    w->DownloadProgress(100, -1);
    EXPECT_EQ(w->Gauge->value(), 250);
    EXPECT_EQ(w->LEstimation->text(), remaining);
    // The animation turns.
    w->Timer1Timer();
    // One tick of the animation leads to frame 0, the start of the series, and puts a picture in
    // Image1.
    EXPECT_EQ(w->AnimationFrame, 0);
    EXPECT_FALSE(w->Image1->pixmap().isNull());
}

TEST_F(UpdateWindowTest, DownloadTimeOutAndSlowDownload)
{
    server.Answers[QStringLiteral("/silent.zip")] = LocalHttpServer::Answer{{}, {}, -1, true};
    findRelease(QStringLiteral("/silent.zip"));
    startDownload(QStringLiteral("silent.zip"));
    // The search made the first request, so the second is the download's. Its time-out is tested
    // once the server has it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.Requests.size() == 2; }, 20000));
    clock += 90001;
    w->TimerOutTimer();
    EXPECT_EQ(w->DownloadGrabber, nullptr);
    EXPECT_TRUE(w->TBItemDownLoad->isEnabled());
    EXPECT_FALSE(w->Panel1->isVisible());
    EXPECT_EQ(w->LogLines().last(), QStringLiteral("temps maximal de connexion dépassé"));
    EXPECT_TRUE(w->LogLineIsRed(int(w->LogLines().size()) - 1));
    // No data came, and not even an empty file may be left under the chosen name.
    EXPECT_TRUE(downloadedFiles().isEmpty());

    // Data came: however long the rest takes, the time-out no longer applies.
    LocalHttpServer::Answer slow = LocalHttpServer::ok(pattern(100000));
    // Sends 1000 bytes and then holds the rest, which gives a download that has begun and then
    // stalls.
    slow.SendBytes = 1000;
    server.Answers[QStringLiteral("/silent.zip")] = slow;
    startDownload(QStringLiteral("slow.zip"));
    // The flag drops at the first progress report, so from here on data has arrived.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w->FirstDownloadProgress; }, 20000));
    // A thousand seconds, far past the 90 s limit, and still the transfer must go on.
    clock += 1000000;
    w->TimerOutTimer();
    ASSERT_NE(w->DownloadGrabber, nullptr);
    EXPECT_TRUE(w->DownloadGrabber->working());
    // Taken before the server is released, so that the closing line of this transfer is found and
    // not that of the one stopped above.
    const qsizetype from = w->LogLines().size();
    server.release();
    waitClosed(from);
    EXPECT_EQ(downloadedFiles(), QStringList{"slow.zip"});
}

TEST_F(UpdateWindowTest, StopAndCloseDuringDownload)
{
    LocalHttpServer::Answer slow = LocalHttpServer::ok(pattern(100000));
    // Holds the transfer after 5000 bytes, so that it is still running while the questions are
    // asked.
    slow.SendBytes = 5000;
    server.Answers[QStringLiteral("/big.zip")] = slow;
    findRelease(QStringLiteral("/big.zip"));
    const QString target = QDir(downloads.path()).filePath(QStringLiteral("big.zip"));
    {
        // Puts an earlier file under the target name. Both stopped downloads aim at it, and its
        // content must come through unharmed.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("version précédente");
    }
    const QString question = QStringLiteral("Vous êtes sur le point d'interrompre le téléchargement en cours.\n\n"
                                            "Etes-vous sûr de vouloir continuer?");
    auto startSlow = [&] {
        startDownload(QStringLiteral("big.zip"));
        // Waits for data, so that each stop happens with part of the file already received.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->FirstDownloadProgress; }, 20000));
    };

    // The stop item asks with Yes as the default; Cancel goes on.
    startSlow();
    questions.clear();
    answer = QMessageBox::Cancel;
    w->TBItemCancelDownLoad->trigger();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].Text, question);
    EXPECT_EQ(questions[0].Default, QMessageBox::Yes);
    // After Cancel the same transfer is still working. After Yes the transfer object is gone as
    // soon as the trigger returns.
    EXPECT_TRUE(w->DownloadGrabber && w->DownloadGrabber->working());
    answer = QMessageBox::Yes;
    w->TBItemCancelDownLoad->trigger();
    EXPECT_EQ(w->DownloadGrabber, nullptr);
    EXPECT_TRUE(w->LogLines().contains(QStringLiteral("téléchargement interrompu")));
    EXPECT_FALSE(w->Panel1->isVisible());
    EXPECT_TRUE(w->TBItemSearch->isEnabled() && w->TBItemDownLoad->isEnabled());
    // Lets the server finish the answer it was holding for the abandoned connection, and the short
    // wait handles those events before the next download starts.
    server.release();
    QTest::qWait(50);

    // Closing asks the same with Cancel as the default; only Yes closes.
    startSlow();
    questions.clear();
    answer = QMessageBox::Cancel;
    w->cmdExit->click();
    ASSERT_EQ(questions.size(), 1);
    // The default differs from that of the stop item: pressing Enter by habit while closing must
    // not lose the download.
    EXPECT_EQ(questions[0].Default, QMessageBox::Cancel);
    EXPECT_TRUE(w->isVisible());
    answer = QMessageBox::Yes;
    w->cmdExit->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->DownloadGrabber, nullptr);
    server.release();
    QTest::qWait(50);
    // The old file keeps its bytes and no partial file is left.
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(old.readAll()), QStringLiteral("version précédente"));
    EXPECT_EQ(downloadedFiles(), QStringList{"big.zip"});
}

TEST_F(UpdateWindowTest, ClosingRemovesTheTemporaryFile)
{
    const QString temp = QDir(work.path()).filePath(QStringLiteral("tempupdateinfo.txt"));
    {
        QFile f(temp);
        // The file is made by hand and no search is run, so its removal can come from the closing
        // alone.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    w->activateWindow();
    // Qt delivers keyboard shortcuts to the active window, so without this wait the Ctrl+F below
    // could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->ModalResult(), mrOk);
    EXPECT_FALSE(QFileInfo::exists(temp));
}

TEST_F(UpdateWindowTest, DownloadPageOnlyWhenWebAddress)
{
    // With Yes as the answer, nothing but the check of the address stands between the question and
    // the opening.
    answer = QMessageBox::Yes;
    search(textFile({"2.2", "20080101", "file:///bin/sh"}));
    EXPECT_TRUE(opened.isEmpty());
    const QStringList log = w->LogLines();
    const int refused = int(log.indexOf(QStringLiteral("adresse non ouverte (seules les adresses http et https le sont): file:///bin/sh")));
    ASSERT_GE(refused, 0);
    EXPECT_TRUE(w->LogLineIsRed(refused));
    // The help text's link is the product page, a web address that opens.
    emit w->JvxRichEdit2->anchorClicked(QUrl(ProductPageAddress()));
    // The list holds a single address, which also shows that the refused file address did not
    // reach the opener.
    EXPECT_EQ(opened, QStringList{ProductPageAddress()});
    EXPECT_TRUE(w->JvxRichEdit2->toPlainText().startsWith(
        QStringLiteral("Si l'opération de recherche (ou de téléchargement) échoue vous pouvez essayer d'ouvrir le lien: ")));
}
