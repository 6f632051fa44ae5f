#pragma once
// A tiny HTTP server on 127.0.0.1 inside the test process: it answers each request by its path
// with a prepared answer. An answer may stop after part of its bytes and keep the connection
// open (a slow server), or never answer at all. No test touches the network.
#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class LocalHttpServer : public QObject {
public:
    struct Answer {
        QByteArray Head;         // status line and headers, without the empty line
        QByteArray Body;
        qsizetype SendBytes = -1; // of the body; -1: all, then the connection is closed
        bool Silent = false;     // never answers, keeps the connection open
    };

    LocalHttpServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server_.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
            }
        });
    }

    // "http://127.0.0.1:<port><path>"
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    quint16 port() const { return server_.serverPort(); }

    // A complete answer with its length.
    static Answer ok(const QByteArray &body)
    {
        return {"HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()), body};
    }

    // Sends the rest of a held answer and closes.
    void release()
    {
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            it.key()->write(it.value());
            it.key()->disconnectFromHost();
        }
        held_.clear();
    }

    // Sends n more bytes of each held answer, keeping the connection open.
    void releaseSome(qsizetype n)
    {
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            it.key()->write(it.value().left(n));
            it.value().remove(0, qMin(n, it.value().size()));
        }
    }

    QMap<QString, Answer> Answers;
    QStringList Requests; // the paths asked, in order

private:
    void onRead(QTcpSocket *s)
    {
        QByteArray &buffer = pending_[s];
        buffer += s->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> words = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
        Requests << path;
        pending_.remove(s);
        const Answer a = Answers.value(path, Answer{"HTTP/1.0 404 Not Found\r\nContent-Length: 9",
                                                    "not found"});
        if (a.Silent)
            return;
        const QByteArray all = a.Head + "\r\n\r\n" + a.Body;
        if (a.SendBytes >= 0) {
            const qsizetype n = all.size() - a.Body.size() + a.SendBytes;
            s->write(all.left(n));
            held_[s] = all.mid(n);
            return;
        }
        s->write(all);
        s->disconnectFromHost();
    }

    QTcpServer server_;
    QMap<QTcpSocket *, QByteArray> pending_;
    QMap<QTcpSocket *, QByteArray> held_;
};
