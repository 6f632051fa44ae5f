/*
 * Looks on the publisher's server for a newer version of the program, lists what changed and
 * downloads the release. A search fetches a small text file into the work folder; SearchDoneFile
 * reads it, keeps the release address and the lists of changes, and enables the items that need
 * them, so a search has to come before a download. Both transfers report by signals, which fill
 * the log, and share one time-out timer. A download unfolds a panel under the window and folds it
 * away at the end. Closing goes through done, which asks first while a download is running.
 */
#include "settings/updatewindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>
#include <new>

#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "common/text/numberformat.h"
#include "documents/versioninfo.h"
#include "platform/busycursor.h"
#include "platform/httptransfer.h"
#include "platform/messagedialog.h"
#include "platform/richprint.h"
#include "values/numbertext.h"
#include "platform/systemhelpers.h"
#include "platform/windowplacement.h"

namespace jorvane {

namespace {

// The publisher's web server and its folder; the version file lies in "jorvane/" below it.
const char PublisherServerFolder[] = "www.talvique.fr/logiciels/";
// TimerOutTimer compares this with the time since TimeOutStart at each 300 ms tick, so the 90
// seconds can be overrun by about one tick.
const int TimeOutMilliseconds = 90000;
// At one frame per 150 ms the arrow takes 1.2 seconds for its way down.
const int AnimationFrameCount = 8;

// Empty means that no override is set. The functions return a reference to a local static, so the
// setters below can write to it; the two folder overrides work the same way.
QString &versionAddressOverride()
{
    static QString a;
    return a;
}

QString &workFolderOverride()
{
    static QString f;
    return f;
}

QString &downloadFolderOverride()
{
    static QString f;
    return f;
}

QString outOfMemoryText()
{
    return QStringLiteral("Mémoire disponible insuffisante !");
}

QString closeHint()
{
    return QStringLiteral("Fermer cette fenêtre (Ctrl+F)");
}

// A duration in milliseconds as a time of day, hours, minutes and seconds.
QString timeOfDayText(qint64 ms)
{
    // Whole days are cut off, as QTime holds one day at most: 90000000 ms (25 hours) shows as
    // 01:00:00.
    const qint64 day = qint64(24) * 3600 * 1000;
    ms %= day;
    // The remainder keeps the sign of a negative duration: -1000 becomes 86399000, shown as
    // 23:59:59.
    if (ms < 0)
        ms += day;
    // The cast loses nothing, since ms is now below 86400000.
    return QTime(0, 0).addMSecs(int(ms)).toString(QStringLiteral("HH:mm:ss"));
}

// Asked both by the stop item and when the window is closed during a download.
QString stopQuestionText()
{
    return QStringLiteral("Vous êtes sur le point d'interrompre le téléchargement en cours.\n\n"
                          "Etes-vous sûr de vouloir continuer?");
}

// One frame of the download animation: an arrow going down into a tray, on the window's colour.
QPixmap animationFrame(int frame, const QColor &background)
{
    QPixmap pic(32, 32);
    // A new pixmap has undefined content, so it must be filled before the drawing.
    pic.fill(background);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 60, 140), 2));
    p.drawLine(4, 27, 28, 27);
    p.drawLine(4, 22, 4, 27);
    p.drawLine(28, 22, 28, 27);
    // The arrow sinks 2 pixels per frame: frame 0 puts its top at 2, frame 7 at 16 with the tip at
    // 30, still inside the 32 pixels.
    const int y = 2 + (frame % AnimationFrameCount) * 2;
    QPainterPath arrow;
    arrow.moveTo(13, y);
    arrow.lineTo(19, y);
    arrow.lineTo(19, y + 7);
    arrow.lineTo(24, y + 7);
    arrow.lineTo(16, y + 14);
    arrow.lineTo(8, y + 7);
    arrow.lineTo(13, y + 7);
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(30, 110, 220));
    return pic;
}

// The action belongs to the tool bar. The caption serves as tool tip as well; a caller wanting a
// longer one sets it afterwards.
QAction *makeItem(QToolBar *bar, const QString &name, const QString &caption, QStyle::StandardPixmap icon)
{
    QAction *a = bar->addAction(bar->style()->standardIcon(icon), caption);
    a->setObjectName(name);
    a->setToolTip(caption);
    return a;
}

QLabel *makeLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

} // namespace

// The version address has no scheme in front, while ProductPageAddress adds one because its result
// is shown as a link and opened as a web address.
QString VersionInfoAddress()
{
    if (!versionAddressOverride().isEmpty())
        return versionAddressOverride();
    return QString::fromLatin1(PublisherServerFolder) + QStringLiteral("jorvane/jorvanversioninfo.txt");
}

// An empty string brings back the built-in address, since the getter tests for emptiness.
void setVersionInfoAddressForTests(const QString &address)
{
    versionAddressOverride() = address;
}

QString ProductPageAddress()
{
    return QStringLiteral("http://") + QString::fromLatin1(PublisherServerFolder) + QStringLiteral("jorvane/");
}

// Qt names this folder without creating it; StartVersionCheck makes it before the transfer writes
// there.
QString UpdateWorkFolder()
{
    if (!workFolderOverride().isEmpty())
        return workFolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

void setUpdateWorkFolderForTests(const QString &folder)
{
    workFolderOverride() = folder;
}

// When the system names no download folder, the home folder takes its place.
QString ReleaseDownloadFolder()
{
    if (!downloadFolderOverride().isEmpty())
        return downloadFolderOverride();
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return downloads.isEmpty() ? QDir::homePath() : downloads;
}

void setReleaseDownloadFolderForTests(const QString &folder)
{
    downloadFolderOverride() = folder;
}

// The result counts from 1 in the order of the filters in TBItemDownLoadClick, which subtracts 1.
// Only the last extension counts and case matters: "a.b.zip" gives 1, "a.exe" 2, while "a.EXE" or
// a name without a dot gives 3.
int ReleaseFilterIndex(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    if (extension == u".zip")
        return 1;
    if (extension == u".exe")
        return 2;
    return 3;
}

// ---------------------------------------------------------------- list of changes

TFViewVersionModifs::TFViewVersionModifs(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FViewVersionModifs"));
    resize(453, 282);
    setMinimumSize(453, 282); // the design size is the smallest
    auto *layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Each change stays on one line of its own; long ones are reached with the horizontal scroll
    // bar.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the button instead of being taken by the text.
    Memo1->setTabChangesFocus(true);
    QPalette pal = Memo1->palette();
    // The text gets the colour of a button to show that it cannot be edited.
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    Memo1->setPalette(pal);
    layout->addWidget(Memo1, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    cmdExit = new QPushButton(QStringLiteral("Fermer"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setToolTip(closeHint());
    row->addWidget(cmdExit);
    layout->addLayout(row);
    TBItemExit = new QAction(this);
    TBItemExit->setObjectName(QStringLiteral("TBItemExit"));
    TBItemExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    TBItemExit->setShortcutContext(Qt::WindowShortcut);
    // No button or menu shows this action, so its shortcut works only because the action is added
    // to the window.
    addAction(TBItemExit);
    connect(cmdExit, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(TBItemExit, &QAction::triggered, this, [this] { SetModalResult(mrOk); });
}

// The title bar's close button gives the same result as the button and the shortcut.
void TFViewVersionModifs::closeEvent(QCloseEvent *event)
{
    SetModalResult(mrOk);
    event->accept();
}

// Turns records of the form version, change, change... into text lines with an empty line between
// records: {A, x, y} and {B, z} give "Version A:", "x", "y", "", "Version B:", "z".
QStringList TFViewVersionModifs::ListLines(const QList<QStringList> &records)
{
    QStringList lines;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0)
            lines << QString();
        const QStringList &r = records[i];
        // front() must not be called on an empty list. Such a record gets no heading, but the
        // empty line before it has already been added.
        if (r.isEmpty())
            continue;
        lines << QStringLiteral("Version ") + r.front() + u':';
        lines << r.mid(1);
    }
    return lines;
}

// ---------------------------------------------------------------- update window

TFSearchAppUpdate::TFSearchAppUpdate(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FSearchAppUpdate"));
    // CustomizeWindowHint switches the default decorations off, so only the title, the system menu
    // and the close button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    setSizeGripEnabled(true);
    // A steady clock: a change of the system's time must not fire or hold back the time-out.
    Now = [] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    };

    auto *layout = new QVBoxLayout(this);
    Label2 = makeLabel(this, QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    layout->addWidget(Label2);

    ToolBarSearch = new QToolBar(this);
    ToolBarSearch->setObjectName(QStringLiteral("ToolBarSearch"));
    ToolBarSearch->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBItemSearch = makeItem(ToolBarSearch, QStringLiteral("TBItemSearch"),
                            QStringLiteral("Voir sur internet si une version plus récente existe"),
                            QStyle::SP_BrowserReload);
    TBItemSearch->setToolTip(QStringLiteral(
        "Voir sur internet si une version plus récente existe (le navigateur ne doit pas être en "
        "mode \"travail hors connexion\")"));
    layout->addWidget(ToolBarSearch);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = RichEdit1->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    RichEdit1->setPalette(pal);
    RichEdit1->setMinimumHeight(120);
    layout->addWidget(RichEdit1, 1);

    JvxRichEdit2 = new QTextBrowser(this);
    JvxRichEdit2->setObjectName(QStringLiteral("JvxRichEdit2"));
    JvxRichEdit2->setFrameShape(QFrame::NoFrame);
    // With links left unopened, a click only raises anchorClicked and so reaches openAddress;
    // otherwise the browser widget would try to show the page itself.
    JvxRichEdit2->setOpenLinks(false);
    JvxRichEdit2->setOpenExternalLinks(false);
    JvxRichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    JvxRichEdit2->setFixedHeight(40);
    QPalette helpPal = JvxRichEdit2->palette();
    helpPal.setColor(QPalette::Base, helpPal.color(QPalette::Window));
    JvxRichEdit2->setPalette(helpPal);
    const QString page = ProductPageAddress();
    // arg replaces both places of %1, the link's target and its visible text, with the same
    // escaped address.
    JvxRichEdit2->setHtml(
        QStringLiteral("Si l'opération de recherche (ou de téléchargement) échoue vous pouvez "
                       "essayer d'ouvrir le lien: <a href=\"%1\">%1</a>")
            .arg(page.toHtmlEscaped()));
    connect(JvxRichEdit2, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { openAddress(url.toString()); });
    layout->addWidget(JvxRichEdit2);

    auto *items = new QHBoxLayout;
    ToolBarModifications = new QToolBar(this);
    ToolBarModifications->setObjectName(QStringLiteral("ToolBarModifications"));
    ToolBarModifications->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBItemSeeModifications = makeItem(ToolBarModifications, QStringLiteral("TBItemSeeModifications"),
                                      QStringLiteral("Voir les modifications apportées depuis votre version"),
                                      QStyle::SP_FileDialogDetailedView);
    // This item and the download item stay off until SearchDoneFile has something for them.
    TBItemSeeModifications->setEnabled(false);
    items->addWidget(ToolBarModifications);
    ToolBarDownLoad = new QToolBar(this);
    ToolBarDownLoad->setObjectName(QStringLiteral("ToolBarDownLoad"));
    ToolBarDownLoad->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBItemDownLoad = makeItem(ToolBarDownLoad, QStringLiteral("TBItemDownLoad"),
                              QStringLiteral("Télécharger la version trouvée"), QStyle::SP_ArrowDown);
    TBItemDownLoad->setEnabled(false);
    items->addWidget(ToolBarDownLoad);
    items->addStretch(1);
    layout->addLayout(items);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // PanelHeight relies on this fixed height, which is also valid while the panel is hidden.
    Panel1->setFixedHeight(130);
    auto *panel = new QGridLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    Label1 = makeLabel(Panel1, QStringLiteral("Label1"));
    Label4 = makeLabel(Panel1, QStringLiteral("Label4"));
    Label3 = makeLabel(Panel1, QStringLiteral("Label3"));
    lTransfert = makeLabel(Panel1, QStringLiteral("lTransfert"));
    lEcoule = makeLabel(Panel1, QStringLiteral("lEcoule"));
    LEstimation = makeLabel(Panel1, QStringLiteral("LEstimation"));
    Image1 = makeLabel(Panel1, QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    Image1->hide();
    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *gaugeBox = new QHBoxLayout(Panel2);
    gaugeBox->setContentsMargins(0, 0, 0, 0);
    Gauge = new QProgressBar(Panel2);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    // The gauge counts in thousandths; DownloadProgress scales to the same range.
    Gauge->setRange(0, 1000);
    Gauge->setTextVisible(false);
    QPalette gaugePal = Gauge->palette();
    gaugePal.setColor(QPalette::Highlight, QColor(0, 0, 255));
    Gauge->setPalette(gaugePal);
    gaugeBox->addWidget(Gauge);
    ToolBarCancel = new QToolBar(Panel1);
    ToolBarCancel->setObjectName(QStringLiteral("ToolBarCancel"));
    ToolBarCancel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBItemCancelDownLoad = makeItem(ToolBarCancel, QStringLiteral("TBItemCancelDownLoad"),
                                    QStringLiteral("Arrêter"), QStyle::SP_BrowserStop);
    TBItemCancelDownLoad->setToolTip(QStringLiteral("arrêter le téléchargement en cours"));
    panel->addWidget(Image1, 0, 0, 2, 1);
    panel->addWidget(Label1, 0, 1, 1, 2);
    panel->addWidget(Label4, 1, 1, 1, 2);
    panel->addWidget(Panel2, 2, 0, 1, 3);
    panel->addWidget(Label3, 3, 0, 1, 2);
    panel->addWidget(ToolBarCancel, 3, 2, 2, 1, Qt::AlignRight);
    panel->addWidget(lEcoule, 4, 0, 1, 2);
    panel->addWidget(LEstimation, 5, 0, 1, 2);
    panel->addWidget(lTransfert, 6, 0, 1, 2);
    panel->setColumnStretch(1, 1);
    layout->addWidget(Panel1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    cmdExit = new QPushButton(QStringLiteral("Fermer"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setToolTip(closeHint());
    // Otherwise the Enter key pressed elsewhere in the dialog could trigger this button and close
    // the window.
    cmdExit->setAutoDefault(false);
    bottom->addWidget(cmdExit);
    layout->addLayout(bottom);
    TBItemExit = new QAction(this);
    TBItemExit->setObjectName(QStringLiteral("TBItemExit"));
    TBItemExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    TBItemExit->setShortcutContext(Qt::WindowShortcut);
    addAction(TBItemExit);

    // Neither timer starts here: Timer1 runs from the first data of a download, TimerOut from the
    // start of a search or a download.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(150);
    TimerOut = new QTimer(this);
    TimerOut->setObjectName(QStringLiteral("TimerOut"));
    TimerOut->setInterval(300);

    connect(TBItemSearch, &QAction::triggered, this, &TFSearchAppUpdate::ButtonSearchClick);
    connect(TBItemDownLoad, &QAction::triggered, this, &TFSearchAppUpdate::TBItemDownLoadClick);
    connect(TBItemCancelDownLoad, &QAction::triggered, this, &TFSearchAppUpdate::TBItemCancelDownLoadClick);
    connect(TBItemSeeModifications, &QAction::triggered, this, &TFSearchAppUpdate::TBItemSeeModificationsClick);
    connect(cmdExit, &QPushButton::clicked, this, &TFSearchAppUpdate::cmdExitClick);
    connect(TBItemExit, &QAction::triggered, this, &TFSearchAppUpdate::cmdExitClick);
    connect(Timer1, &QTimer::timeout, this, &TFSearchAppUpdate::Timer1Timer);
    connect(TimerOut, &QTimer::timeout, this, &TFSearchAppUpdate::TimerOutTimer);

    // The window's state at creation: labels empty, the panel collapsed, no transfer.
    for (QLabel *l : {Label1, Label3, LEstimation, lEcoule, lTransfert, Label4})
        l->clear();
    Label2->setText(QStringLiteral("Jorvane version ") + AppVersionText() + QStringLiteral(" du ") +
                    AppBuildDateText());
    TBItemCancelDownLoad->setEnabled(false);
    TBItemCancelDownLoad->setVisible(false);
    Gauge->setValue(0);
    Gauge->setEnabled(false);
    Panel2->hide();
    // The window's minimum size is ours (the design size without the panel), not the layout's.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // Measured while the panel still counts, because a layout leaves hidden widgets out; the panel
    // must therefore be hidden after this line. With a spacing of 6, a design height of 470 gives
    // a window of 470 - 136 = 334.
    const QSize design = layout->totalMinimumSize().expandedTo(QSize(560, 470));
    Panel1->hide();
    resize(design.width(), design.height() - PanelHeight());
    setMinimumSize(size());
    // The base for the panel's two states: expandPanel adds the panel's height to it,
    // collapsePanel returns to it.
    CollapsedMinHeight = minimumHeight();
    // Centred on the screen, its frame once the window system has drawn it.
    PlaceOver(*this, nullptr);
}

TFSearchAppUpdate::~TFSearchAppUpdate()
{
    // No handler may touch the window any more.
    for (THttpTransfer *t : {SearchGrabber, DownloadGrabber})
        if (t) {
            // This also cuts the lambdas of bindStateEvents, as they were connected with the
            // window as their context. It comes before the delete, so a signal sent while the
            // transfer goes away finds no receiver here.
            t->disconnect(this);
            delete t;
        }
    SearchGrabber = DownloadGrabber = nullptr;
}

// Built anew from the work folder at each call, so the search and the closing of the window
// address the same file as long as that folder is not changed.
QString TFSearchAppUpdate::tempFileName() const
{
    return QDir(UpdateWorkFolder()).filePath(QStringLiteral("tempupdateinfo.txt"));
}

// Writes with a cursor of its own at the end of the text, so a selection made by the user is not
// overwritten. One call with a single-line text makes one block, on which LogLineIsRed relies.
void TFSearchAppUpdate::AddLogLine(const QString &text, bool red)
{
    QTextCursor c(RichEdit1->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(red ? QBrush(Qt::red) : RichEdit1->palette().brush(QPalette::Text));
    // An empty document already has one block; a new one would leave a blank first line.
    if (!RichEdit1->document()->isEmpty())
        c.insertBlock();
    c.insertText(text, format);
    // ensureCursorVisible follows the widget's own cursor, not c, so that cursor must be moved
    // first.
    RichEdit1->setTextCursor(c);
    RichEdit1->ensureCursorVisible();
}

QStringList TFSearchAppUpdate::LogLines() const
{
    // Splitting an empty text would give a list with one empty line instead of an empty list.
    if (RichEdit1->document()->isEmpty())
        return {};
    return RichEdit1->toPlainText().split(u'\n');
}

// Looks at the first fragment only, which is enough because AddLogLine writes a line in a single
// format. A line number out of range or an empty line gives false.
bool TFSearchAppUpdate::LogLineIsRed(int line) const
{
    const QTextBlock block = RichEdit1->document()->findBlockByNumber(line);
    if (!block.isValid() || block.begin().atEnd())
        return false;
    return block.begin().fragment().charFormat().foreground().color() == QColor(Qt::red);
}

// Takes back the hourglass set by StartVersionCheck, both when the version file has been handled
// and when the connection closes.
void TFSearchAppUpdate::normalCursor()
{
    ChangeFormCursors(*this, crDefault, crHourGlass, crHourGlass);
}

// Used for the help text's link and for the download page named in the version file. A refused
// address ends as a red log line, without a dialog.
void TFSearchAppUpdate::openAddress(const QString &address)
{
    if (!OpenWebAddress(address))
        AddLogLine(QStringLiteral("adresse non ouverte (seules les adresses http et https le sont): ") +
                       address,
                   true);
}

// Connects only what both transfers report alike. Progress, finished file and closed connection
// need handlers of their own and are connected where each transfer is made.
void TFSearchAppUpdate::bindStateEvents(THttpTransfer *t)
{
    connect(t, &THttpTransfer::connectingToServer, this,
            [this] { AddLogLine(QStringLiteral("connexion au serveur...")); });
    connect(t, &THttpTransfer::connectedToServer, this,
            [this] { AddLogLine(QStringLiteral("connexion établie")); });
    connect(t, &THttpTransfer::sendingRequest, this,
            [this] { AddLogLine(QStringLiteral("envoie de la requête au serveur")); });
    connect(t, &THttpTransfer::closingConnection, this,
            [this] { AddLogLine(QStringLiteral("fermeture de la connexion au serveur...")); });
    connect(t, &THttpTransfer::error, this, &TFSearchAppUpdate::TransferError);
}

// Takes the pointer by reference and clears it, so the tests for a null transfer elsewhere stay
// right; a null one is accepted and ignored.
void TFSearchAppUpdate::releaseTransfer(THttpTransfer *&transfer)
{
    if (!transfer)
        return;
    THttpTransfer *t = transfer;
    // The stop reports the closed connection to its handler first.
    if (t->working())
        t->stop();
    // Only after the stop, or the closing handlers would not run and the window would keep its
    // busy state.
    t->disconnect(this);
    transfer = nullptr;
    // Deletion waits for the event loop, so code of the transfer that may still be on the call
    // stack can finish.
    t->deleteLater();
}

// The newer releases of an earlier search are dropped, and the list item stays off until
// SearchDoneFile has a new result.
void TFSearchAppUpdate::ButtonSearchClick()
{
    TBItemSeeModifications->setEnabled(false);
    NewerReleases.clear();
    StartVersionCheck();
}

void TFSearchAppUpdate::StartVersionCheck()
{
    TBItemSearch->setEnabled(false);
    // The hourglass over the window only: the program stays usable while the search runs.
    ChangeFormCursors(*this, crHourGlass, crDefault, crDefault);
    // The search transfer is made once and reused. Connecting it again at each search would write
    // every log line several times.
    if (!SearchGrabber) {
        SearchGrabber = new THttpTransfer(this);
        SearchGrabber->setObjectName(QStringLiteral("SearchGrabber"));
        bindStateEvents(SearchGrabber);
        connect(SearchGrabber, &THttpTransfer::progress, this, &TFSearchAppUpdate::SearchProgress);
        connect(SearchGrabber, &THttpTransfer::doneFile, this, &TFSearchAppUpdate::SearchDoneFile);
        connect(SearchGrabber, &THttpTransfer::closedConnection, this,
                &TFSearchAppUpdate::SearchClosedConnection);
    }
    SearchGrabber->Url = VersionInfoAddress();
    QDir().mkpath(UpdateWorkFolder());
    SearchGrabber->FileName = tempFileName();
    // A file left by an earlier search is removed, so that what SearchDoneFile reads comes from
    // this one.
    if (QFileInfo::exists(SearchGrabber->FileName))
        QFile::remove(SearchGrabber->FileName);
    // A download transfer may be left over, finished or never started. The time-out is shared, so
    // only the search may remain for it.
    releaseTransfer(DownloadGrabber);
    // Set before the timer starts: TimerOutTimer leaves 0 here after a time-out, and with that old
    // value the first tick could end the new search at once.
    TimeOutStart = Now();
    TimerOut->start();
    TBItemDownLoad->setEnabled(false);
    TBItemCancelDownLoad->setEnabled(false);
    // Comes last, when the handlers, the address, the file name and the time-out are all in place.
    SearchGrabber->start();
}

// The first report of a search only says that the file was found; the following ones give the
// bytes loaded. SearchDoneFile sets the flag back for the next search.
void TFSearchAppUpdate::SearchProgress(qint64 received, qint64)
{
    if (FirstSearchProgress)
        AddLogLine(QStringLiteral("information trouvée, chargement..."));
    else
        AddLogLine(FormatInteger(received) + QStringLiteral(" octets chargés"));
    FirstSearchProgress = false;
}

// Reads the fetched version file, keeps its results for the other items, then tells the user
// whether the version found is newer.
void TFSearchAppUpdate::SearchDoneFile(const QString &fileName, qint64)
{
    TimerOut->stop();
    FirstSearchProgress = true;
    QByteArray bytes;
    QFile file;
    const bool opened = OpenRegularFile(file, fileName);
    // Reads at most MaxVersionInfoBytes, however long the file from the server is.
    if (opened)
        bytes = file.read(MaxVersionInfoBytes);
    file.close();
    const TVersionInfo info = ReadVersionInfo(bytes);
    // An unopened file leaves bytes empty, and ReadVersionInfo has then run on nothing; either
    // failure ends here before the kept results are replaced.
    if (!opened || !info.Ok) {
        AddLogLine(QStringLiteral("une erreur est survenue"), true);
        normalCursor();
        TBItemSearch->setEnabled(false);
        return;
    }
    ReleaseFileAddress = info.ReleaseFileAddress;
    NewerReleases = info.NewerReleases;
    AllReleases = info.AllReleases;

    TBItemSeeModifications->setEnabled(false);
    AddLogLine(QStringLiteral("version ") + info.Version + QStringLiteral(" du ") + info.DateText +
               QStringLiteral(" trouvée"));
    // The caption must match the list shown later: TBItemSeeModificationsClick makes the same test
    // on NewerReleases to choose between the two lists.
    if (!NewerReleases.isEmpty())
        TBItemSeeModifications->setText(QStringLiteral("Voir les modifications apportées depuis votre version"));
    else if (!AllReleases.isEmpty())
        TBItemSeeModifications->setText(QStringLiteral("Voir l'historique complet des modifications"));
    TBItemSeeModifications->setEnabled(!AllReleases.isEmpty());

    // The dates decide, not the version numbers; a version of the same date as the running one
    // counts as up to date.
    if (info.Date <= AppBuildDate) {
        dialogs().ShowMessage(QStringLiteral("Version la plus récente de Jorvane trouvée: ") + info.Version +
                                  QStringLiteral(" du ") + info.DateText +
                                  QStringLiteral(".\nVotre version est à jour."),
                              ApplicationTitle());
    } else {
        const QString question =
            QStringLiteral("Une version plus récente (version ") + info.Version + QStringLiteral(" du ") +
            info.DateText + QStringLiteral(") de Jorvane existe à l'adresse suivante:\n\n") +
            info.DownloadPage +
            QStringLiteral("\n\nSouhaitez-vous ouvrir l'adresse de téléchargement?\n"
                           "(vous pouvez aussi directement télécharger la version trouvée de Jorvane "
                           "si vous répondez non)");
        // Only a yes opens the page. After another answer the download item below still offers the
        // release file.
        if (ShowQuestionMessage(question, ApplicationTitle(), mbYes | mbNo, mbNo, mbNo) == mrYes)
            openAddress(info.DownloadPage);
    }
    // Depends on the address alone, so the release can be downloaded even when the running version
    // is up to date.
    if (!ReleaseFileAddress.isEmpty())
        TBItemDownLoad->setEnabled(true);
    // Everything needed is in memory by now, so the temporary file can go.
    QFile::remove(fileName);
    normalCursor();
    TBItemSearch->setEnabled(true);
}

// Also reached when releaseTransfer stops a running search, which is how a time-out gets the
// normal cursor back.
void TFSearchAppUpdate::SearchClosedConnection()
{
    TimerOut->stop();
    normalCursor();
    TBItemSearch->setEnabled(true);
    AddLogLine(QStringLiteral("connexion au serveur fermée"));
}

void TFSearchAppUpdate::TransferError(const QString &text)
{
    AddLogLine(text, true);
}

// The fixed panel height plus the layout's gap beside it, for example 130 + 6 = 136. A hidden
// panel's actual geometry could not be relied on.
int TFSearchAppUpdate::PanelHeight() const
{
    return Panel1->maximumHeight() + layout()->spacing();
}

// Makes the window taller by the panel's height and keeps what the user had stretched: 400 becomes
// 536 with a spacing of 6. An open panel is left alone, or a second call would add the height
// again.
void TFSearchAppUpdate::expandPanel()
{
    if (!Panel1->isHidden())
        return;
    const int expanded = height() + PanelHeight(); // before the new minimum stretches the window
    Panel1->show();
    setMinimumHeight(CollapsedMinHeight + PanelHeight());
    resize(width(), expanded);
}

void TFSearchAppUpdate::collapsePanel()
{
    // The minimum is lowered first, as a window cannot be resized below it.
    setMinimumHeight(CollapsedMinHeight);
    if (Panel1->isHidden())
        return; // a second collapse changes nothing
    // Takes off what expandPanel added, 536 back to 400, but not below the collapsed minimum if
    // the user has shrunk the window meanwhile.
    resize(width(), std::max(CollapsedMinHeight, height() - PanelHeight()));
    Panel1->hide();
}

// Prepares a new transfer, asks where to save the release and starts loading. The transfer is
// wired before the dialog; if the user gives up there, it stays idle until the next click, a new
// search or the closing of the window releases it.
void TFSearchAppUpdate::TBItemDownLoadClick()
{
    try {
        releaseTransfer(DownloadGrabber);
        DownloadGrabber = new THttpTransfer(this);
        DownloadGrabber->setObjectName(QStringLiteral("DownloadGrabber"));
        DownloadGrabber->Url = ReleaseFileAddress;
        bindStateEvents(DownloadGrabber);
        connect(DownloadGrabber, &THttpTransfer::progress, this, &TFSearchAppUpdate::DownloadProgress);
        connect(DownloadGrabber, &THttpTransfer::doneFile, this, &TFSearchAppUpdate::DownloadDoneFile);
        connect(DownloadGrabber, &THttpTransfer::closedConnection, this,
                &TFSearchAppUpdate::DownloadClosedConnection);

        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("SaveDialogRelease"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setSizeGripEnabled(true);
        const QStringList filters = {QStringLiteral("Fichier archive (*.zip)"),
                                     QStringLiteral("Fichier executable (*.exe)"),
                                     QStringLiteral("Tout type de Fichier (*.*)")};
        dialog.setNameFilters(filters);
        const QString folder = ReleaseDownloadFolder();
        const QString proposed = UrlFileName(ReleaseFileAddress);
        dialog.setDirectory(DialogStartFolder(folder));
        // The filter first: choosing it afterwards would change the proposed name's extension.
        dialog.selectNameFilter(filters[ReleaseFilterIndex(proposed) - 1]);
        dialog.selectFile(QDir(folder).filePath(proposed));
        if (ExecSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return; // the transfer stays idle
        const QString chosen = dialog.selectedFiles().front();
        // A folder cannot serve as the target file; the click then ends as if the dialog had been
        // cancelled.
        if (chosen.isEmpty() || QFileInfo(chosen).isDir())
            return;

        // The display changes only from here on, once there is a file name, so the returns above
        // have nothing to undo.
        expandPanel();
        TBItemDownLoad->setEnabled(false);
        TBItemCancelDownLoad->setEnabled(true);
        TBItemCancelDownLoad->setVisible(true);
        TBItemSearch->setEnabled(false);
        Gauge->setEnabled(true);
        Gauge->setValue(0);
        Panel2->show();
        DownloadGrabber->FileName = chosen;
        TimeOutStart = Now();
        TimerOut->start();
        DownloadGrabber->start();
    } catch (const std::bad_alloc &) {
        // Memory can run out anywhere above, in the transfer, in the dialog or while the panel
        // unfolds.
        ShowMessageReset(outOfMemoryText());
    }
}

void TFSearchAppUpdate::DownloadProgress(qint64 received, qint64 total)
{
    // The time-out covers only the wait for the first data of a download.
    TimerOut->stop();
    if (!DownloadGrabber)
        return;
    if (FirstDownloadProgress) {
        AddLogLine(QStringLiteral("téléchargement..."));
        const QString text = QStringLiteral("Chargement de ") + UrlFileName(DownloadGrabber->Url) +
                             QStringLiteral(" vers ") + QFileInfo(DownloadGrabber->FileName).fileName();
        const QFontMetrics metrics(Label1->font());
        QString fitted;
        int width = 0;
        // The text is fitted to the panel's width less 20 pixels, measured in the label's own
        // font; "..." is passed along for a text that is too long.
        FitTextToWidth(text, QString(), QStringLiteral("..."), Panel1->width() - 20,
                       [&metrics](const QString &s) { return metrics.horizontalAdvance(s); }, fitted, width);
        Label1->setText(fitted);
        Label4->setText(QStringLiteral("depuis ") + THttpTransfer::HostOf(DownloadGrabber->Url));
        Timer1->start();
        // Timer1Timer adds 1 before drawing, so -1 makes frame 0 the first one shown.
        AnimationFrame = -1;
        Image1->show();
        // The clock starts with the first data, so the wait for the connection does not lower the
        // rate or lengthen the estimate.
        DownloadStart = Now();
    }
    // Without a known length there is nothing to measure against: gauge and estimates stay blank.
    if (total > 0) {
        // 250000 of 1000000 bytes gives 250. The clamp keeps the gauge in range if more arrives
        // than was announced.
        const int position =
            int(std::clamp(std::llround(double(received) / double(total) * 1000.0), 0LL, 1000LL));
        Gauge->setValue(position);
        // On the first report the clock has only just started, so no time has passed to estimate
        // from.
        if (!FirstDownloadProgress) {
            const qint64 elapsed = std::max<qint64>(0, Now() - DownloadStart);
            // Assumes the rate so far goes on: at position 250 after 10000 ms, 750 * 10000 / 250 =
            // 30000 ms remain. Position 0 is taken out first, as it would divide by zero.
            const qint64 remaining = position == 0 ? 0 : (1000 - position) * elapsed / position;
            LEstimation->setVisible(remaining > 0);
            // Below two thousandths the estimate would jump too much, so the texts wait.
            if (position > 1) {
                // The extra second makes up for the cut to whole seconds: 400 ms left shows as
                // 00:00:01 instead of zero.
                LEstimation->setText(QStringLiteral("Temps restant estimé: ") + timeOfDayText(remaining + 1000));
                lEcoule->setText(QStringLiteral("Temps écoulé: ") + timeOfDayText(elapsed));
                // Bytes per second divided by 1000: 250000 bytes in 10000 ms give 25 Ko/s. An
                // elapsed time of 0 would divide by zero.
                if (elapsed > 0)
                    lTransfert->setText(QStringLiteral("Taux de transfert moyen: ") +
                                        FormatPattern(double(received) / (elapsed * 0.001) * 0.001,
                                                      u"%.1g", 0, 1) +
                                        QStringLiteral(" Ko/s"));
            }
            // Draws the new figures at once instead of waiting for the next pass of the event
            // loop.
            for (QLabel *l : {LEstimation, lEcoule, lTransfert})
                l->repaint();
        }
    }
    Label3->setText(FormatInteger(received) + QStringLiteral(" octets chargés sur ") + FormatInteger(total));
    // Must stay at the end, since both the opening block and the estimates above test the flag.
    FirstDownloadProgress = false;
}

// Brings the items, the labels, the gauge and the panel back to the state without a download; it
// touches no transfer. A finished file and a closed connection both call it, so a second run must
// change nothing more.
void TFSearchAppUpdate::resetDownloadDisplay()
{
    TBItemSearch->setEnabled(true);
    TBItemDownLoad->setEnabled(true);
    TBItemCancelDownLoad->setEnabled(false);
    TBItemCancelDownLoad->setVisible(false);
    for (QLabel *l : {Label1, Label3, LEstimation, lTransfert, lEcoule, Label4})
        l->clear();
    Gauge->setValue(0);
    Gauge->setEnabled(false);
    // The next download then writes its texts and starts its clock again.
    FirstDownloadProgress = true;
    Timer1->stop();
    AnimationFrame = -1;
    Image1->hide();
    collapsePanel();
}

void TFSearchAppUpdate::DownloadDoneFile(const QString &fileName, qint64 size)
{
    AddLogLine(QStringLiteral("téléchargement terminé (") + FormatInteger(size) + QStringLiteral(" octets chargés)"));
    // The animation ends before the message, while the panel with its figures is folded away only
    // after it.
    Timer1->stop();
    AnimationFrame = -1;
    Image1->hide();
    // The file is never run or opened from here: the user installs it after quitting.
    dialogs().ShowMessage(QStringLiteral("Téléchargement réussi!\n\nSi vous souhaitez installer la dernière "
                                         "version de Jorvane, quittez tout d'abord l'application puis \n"
                                         "ouvrez le fichier ") +
                              fileName + u'.',
                          ApplicationTitle());
    resetDownloadDisplay();
}

// Also runs when releaseTransfer stops a running download, so a time-out folds the panel away
// through here.
void TFSearchAppUpdate::DownloadClosedConnection()
{
    TimerOut->stop();
    AddLogLine(QStringLiteral("connexion au serveur fermée"));
    resetDownloadDisplay();
}

void TFSearchAppUpdate::TBItemCancelDownLoadClick()
{
    if (ShowQuestionMessage(stopQuestionText(), ApplicationTitle(), mbYes | mbCancel, mbYes, mbCancel) != mrYes)
        return;
    AddLogLine(QStringLiteral("téléchargement interrompu"));
    resetDownloadDisplay();
    // Shows the reset window at once, before the transfers below are stopped.
    repaint();
    releaseTransfer(SearchGrabber);
    releaseTransfer(DownloadGrabber);
}

void TFSearchAppUpdate::TBItemSeeModificationsClick()
{
    // Being static, the flag is shared by all update windows, not held by one.
    static bool listShown = false; // one list window at a time
    if (listShown)
        return;
    listShown = true;
    // The destructor clears the flag on every way out, an exception included; otherwise the list
    // could not be opened again in this run.
    struct Reset {
        ~Reset() { listShown = false; }
    } reset;
    std::unique_ptr<TFViewVersionModifs> list;
    try {
        list = std::make_unique<TFViewVersionModifs>(this);
        list->Memo1->clear();
        // Without newer releases the whole history is shown, as the item's caption set by
        // SearchDoneFile announces.
        const bool complete = NewerReleases.isEmpty();
        list->setWindowTitle(complete ? QStringLiteral("Historique complet des modifications apportées à Jorvane")
                                      : QStringLiteral("Modifications apportées à Jorvane depuis votre version"));
        list->Memo1->setPlainText(
            TFViewVersionModifs::ListLines(complete ? AllReleases : NewerReleases).join(u'\n'));
        list->ShowModal();
    } catch (const std::bad_alloc &) {
        // What was built of the list window is freed first, which leaves more memory for the
        // message.
        list.reset();
        dialogs().ShowMessage(outOfMemoryText(), ApplicationTitle());
    }
}

void TFSearchAppUpdate::cmdExitClick()
{
    SetModalResult(mrOk);
}

// Steps through frames 0 to 7 and starts over. The background is taken from the current palette at
// each tick, so a changed colour scheme is followed.
void TFSearchAppUpdate::Timer1Timer()
{
    AnimationFrame = (AnimationFrame + 1) % AnimationFrameCount;
    Image1->setPixmap(animationFrame(AnimationFrame, palette().color(QPalette::Window)));
}

void TFSearchAppUpdate::TimerOutTimer()
{
    // A tick already on its way when the timer was stopped is ignored, as is one that comes within
    // the 90 seconds.
    if (!TimerOut->isActive() || Now() - TimeOutStart <= TimeOutMilliseconds)
        return;
    TimeOutStart = 0;
    // Either transfer may exist here. During a download the idle search transfer is released as
    // well, and the next search makes a new one.
    if (SearchGrabber) {
        TBItemSearch->setEnabled(true);
        releaseTransfer(SearchGrabber);
    }
    if (DownloadGrabber) {
        TBItemDownLoad->setEnabled(true);
        releaseTransfer(DownloadGrabber);
    }
    AddLogLine(QStringLiteral("temps maximal de connexion dépassé"), true);
    TimerOut->stop();
}

// Decides whether the window may close: false keeps everything as it is. Only a running download
// is worth a question; a running search is dropped without one.
bool TFSearchAppUpdate::FormCloseQuery()
{
    if (DownloadGrabber && DownloadGrabber->working() &&
        ShowQuestionMessage(stopQuestionText(), ApplicationTitle(), mbYes | mbCancel, mbCancel, mbCancel) != mrYes)
        return false;
    releaseTransfer(SearchGrabber);
    releaseTransfer(DownloadGrabber);
    Timer1->stop();
    AnimationFrame = -1;
    Image1->hide();
    // Removed after the transfers are released, so a search that was still writing is stopped
    // first.
    const QString temp = tempFileName();
    if (QFileInfo::exists(temp))
        QFile::remove(temp);
    return true;
}

// QDialog's accept and reject both end in done, so the question is asked on those ways out too;
// when the user declines, the base class is not called and the window stays open.
void TFSearchAppUpdate::done(int result)
{
    if (!FormCloseQuery())
        return;
    TModalForm::done(result);
}

// Shows the window modally and destroys it on return, so the results of a search do not outlast
// it. When memory runs out during creation, a message replaces the window.
void RunSearchAppUpdate(QWidget *owner)
{
    std::unique_ptr<TFSearchAppUpdate> window;
    try {
        window = std::make_unique<TFSearchAppUpdate>(owner);
    } catch (const std::bad_alloc &) {
        window.reset();
        ShowMessageReset(outOfMemoryText());
        return;
    }
    window->ShowModal();
}

} // namespace jorvane
