// The HTTP transfer: its events in order, the file written only when complete, and what a
// failure or a stop leaves behind. Every server is in the test process, on 127.0.0.1.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "localhttpserver.h"
#include "platform/httptransfer.h"
#include "qtapp.h"

using namespace jorvane;

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}

namespace {

// The test framework builds a new fixture for each test, so the folder, the server's port and the
// list of events start fresh every time.
class HttpTransferTest : public ::testing::Test {
protected:
    TestApp app;
    QTemporaryDir dir;
    LocalHttpServer server;
    THttpTransfer transfer;
    // One line of text per signal, in the order of arrival, so a test can compare order and
    // content together.
    QStringList events;

    // The lambdas are connected without a receiver object, so each runs directly inside the emit.
    // StopWritesNothing relies on this when it reads the last event right after stop().
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QObject::connect(&transfer, &THttpTransfer::connectingToServer, [this] { events << "connecting"; });
        QObject::connect(&transfer, &THttpTransfer::connectedToServer, [this] { events << "connected"; });
        QObject::connect(&transfer, &THttpTransfer::sendingRequest, [this] { events << "sending"; });
        QObject::connect(&transfer, &THttpTransfer::closingConnection, [this] { events << "closing"; });
        QObject::connect(&transfer, &THttpTransfer::closedConnection, [this] { events << "closed"; });
        QObject::connect(&transfer, &THttpTransfer::progress, [this](qint64 r, qint64 t) {
            events << QStringLiteral("progress %1/%2").arg(r).arg(t);
        });
        // Only the last part of the path is kept, since the temporary folder has another name at
        // each run.
        QObject::connect(&transfer, &THttpTransfer::doneFile, [this](const QString &name, qint64 size) {
            events << QStringLiteral("done %1 %2").arg(QFileInfo(name).fileName()).arg(size);
        });
        QObject::connect(&transfer, &THttpTransfer::error, [this](const QString &text) { events << "error " + text; });
    }

    QString target() const { return dir.filePath(QStringLiteral("out.zip")); }

    // A failed ASSERT leaves this helper only, not the test that called it. The file is closed,
    // and so written out, when f goes out of scope.
    void writeOld()
    {
        QFile f(target());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old bytes");
    }

    QByteArray targetBytes() const
    {
        QFile f(target());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    // Runs the transfer until its closed connection.
    void run(const QString &url)
    {
        transfer.Url = url;
        transfer.FileName = target();
        transfer.start();
        // The wait runs the event loop, which the server needs as much as the transfer does, as
        // both live in this thread. A second run in the same test must clear events first, or the
        // earlier "closed" would end the wait at once.
        ASSERT_TRUE(QTest::qWaitFor([this] { return events.contains(QStringLiteral("closed")); }, 20000));
    }

    // Hidden files are listed too, so a partial file left under a dotted name would show up.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

// The i / 251 term breaks the 256-byte period that i * 7 alone would have: byte 0 is 0 and byte 1
// is 7, but byte 256 is 1793 & 0xFF = 1, not 0 again. A block written at the wrong place therefore
// changes the comparison.
QByteArray pattern(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + i / 251) & 0xFF);
    return b;
}

} // namespace

TEST_F(HttpTransferTest, WholeFileEventsInOrder)
{
    const QByteArray body = pattern(300000);
    server.Answers[QStringLiteral("/jorvane/Jorvane2.2.zip")] = LocalHttpServer::ok(body);
    writeOld();
    // Without a scheme, as the search gives its address.
    run(server.url(QStringLiteral("/jorvane/Jorvane2.2.zip")).mid(7));
    EXPECT_EQ(targetBytes(), body);
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("out.zip")});
    // Three opening events, at least one progress and three closing ones; the slices below count
    // on it.
    ASSERT_GE(events.size(), 7);
    EXPECT_EQ(events.mid(0, 3), (QStringList{"connecting", "connected", "sending"}));
    EXPECT_EQ(events.mid(events.size() - 3),
              (QStringList{"closing", "done out.zip 300000", "closed"}));
    // Progress between them, growing, ending with the whole length.
    qint64 last = 0;
    // Leaves out three events at each end: with 7 events in all, one progress line remains.
    for (const QString &e : events.mid(3, events.size() - 6)) {
        ASSERT_TRUE(e.startsWith(QStringLiteral("progress "))) << e.toStdString();
        // "progress " has nine characters, so "progress 300000/300000" becomes "300000/300000",
        // and the part before the slash is the count received.
        const qint64 r = e.mid(9).section(u'/', 0, 0).toLongLong();
        EXPECT_GT(r, last);
        EXPECT_EQ(e.section(u'/', 1), QStringLiteral("300000"));
        last = r;
    }
    EXPECT_EQ(last, 300000);
    EXPECT_FALSE(transfer.working());
}

TEST_F(HttpTransferTest, FailuresLeaveTheOldFile)
{
    // Port 0 lets the system pick a free port. Closing the listener at once leaves a number on
    // which nothing listens, so the connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 refusedPort = closed.serverPort();
    closed.close();
    server.Answers[QStringLiteral("/nolength")] = {"HTTP/1.0 200 OK", "abcdef"};
    server.Answers[QStringLiteral("/short")] = {"HTTP/1.0 200 OK\r\nContent-Length: 100", "abcdef"};
    server.Answers[QStringLiteral("/error")] = {"HTTP/1.0 500 Internal\r\nContent-Length: 3", "bad"};
    // The messages name the host without its port. A file address has no host, so the whole
    // address stands in its message. The path /absent.zip has no prepared answer, which makes the
    // server reply 404, and that has a text of its own, unlike the 500.
    const struct {
        QString url;
        QString error;
    } cases[] = {
        {server.url(QStringLiteral("/absent.zip")), QStringLiteral("fichier non trouvé sur le serveur 127.0.0.1")},
        {server.url(QStringLiteral("/error")), QStringLiteral("échec de connexion au serveur 127.0.0.1")},
        {QStringLiteral("http://127.0.0.1:%1/x.zip").arg(refusedPort),
         QStringLiteral("échec de connexion au serveur 127.0.0.1")},
        {server.url(QStringLiteral("/nolength")), QStringLiteral("longueur du fichier inconnue sur le serveur 127.0.0.1")},
        // The server closes before the announced length.
        {server.url(QStringLiteral("/short")), QStringLiteral("échec de connexion au serveur 127.0.0.1")},
        // Only web addresses are fetched.
        {QStringLiteral("file:///etc/passwd"), QStringLiteral("échec de connexion au serveur file:///etc/passwd")},
        {QStringLiteral("ftp://127.0.0.1/x.zip"), QStringLiteral("échec de connexion au serveur 127.0.0.1")},
    };
    for (const auto &c : cases) {
        events.clear();
        writeOld();
        run(c.url);
        // Comparing the whole filtered list also fails when the error is reported twice.
        EXPECT_EQ(events.filter(QStringLiteral("error ")), QStringList{"error " + c.error}) << c.url.toStdString();
        EXPECT_TRUE(events.filter(QStringLiteral("done")).isEmpty());
        // The closed connection comes last after a failure too, which is why run() can wait for it
        // in every case.
        EXPECT_EQ(events.last(), QStringLiteral("closed"));
        EXPECT_EQ(targetBytes(), QByteArray("old bytes")) << c.url.toStdString();
        EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("out.zip")});
    }
}

TEST_F(HttpTransferTest, StopWritesNothing)
{
    const QByteArray body = pattern(200000);
    LocalHttpServer::Answer slow = LocalHttpServer::ok(body);
    // The head and 50000 bytes go out, and the other 150000 are held until release(), so the
    // transfer is certain to be in the middle of the file when it is stopped.
    slow.SendBytes = 50000;
    server.Answers[QStringLiteral("/slow.zip")] = slow;
    for (bool oldFile : {true, false}) {
        events.clear();
        if (oldFile)
            writeOld();
        else
            QFile::remove(target());
        transfer.Url = server.url(QStringLiteral("/slow.zip"));
        transfer.FileName = target();
        transfer.start();
        ASSERT_TRUE(transfer.working());
        // Waiting for this exact count, not for a delay, shows that everything sent so far has
        // been received.
        ASSERT_TRUE(QTest::qWaitFor([this] { return events.contains(QStringLiteral("progress 50000/200000")); }, 20000));
        transfer.stop();
        // The closed connection comes at once, on the caller's side; nothing else follows.
        EXPECT_EQ(events.last(), QStringLiteral("closed"));
        EXPECT_FALSE(transfer.working());
        // The server now sends the held bytes and closes. The short wait runs the event loop so
        // that any late signal would be recorded before the checks.
        server.release();
        QTest::qWait(50);
        EXPECT_EQ(events.count(QStringLiteral("closed")), 1);
        EXPECT_TRUE(events.filter(QStringLiteral("done")).isEmpty());
        EXPECT_TRUE(events.filter(QStringLiteral("error")).isEmpty());
        EXPECT_EQ(targetBytes(), oldFile ? QByteArray("old bytes") : QByteArray("<none>"));
        EXPECT_EQ(filesInDir(), oldFile ? QStringList{QStringLiteral("out.zip")} : QStringList{});
        transfer.stop(); // a second stop does nothing
        EXPECT_EQ(events.count(QStringLiteral("closed")), 1);
    }
}

TEST(OpenWebAddressTest, OnlyHttpAndHttps)
{
    QStringList opened;
    setWebAddressOpener([&](const QUrl &u) { opened << u.toString(); });
    const struct {
        const char *address;
        bool open;
    } cases[] = {
        {"http://www.example.org/page", true},
        {"https://www.example.org/a?b=c", true},
        {"HTTP://www.example.org/", true},
        {"file:///etc/passwd", false},
        {"/home/user/Jorvane2.2.exe", false},
        {"mailto:someone@example.org", false},
        {"javascript:alert(1)", false},
        {"ftp://www.example.org/x.zip", false},
        {"http://", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OpenWebAddress(QString::fromUtf8(c.address)), c.open) << c.address;
    // As many as the accepted rows: a refused address does not reach the opener.
    EXPECT_EQ(opened.size(), 3);
    // The opener refers to the local list, so it must be removed before the test returns.
    setWebAddressOpener(nullptr);
}
