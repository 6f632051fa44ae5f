#pragma once
// Looks for a newer release, lists its changes and downloads it (never runs it).
//
// The search fetches the version-information file from the publisher's web server into the
// per-user folder, compares the newest release date with the build's, and says so; the user may
// open the download page, see the list of changes, and download the release file itself into a
// file of his choice, with a gauge and time estimates. A transfer that gets no answer within
// 90 seconds (for a download: no first data) is stopped.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "controls/widgets/modalform.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QTextEdit;
class QTimer;
class QToolBar;

namespace jorvane {

class THttpTransfer;

// The address of the version-information file, without a scheme (host, the publisher's folder,
// "jorvane/jorvanversioninfo.txt"); tests point it at a server of their own (empty: the default).
QString VersionInfoAddress();
void setVersionInfoAddressForTests(const QString &address);
// The address of the product's page, shown in the help text of the update window.
QString ProductPageAddress();
// The folder of "tempupdateinfo.txt": the per-user data folder (tests may set another).
QString UpdateWorkFolder();
void setUpdateWorkFolderForTests(const QString &folder);
// The folder the save dialog of a download starts in (tests may set another).
QString ReleaseDownloadFolder();
void setReleaseDownloadFolderForTests(const QString &folder);
// The filter (1 zip, 2 exe, 3 any file) proposed for a release file name: by its extension,
// exactly ".zip" or ".exe" (letter case counts).
int ReleaseFilterIndex(const QString &fileName);

// The list of changes of the releases the version-information file describes.
class TFViewVersionModifs : public TModalForm {
    Q_OBJECT
public:
    explicit TFViewVersionModifs(QWidget *owner = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *cmdExit = nullptr;
    QAction *TBItemExit = nullptr; // Ctrl+F

    // The memo's lines for records in file order: an empty line between records, each
    // non-empty record as "Version <title>:" and its change lines.
    static QStringList ListLines(const QList<QStringList> &records);

protected:
    void closeEvent(QCloseEvent *event) override;
};

class TFSearchAppUpdate : public TModalForm {
    Q_OBJECT
public:
    explicit TFSearchAppUpdate(QWidget *owner = nullptr);
    ~TFSearchAppUpdate() override;

    QLabel *Label2 = nullptr;
    QToolBar *ToolBarSearch = nullptr;
    QAction *TBItemSearch = nullptr;
    QTextEdit *RichEdit1 = nullptr;     // the log
    QTextBrowser *JvxRichEdit2 = nullptr; // the help text with the product page's link
    QToolBar *ToolBarModifications = nullptr;
    QAction *TBItemSeeModifications = nullptr;
    QToolBar *ToolBarDownLoad = nullptr;
    QAction *TBItemDownLoad = nullptr;
    QWidget *Panel1 = nullptr; // the download panel
    QLabel *Label1 = nullptr;  // "Chargement de ... vers ..."
    QLabel *Label4 = nullptr;  // "depuis <host>"
    QLabel *Label3 = nullptr;  // bytes received
    QLabel *lTransfert = nullptr;
    QLabel *lEcoule = nullptr;
    QLabel *LEstimation = nullptr;
    QLabel *Image1 = nullptr;  // the download animation
    QWidget *Panel2 = nullptr;
    QProgressBar *Gauge = nullptr; // 0..1000
    QToolBar *ToolBarCancel = nullptr;
    QAction *TBItemCancelDownLoad = nullptr;
    QPushButton *cmdExit = nullptr;
    QAction *TBItemExit = nullptr; // Ctrl+F
    QTimer *Timer1 = nullptr;   // animation, 150 ms
    QTimer *TimerOut = nullptr; // time-out check, 300 ms

    THttpTransfer *SearchGrabber = nullptr;
    THttpTransfer *DownloadGrabber = nullptr;
    QString ReleaseFileAddress;
    QList<QStringList> NewerReleases;
    QList<QStringList> AllReleases;
    qint64 TimeOutStart = 0;  // ms of Now()
    qint64 DownloadStart = 0; // ms of Now()
    int AnimationFrame = -1;
    bool FirstSearchProgress = true;
    bool FirstDownloadProgress = true;
    int CollapsedMinHeight = 0;
    // The clock of the time-out and the estimates, in milliseconds (tests set their own).
    std::function<qint64()> Now;

    void ButtonSearchClick();
    void StartVersionCheck();
    void TBItemDownLoadClick();
    void TBItemCancelDownLoadClick();
    void TBItemSeeModificationsClick();
    void cmdExitClick();
    void Timer1Timer();
    void TimerOutTimer();
    // The checks before closing; false keeps the window open.
    bool FormCloseQuery();

    // What the download panel adds to the window's height.
    int PanelHeight() const;
    // The log's lines, and whether a line is red.
    QStringList LogLines() const;
    bool LogLineIsRed(int line) const;
    void AddLogLine(const QString &text, bool red = false);

    // The handlers of the two transfers.
    void SearchProgress(qint64 received, qint64 total);
    void SearchDoneFile(const QString &fileName, qint64 size);
    void SearchClosedConnection();
    void DownloadProgress(qint64 received, qint64 total);
    void DownloadDoneFile(const QString &fileName, qint64 size);
    void DownloadClosedConnection();
    void TransferError(const QString &text);

    void done(int result) override;

private:
    void bindStateEvents(THttpTransfer *transfer);
    void resetDownloadDisplay();
    void expandPanel();
    void collapsePanel();
    void releaseTransfer(THttpTransfer *&transfer);
    void normalCursor();
    void openAddress(const QString &address);
    QString tempFileName() const;
};

// Creates the window anew, shows it modally and releases it.
void RunSearchAppUpdate(QWidget *owner);

} // namespace jorvane
