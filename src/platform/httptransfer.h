#pragma once
// One HTTP GET of an address into a file, with the events the update window shows: connecting,
// connected, sending the request, progress, closing and closed connection, the finished file
// and errors. Everything happens on the GUI thread (Qt's network access is asynchronous).
//
// The file is written only when the whole answer has arrived (through the one save helper, a
// temporary file renamed over the target): a stopped, failed or incomplete transfer leaves no
// partial file, and an existing file keeps its bytes.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace jorvane {

class THttpTransfer : public QObject {
    Q_OBJECT
public:
    explicit THttpTransfer(QObject *parent = nullptr);
    ~THttpTransfer() override;

    // The address: "http://" is optional; only http and https addresses are fetched.
    QString Url;
    // Where the answer goes.
    QString FileName;
    // The largest answer taken; a longer one is an error.
    qint64 MaxBytes = qint64(512) * 1024 * 1024;

    // Starts the transfer; does nothing while one runs. Every outcome is reported by the
    // signals, also a refused address (an error, then the closed connection).
    void start();
    // Stops a running transfer: nothing is written, and the closed connection is reported at
    // once (no error). Does nothing when no transfer runs.
    void stop();
    bool working() const { return reply_ != nullptr; }

    // The server's name of an address as the error texts give it.
    static QString HostOf(const QString &address);
    // The address as fetched: "http://" added when it has no scheme.
    static QUrl UrlOf(const QString &address);

signals:
    void connectingToServer();
    void connectedToServer();
    void sendingRequest();
    void closingConnection();
    void closedConnection();
    // Bytes received so far and the length the server announced.
    void progress(qint64 received, qint64 total);
    void doneFile(const QString &fileName, qint64 size);
    void error(const QString &text);

private:
    void onRequestSent();
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void finish(const QString &errorText);
    QString errorTextOf(QNetworkReply &reply) const;

    QNetworkAccessManager *manager_ = nullptr;
    QNetworkReply *reply_ = nullptr;
    QByteArray received_;
    qint64 total_ = -1;
    bool connectedReported_ = false;
    bool failed_ = false;
    QString host_;
};

// Opens a web address in the user's browser. Only http and https addresses are opened (false
// for anything else: nothing downloaded or local is ever run from here).
bool OpenWebAddress(const QString &address);
// Tests take the opening over (nullptr: the browser again).
void setWebAddressOpener(std::function<void(const QUrl &)> opener);

} // namespace jorvane
