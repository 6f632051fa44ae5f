/*
 * Fetches one web address into memory and saves it only after its length has been checked. start()
 * resets the state and connects the reply; onMetaData notes the announced length, onReadyRead
 * collects the bytes, onFinished picks an error text or none, and finish() saves or reports. A
 * non-null reply_ marks a running transfer: stop() and finish() clear it before they emit, so
 * handlers already find working() false.
 */
#include "platform/httptransfer.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "common/files/fileaccess.h"

namespace jorvane {

namespace {

QString failedInternetText()
{
    return QStringLiteral("échec de connexion à internet");
}

QString failedServerText(const QString &host)
{
    return QStringLiteral("échec de connexion au serveur ") + host;
}

QString notFoundText(const QString &host)
{
    return QStringLiteral("fichier non trouvé sur le serveur ") + host;
}

std::function<void(const QUrl &)> &webOpener()
{
    static std::function<void(const QUrl &)> opener;
    return opener;
}

} // namespace

bool OpenWebAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return false;
    if (webOpener())
        webOpener()(url);
    else
        QDesktopServices::openUrl(url);
    // True says the address was accepted and handed over, not that a browser opened it.
    return true;
}

void setWebAddressOpener(std::function<void(const QUrl &)> opener)
{
    webOpener() = std::move(opener);
}

THttpTransfer::THttpTransfer(QObject *parent) : QObject(parent) {}

// The disconnect comes before abort(), which makes the reply emit finished; onFinished would
// otherwise run on an object being destroyed.
THttpTransfer::~THttpTransfer()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
}

QUrl THttpTransfer::UrlOf(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.contains(QStringLiteral("://")))
        return QUrl(trimmed, QUrl::StrictMode);
    return QUrl(QStringLiteral("http://") + trimmed, QUrl::StrictMode);
}

QString THttpTransfer::HostOf(const QString &address)
{
    const QUrl url = UrlOf(address);
    return url.host().isEmpty() ? address : url.host();
}

void THttpTransfer::start()
{
    if (reply_)
        return;
    received_.clear();
    total_ = -1;
    connectedReported_ = false;
    failed_ = false;
    const QUrl url = UrlOf(Url);
    host_ = HostOf(Url);
    emit connectingToServer();
    const QString scheme = url.scheme().toLower();
    // Only web addresses: the address comes from a file read from the network, and a local
    // or other kind of address must never be fetched from it.
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        emit error(failedServerText(host_));
        emit closedConnection();
        return;
    }
    if (!manager_)
        manager_ = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // The answer as stored on the server, so that its announced length is the file's length.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    reply_ = manager_->get(request);
    // Qt reports no "connected" moment of its own: the request going out means the connection
    // is up, so both events are given then.
    connect(reply_, &QNetworkReply::requestSent, this, &THttpTransfer::onRequestSent);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &THttpTransfer::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &THttpTransfer::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &THttpTransfer::onFinished);
}

void THttpTransfer::stop()
{
    if (!reply_)
        return;
    // reply_ is cleared first, so a handler of closedConnection may call start() again at once.
    QNetworkReply *reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    received_.clear();
    emit closedConnection();
}

void THttpTransfer::onRequestSent()
{
    if (connectedReported_)
        return;
    connectedReported_ = true;
    emit connectedToServer();
    emit sendingRequest();
}

void THttpTransfer::onMetaData()
{
    if (!reply_)
        return;
    onRequestSent(); // an answer proves the request went out (a redirect may skip the signal)
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // total_ keeps its -1 here, and onReadyRead tests the status before the length, so such an
    // answer is not taken for one without a length.
    if (status.isValid() && status.toInt() >= 300)
        return; // a redirect or an error status: its body is not the file
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    total_ = length.isValid() ? length.toLongLong() : -1;
}

void THttpTransfer::onReadyRead()
{
    if (!reply_ || failed_)
        return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() >= 300) {
        reply_->readAll(); // the body of an error page or a redirect is dropped
        return;
    }
    if (total_ < 0) {
        // Set before abort(), because the finished signal that follows leads to onFinished, which
        // chooses its text by this flag.
        failed_ = true;
        reply_->abort(); // no length announced: the transfer cannot be checked, it fails
        return;
    }
    const QByteArray chunk = reply_->readAll();
    // Checked before the append, so received_ never passes either limit: with 1000 announced and
    // 900 held, a chunk of 200 would make 1100 and ends the transfer. Passing MaxBytes gives the
    // same error text as passing the announced length.
    if (received_.size() + chunk.size() > MaxBytes || received_.size() + chunk.size() > total_) {
        failed_ = true;
        reply_->abort();
        return;
    }
    received_.append(chunk);
    emit progress(received_.size(), total_);
}

QString THttpTransfer::errorTextOf(QNetworkReply &reply) const
{
    // Failures to find a host or pass a proxy are put down to the internet connection, refused or
    // absent content to the file, and the rest, timeouts included, to the server.
    switch (reply.error()) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return failedInternetText();
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::AuthenticationRequiredError:
        return notFoundText(host_);
    default:
        return failedServerText(host_);
    }
}

void THttpTransfer::onFinished()
{
    if (!reply_)
        return;
    QNetworkReply &reply = *reply_;
    QString errorText;
    // failed_ is looked at before the reply's own error: after our abort() the reply reports a
    // cancelled operation, which would hide the real reason. A negative total_ tells the missing
    // length from the answer that was too long.
    if (failed_ && total_ < 0)
        errorText = QStringLiteral("longueur du fichier inconnue sur le serveur ") + host_;
    else if (failed_)
        errorText = QStringLiteral("fichier reçu plus long qu'annoncé par le serveur ") + host_;
    else if (reply.error() != QNetworkReply::NoError)
        errorText = errorTextOf(reply);
    else {
        const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() >= 300)
            errorText = notFoundText(host_);
        else if (total_ < 0)
            errorText = QStringLiteral("longueur du fichier inconnue sur le serveur ") + host_;
        else if (received_.size() != total_)
            errorText = QStringLiteral("fichier incomplet reçu du serveur ") + host_;
    }
    finish(errorText);
}

void THttpTransfer::finish(const QString &errorText)
{
    QNetworkReply *reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    // A slot may delete this object during any of the signals below, so self is tested before
    // members are used again.
    QPointer<THttpTransfer> self(this);
    emit closingConnection();
    if (!self)
        return;
    // The bytes move to a local, so the save and the reported size do not depend on received_,
    // which is left empty for the next run.
    const QByteArray bytes = std::move(received_);
    received_.clear();
    if (errorText.isEmpty()) {
        QString writeError;
        if (SaveBytesToFile(FileName, bytes, &writeError))
            emit doneFile(FileName, bytes.size());
        else
            emit error(writeError);
    } else {
        emit error(errorText);
    }
    // The last signal of a run, after success and failure alike.
    if (self)
        emit closedConnection();
}

} // namespace jorvane
