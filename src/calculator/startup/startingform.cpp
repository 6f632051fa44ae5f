#include "calculator/startup/startingform.h"

#include "graph3d/window/graph3dlink.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graph3d/video/video3d.h"
#include "documents/documentcommands.h"
#include "graphwidgets/tables/multiconstant.h"
#include "graph2d/tools/optiontools2d.h"

#include "language/engine/languagesetup.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "calculator/windows/configurationwindow.h"
#include "calculator/windows/historywindow.h"
#include "catalogue/examplewindow.h"
#include "calculator/startup/messagefilter.h"
#include "calculator/startup/tdocmodified.h"
#include "calculator/main/tform1.h"
#include "calculator/windows/tformdata.h"
#include "catalogue/operatorpads.h"
#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "controls/widgets/recentfilelist.h"
#include "controls/pictures/screencapture.h"
#include "documents/graphparam.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "graph2d/window/companions2d.h"
#include "graphwidgets/fills/texturebox.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph2d/tables/valuetables2d.h"
#include "calculator/windows/textoptionswindow.h"
#include "language/optable/operatortable.h"
#include "operators/builtinhandlers.h"
#include "platform/messagedialog.h"
#include "platform/busycursor.h"
#include "settings/parameterswindow.h"
#include "settings/graphsettings.h"
#include "settings/registrystore.h"

namespace jorvane {

QString BuildVersionText()
{
    return QStringLiteral("2.1");
}

QString BuildDateText()
{
    return QStringLiteral("30/10/2007");
}

const QStringList &StartingCaptions()
{
    static const QStringList captions = {
        QStringLiteral("création du module principal..."),
        QStringLiteral("création du module des paramètres..."),
        QStringLiteral("création du module de données..."),
        QStringLiteral("création du module des exemples..."),
        QStringLiteral("création des modules d'opérateurs..."),
        QStringLiteral("création du module graphique 2D..."),
        QStringLiteral("création du module graphique 3D..."),
        QStringLiteral("création du module historique..."),
    };
    return captions;
}

namespace {

// The first "cpu MHz" line of the kernel's processor list, 0 when there is none.
qint64 clockFromCpuInfo()
{
    // The kernel reports /proc files as empty and at their end right after opening: read until
    // a line comes back empty rather than asking atEnd().
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (QByteArray raw = f.readLine(4096); !raw.isEmpty(); raw = f.readLine(4096)) {
        const QString line = QString::fromLatin1(raw);
        if (!line.startsWith(QStringLiteral("cpu MHz")))
            continue;
        double mhz = 0;
        const QString value = line.section(u':', 1).trimmed();
        if (ParseReal(value, mhz, u'.') && mhz >= 1.0 && mhz < 1e6)
            return qint64(mhz);
    }
    return 0;
}

// The highest clock of the first processor from the frequency driver (kHz), 0 when absent.
qint64 clockFromFrequencyDriver()
{
    QFile f(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    bool ok = false;
    const qint64 khz = QString::fromLatin1(f.readLine(64)).trimmed().toLongLong(&ok);
    return ok && khz >= 1000 && khz < qint64(1e9) ? khz / 1000 : 0;
}

} // namespace

qint64 MeasureProcessorClockMHz()
{
    // The kernel reports the clock of each processor; the first one serves.
    qint64 mhz = clockFromCpuInfo();
    if (mhz == 0)
        mhz = clockFromFrequencyDriver();
    return mhz > 0 ? mhz : 100;
}

void BuildOperatorTablesAtStart()
{
    SetUpLanguage();
    SetOperatorTablesBuilt(true);
}

QPixmap MakeSplashPicture()
{
    QPixmap pic(434, 242);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 242);
    sky.setColorAt(0, QColor(20, 40, 90));
    sky.setColorAt(1, QColor(60, 110, 170));
    p.fillRect(pic.rect(), sky);
    // A faint grid and two curves: the calculator's plotting side.
    p.setPen(QColor(255, 255, 255, 40));
    for (int x = 0; x < 434; x += 20)
        p.drawLine(x, 0, x, 242);
    for (int y = 0; y < 242; y += 20)
        p.drawLine(0, y, 434, y);
    QPainterPath wave, damped;
    for (int x = 0; x <= 434; ++x) {
        const double t = x / 434.0 * 4 * M_PI;
        const double y1 = 150 - 40 * std::sin(t);
        const double y2 = 150 - 70 * std::exp(-t / 5) * std::cos(2 * t);
        if (x == 0) {
            wave.moveTo(x, y1);
            damped.moveTo(x, y2);
        } else {
            wave.lineTo(x, y1);
            damped.lineTo(x, y2);
        }
    }
    p.setPen(QPen(QColor(120, 220, 255), 2));
    p.drawPath(wave);
    p.setPen(QPen(QColor(255, 200, 80), 2));
    p.drawPath(damped);
    QFont title(QStringLiteral("DejaVu Sans"), 34, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(24, 18, 400, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Jorvane"));
    QFont sub(QStringLiteral("DejaVu Sans"), 10);
    p.setFont(sub);
    p.setPen(QColor(220, 230, 255));
    p.drawText(QRect(28, 72, 400, 20), Qt::AlignLeft,
               QStringLiteral("calculatrice scientifique et traceur de fonctions"));
    return pic;
}

TFStartingForm::TFStartingForm(const QStringList &arguments, QtDialogs *busyHost)
    : QWidget(nullptr, Qt::FramelessWindowHint), arguments_(arguments), busyHost_(busyHost)
{
    setObjectName(QStringLiteral("FStartingForm"));
    setWindowTitle(ApplicationTitle());
    setFixedSize(434, 242);
    StartingImage = new QLabel(this);
    StartingImage->setObjectName(QStringLiteral("StartingImage"));
    StartingImage->setPixmap(MakeSplashPicture());
    StartingImage->setGeometry(0, 0, 434, 242);
    auto greyBold = [](QLabel *l) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: rgb(210,210,210); background: transparent;"));
    };
    Label2 = new QLabel(QStringLiteral("©"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral("Talvique"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setGeometry(24, 214, 16, 18);
    Label1->setGeometry(40, 214, 300, 18);
    greyBold(Label1);
    greyBold(Label2);
    LabelVersion = new QLabel(this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setGeometry(28, 96, 200, 18);
    greyBold(LabelVersion);
    LabelVersion->hide();
    LabelVsDate = new QLabel(this);
    LabelVsDate->setObjectName(QStringLiteral("LabelVsDate"));
    LabelVsDate->setGeometry(130, 96, 200, 18);
    greyBold(LabelVsDate);
    LabelVsDate->hide();
    LabelInfo = new QLabel(this);
    LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    LabelInfo->setAlignment(Qt::AlignCenter);
    LabelInfo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    LabelInfo->hide();
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedHeight(10);
    ProgressBar->setRange(0, 7);
    ProgressBar->setValue(0);
    ProgressBar->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TFStartingForm::Timer1Timer);
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(217, 121));

    // FormCreate: the application filter, then busy until start-up is over.
    Filter = new TApplicationMessageFilter(this);
    Filter->Install();
    // The 2D window's dialog on constants stays usable while busy.
    Filter->AddExemptCheck([](QObject *target) { return MultiConstantDialogOwns(target); });
    // F1 adds the picture of a 3D window recording in manual mode, wherever the focus is.
    Filter->SetF1Handler([] { return Video3DF1KeyDown(); });
    if (busyHost_) {
        QtDialogs *host = busyHost_;
        Filter->SetWaitCursorHook([host] { host->ShowWaitCursor(); });
    }
    SetFormBusyCursor(*this, StartUpBusy_, true);
    Timer1->start();
}

TFStartingForm::~TFStartingForm()
{
    delete FparametresRef();
    delete Form1Exemples();
    delete Calculator;
    delete FormData;
}

int TFStartingForm::ComputeLabelInfoWidth() const
{
    const QFontMetrics fm(LabelInfo->font());
    int w = 0;
    for (const QString &c : StartingCaptions())
        w = qMax(w, fm.horizontalAdvance(c));
    return w;
}

void TFStartingForm::Timer1Timer()
{
    if (!isVisible())
        return; // nothing before the form shows
    Timer1->stop();
    LabelVersion->setText(QStringLiteral("version ") + BuildVersionText());
    LabelVersion->adjustSize();
    LabelVersion->show();
    LabelVsDate->setText(QStringLiteral("(") + BuildDateText() + QStringLiteral(")"));
    LabelVsDate->move(LabelVersion->geometry().right() + 6, LabelVersion->y());
    LabelVsDate->adjustSize();
    LabelVsDate->show();
    const int w = ComputeLabelInfoWidth();
    LabelInfo->setGeometry(LabelVersion->x(), 150 + 44, w, 16);
    LabelInfo->show();
    ProgressBar->setGeometry(LabelVersion->x(), 212 - 2, w, 10);
    Label1->move(LabelVersion->x() + w + 20, Label1->y());
    Label2->move(Label1->x() - 16, Label2->y());
    ProgressBar->show();
    CreateOtherForms();
    hide();
}

void TFStartingForm::step(const QString &caption, bool repaintNow)
{
    if (!caption.isEmpty())
        LabelInfo->setText(caption);
    ProgressBar->setValue(ProgressBar->value() + 1);
    if (repaintNow)
        repaint();
}

void TFStartingForm::CreateOtherForms()
{
    ConfOptions &o = options();
    o.StartedWithDocument = !arguments_.isEmpty() && !arguments_.front().isEmpty();
    ReadConfOptions();
    ProcessorClockMHz = MeasureProcessorClockMHz();
    if (ProcessorClockMHz == 0)
        ProcessorClockMHz = 100;
    ProgressBar->setRange(0, 7);
    LabelInfo->setText(StartingCaptions().at(0));
    LabelInfo->show();
    repaint();

    FormData = new TFormData;
    BuildOperatorTablesAtStart();
    // The graph records have their defaults before the calculator reads the kept graph settings.
    graphParams().Initialize(GraphFontDefault(false));
    Calculator = new TForm1(FormData);
    Calculator->InitTextures();
    Calculator->ProcessorClock = double(ProcessorClockMHz);
    Calculator->ReferenceClock = 1515.0;
    TForm1 *calc = Calculator;
    Filter->SetCloseQuery(calc, [calc] { return calc->FormCloseQuery(); });
    if (busyHost_)
        busyHost_->RegisterBusyWindow(calc, false);
    calc->OnShutDownDone = [this] {
        CloseOtherForms();
        close();
        // Every loop ends, the program's and any dialog's under way: a quit request is refused
        // by Qt as soon as one window keeps itself open. Queued, so that the calculator's own
        // close is over first.
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    };

    const bool firstOrAnimated = !o.BNOTFIRSTRUN || o.BANIM;
    if (firstOrAnimated)
        ProgressBar->setRange(0, 9);
    step(StartingCaptions().at(1));
    // The precision parameters window reads the stored parameters when it is created.
    if (!FparametresRef())
        FparametresRef() = new TFparametres;
    step(StartingCaptions().at(2));
    step(StartingCaptions().at(3));
    LoadShippedExamples();
    CreateForm1Exemples();
    if (firstOrAnimated) {
        step(StartingCaptions().at(4));
        for (int kind : {pkEtendues, pkElliptiques, pkConstantes, pkTableaux, pkCommandes})
            CreatePad(kind);
    }
    // The erase window of the stored operators was made with the calculator (InitEraseAndRename).
    step(StartingCaptions().at(5));
    CreateGraph2DWindow();
    step(QString(), false);
    if (o.BCREATE3DGRAPHATSTART) {
        LabelInfo->setText(StartingCaptions().at(6));
        CreateFGraphiques3D();
        step(QString());
    }
    if (firstOrAnimated) {
        step(StartingCaptions().at(7));
        if (!FHistoriqueRef())
            FHistoriqueRef() = new TFHistorique(calc);
    }
    step(QString());
    calc->show();
    calc->FormShow();
    // The view of all entries comes back as the last run left it.
    if (o.BSAVETOOLBARCONF)
        calc->RestoreEntryViewAtStart(!o.BNOTFIRSTRUN);
    SetFormBusyCursor(*this, StartUpBusy_, false);
    // Once the program is no longer busy: a table named there is entered and analysed.
    ExecuteCommandLine();
    StartUpDone = true;
}

void TFStartingForm::CloseOtherForms()
{
    auto closeOrHide = [](QWidget *w) {
        if (!w || !w->isVisible())
            return;
        const QPointer<QWidget> window(w);
        window->close();
        // A value table or a tool window only hides itself, and says its close was refused.
        if (window && window->isVisible())
            window->hide();
    };
    const QList<QPointer<QWidget>> graphs = {FGraphiques3DClone(), FGraphiques3D(), FGraphiquesClone(),
                                             FGraphiques()};
    // The windows on the screen but the calculator and this one, as they are now (a window's
    // close may show or free others).
    auto others = [this] {
        QList<QPointer<QWidget>> list;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w != this && w != Calculator && w->isVisible() && w->windowType() != Qt::Desktop)
                list << w;
        return list;
    };
    for (const QPointer<QWidget> &w : others())
        if (!graphs.contains(w))
            closeOrHide(w);
    for (const QPointer<QWidget> &w : graphs)
        if (w && w->isVisible()) {
            w->hide();
            w->close();
        }
    // What the graph windows' closing showed.
    for (const QPointer<QWidget> &w : others())
        closeOrHide(w);
}

namespace {

// The calculator as the 2D windows reach it.
class CalculatorLink2D final : public ICalculatorLink {
public:
    void SetGraph2DItemsChecked(bool checked) override
    {
        if (TForm1 *c = Form1())
            for (const QString &name : {QStringLiteral("cmdFGraphiques"), QStringLiteral("OcmdFGraphiques")})
                if (QAction *a = c->findChild<QAction *>(name))
                    a->setChecked(checked);
    }
    void UpdateCaption() override
    {
        if (TForm1 *c = Form1())
            c->UpdateCaption();
    }
    QString DocumentCaptionPrefix() const override { return GetDocumentCaptionPrefix(); }
    void ConfigurePage(QWidget &from) override
    {
        if (TForm1 *c = Form1())
            c->ConfigurePageFrom(from);
    }
    void ConfigurePrinter(QWidget &from) override
    {
        if (TForm1 *c = Form1())
            c->ConfigurePrinterFrom(from);
    }
};

// A handler of the calculator window, when the window exists.
void onCalculator(void (TForm1::*handler)())
{
    if (TForm1 *c = Form1())
        (c->*handler)();
}

// The calculator's commands that the graph windows' menus run.
class CalculatorCommands2D final : public ICalculatorCommands {
public:
    void ShowHistory() override { onCalculator(&TForm1::cmdFHistoriqueClick); }
    void RunTextOptions(QWidget &from) override { jorvane::RunTextOptions(&from); }
    void RunConfiguration(QWidget *owner) override { jorvane::RunConfiguration(owner); }
    void ApplyEditFonts(QObject *sender) override
    {
        if (TForm1 *c = Form1())
            c->ApplyEditFonts(sender);
    }
    void ChangeMenusDisplayMode(bool textOnly) override { jorvane::ChangeMenusDisplayMode(textOnly); }
    void SaveOperatorsFile(bool askName, QWidget *from) override
    {
        TForm1 *c = Form1();
        if (!c)
            return;
        if (askName) {
            TForm1::SaveAnimationTarget = from;
            c->SaveOperatorsFileAs(nullptr, from);
        } else {
            c->SaveOperatorsDirect(from);
        }
    }
    void EraseSomeOperators() override { onCalculator(&TForm1::TBItemEraseSomeOperatorsClick); }
    // The item that asks is the sender: its window chooses the list the browser opens on.
    void ShowOperatorsDescription(QObject *sender) override
    {
        if (TForm1 *c = Form1())
            c->MyActionDescriptionClick(sender);
    }
    void ShowAlgoParameters() override { onCalculator(&TForm1::TBItemAlgoParametersClick); }
    void ShowAbout() override { onCalculator(&TForm1::MyActionAproposClick); }
    void QuitAll() override { onCalculator(&TForm1::CmdExitClick); }
    bool HasTexturesManager() const override { return true; }
    void TexturesManager() override { onCalculator(&TForm1::TBItemTexturesManagerClick); }
    QList<QPixmap> FontKindImages() const override
    {
        const TFormData *data = FormData();
        return data ? data->TBImageListComboBoxFont : QList<QPixmap>();
    }
    TRecentFileList *RecentFiles(int kind) const override
    {
        TForm1 *c = Form1();
        if (!c)
            return nullptr;
        return kind == 0 ? c->TBMRUListMain : kind == 1 ? c->TBMRUList1 : kind == 2 ? c->TBMRUListImages : nullptr;
    }
    void SetRecentFilesShown(int kind, bool shown) override
    {
        TForm1 *c = Form1();
        if (!c || kind < 0 || kind > 2)
            return;
        QAction *items[] = {c->TBItemMRUListMainVisible, c->TBItemMRUListOprVisible, c->TBItemMRUListImagesVisible};
        TRecentFileListItem *lists[] = {c->TBMRUListItemMain, c->TBMRUListItemOpr, c->TBMRUListItemImages};
        if (items[kind])
            items[kind]->setChecked(shown);
        if (lists[kind])
            lists[kind]->SetVisible(shown);
    }
    void SetAnimationWindow(QWidget *window, bool save) override
    {
        (save ? TForm1::SaveAnimationTarget : TForm1::OpenAnimationTarget) = window;
    }
    void EnableMRUToolBarButton(QWidget *window) override
    {
        // The window that asks (one being made included), then the calculator and every graph
        // window: a file added to a recent list by any window's command reaches their buttons.
        if (window)
            TForm1::EnableMRUToolBarButton(window);
        TForm1::EnableMRUToolBarButtons();
    }
    void OpenTableInCalculator(const QString &fileName) override
    {
        if (TForm1 *c = Form1())
            c->OpenTableFile(fileName);
    }
};

} // namespace

void InstallCalculatorLinks()
{
    operatorTableHooks().ShowPlainMessage = [](const QString &text) {
        dialogs().ShowMessage(text, ApplicationTitle());
    };
    // The 2D windows and the calculator open the 3D window through its link.
    SetGraph3DLink(&Graph3DWindowLink());
    static CalculatorLink2D link;
    SetCalculatorLink(&link);
    static CalculatorCommands2D commands;
    SetCalculatorCommands(&commands);
    // Saving the graph settings asks whether a window shows its background fill.
    setGraph2DWindowProbe([](bool clone) {
        TGraph2DWindowInfo info;
        TFGraphiques *w = clone ? FGraphiquesClone() : FGraphiques();
        if (!w)
            return info;
        info.Exists = true;
        const auto &shapes = w->ObjectTables().BitMapObjects;
        info.FirstShapeIsGraphBackground =
            !shapes.empty() && shapes.front()->BitMapObjectType == botGraphBackground;
        return info;
    });
    // The fill chooser of the background before the window builds its colour menus.
    InstallFillChooser([]() -> IPanelOwner * { return FGraphiques(); });
}

bool CalculatorLinksInstalled()
{
    return dynamic_cast<CalculatorLink2D *>(calculatorLink()) != nullptr
           && dynamic_cast<CalculatorCommands2D *>(calculatorCommands()) != nullptr
           && graph3DLink() == &Graph3DWindowLink();
}

void TFStartingForm::CreateGraph2DWindow()
{
    TFGraphiques *graph = CreateFGraphiques();
    if (graph && busyHost_)
        busyHost_->RegisterBusyWindow(graph, true);
}

void TFStartingForm::ExecuteCommandLine()
{
    const QString first = arguments_.isEmpty() ? QString() : arguments_.front();
    if (first.isEmpty() || !QFileInfo::exists(first)) {
        OpenFileAtStart();
        return;
    }
    // Every kind of file opens as from the 2D window's Open, not as from its menu.
    if (TFGraphiques *graph = FGraphiques())
        graph->Open(first, nullptr);
    else if (first.endsWith(QLatin1String(".jdf"), Qt::CaseInsensitive))
        OpenDocument(first);
}

void TFStartingForm::OpenFileAtStart()
{
    ConfOptions &o = options();
    if (o.FILELOADEDATSTART == 1) {
        // The most recent document, as a click on it; with none the option goes back to 0.
        TForm1 *c = Calculator;
        if (c && c->TBMRUListMain && !c->TBMRUListMain->IsEmpty())
            c->TBMRUListMainClick(c->TBMRUListMain->Items().front());
        else
            o.FILELOADEDATSTART = 0;
    } else if (o.FILELOADEDATSTART == 2) {
        if (o.FILELOADEDATSTARTNAME.isEmpty() || !QFileInfo::exists(o.FILELOADEDATSTARTNAME)) {
            o.FILELOADEDATSTART = 0;
            o.FILELOADEDATSTARTNAME.clear();
        } else if (TFGraphiques *graph = FGraphiques()) {
            // Copied: opening the file may change the option.
            const QString name = o.FILELOADEDATSTARTNAME;
            graph->Open(name, nullptr);
        }
    }
}

} // namespace jorvane
