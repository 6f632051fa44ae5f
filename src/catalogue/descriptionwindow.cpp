/*
 * Lets the user pick a built-in operator from five category lists or one combined combo box, shows
 * its description picture and prints it. List selections, combo choices and requests through
 * Select all end in ListBoxStandardsClick, which clears the other lists, moves the header labels,
 * loads the bitmap into picture_ and writes the name into the combo box. Printing works from
 * picture_, not from the file. While Select and the clearing loops move a selection, programmatic_
 * keeps the lists' signals from starting another load.
 */
#include "catalogue/descriptionwindow.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <new>

#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "controls/widgets/textfit.h"
#include "language/optable/descriptionlists.h"
#include "platform/apphints.h"
#include "platform/eventhook.h"
#include "platform/windowplacement.h"

namespace jorvane {

namespace {

// Larger picture files are not pictures of ours.
constexpr qint64 MaxPictureBytes = 64 * 1024 * 1024;
constexpr int HeaderHeight = 18;

// The QPointer turns null by itself when the window is destroyed, so FDescriptionCreate then
// builds a new one instead of handing out a dead pointer.
QPointer<TFDescription> &browser()
{
    static QPointer<TFDescription> w;
    return w;
}

QString missingPictureText(const QString &word, int position)
{
    return QStringLiteral("Veuillez placer le fichier ") + word + QString::number(position + 1) +
           QStringLiteral(".bmp") + QLatin1Char('\r') + QStringLiteral("dans le sous-répertoire ") +
           QLatin1Char('"') + QStringLiteral("bitmaps") + QLatin1Char('/') + word + QLatin1Char('"') +
           QStringLiteral(" du répertoire ") + QDir::toNativeSeparators(DataFolder()) + QLatin1Char(' ') +
           QStringLiteral("ou") + QLatin1Char('\r') +
           QStringLiteral("réinstaller/réparer l'application à l'aide du programme d'installation.");
}

} // namespace

// The category's word is both folder and file name prefix, and files count from 1: with a word W,
// position 4 gives bitmaps/W/W5.bmp. missingPictureText spells out the same path and must change
// with it.
QString TFDescription::PictureFile(int category, int position)
{
    const QString w = DescriptionWord(category);
    return DataFolder() + QStringLiteral("/bitmaps/") + w + QLatin1Char('/') + w + QString::number(position + 1) +
           QStringLiteral(".bmp");
}

TFDescription::TFDescription(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FDescription"));
    setWindowTitle(QStringLiteral("Description des opérateurs"));
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    main->setSpacing(2);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("TBToolbar1"));
    TBItemPrint = bar->addAction(QStringLiteral("&Imprimer"));
    TBItemPrint->setObjectName(QStringLiteral("TBItemPrint"));
    connect(TBItemPrint, &QAction::triggered, this, [this] { TBItemPrintClick(); });
    auto *cmdExit = new QPushButton(QStringLiteral("Fermer"), bar);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setToolTip(QStringLiteral("Fermer cette fenêtre (Ctrl+F)"));
    bar->addWidget(cmdExit);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    TBItemExit = new QAction(this);
    TBItemExit->setObjectName(QStringLiteral("TBItemExit"));
    TBItemExit->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    addAction(TBItemExit);
    connect(TBItemExit, &QAction::triggered, this, &QWidget::close);
    main->addWidget(bar);

    auto *body = new QHBoxLayout;
    body->setSpacing(4);
    main->addLayout(body, 1);

    auto *left = new QVBoxLayout;
    left->setSpacing(1);
    body->addLayout(left);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // activated comes from the user's choice only, so the texts set by FixeComboBoxText and
    // fillLists do not call ComboBox1Change.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    left->addWidget(ComboBox1);
    // These names, the captions and Lists share one order, the category number c given to
    // DescriptionListEntries. Reordering one alone would put entries under the wrong heading.
    static const char *const names[5] = {"ListBoxStandards", "ListBoxEtendues", "ListBoxElliptiques",
                                         "ListBoxTableaux", "ListBoxCommandes"};
    static const char *const captions[5] = {"Opérateurs standards", "Fonctions étendues",
                                            "Intégrales élliptiques...", "Opérateurs de tableaux", "Commandes"};
    for (int c = 0; c < 5; ++c) {
        left->addWidget(new QLabel(QString::fromUtf8(captions[c]), this));
        auto *list = new QListWidget(this);
        list->setObjectName(QString::fromLatin1(names[c]));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setFixedWidth(170);
        Lists[std::size_t(c)] = list;
        left->addWidget(list, 1);
        // A click or a key that moves the selection shows the entry.
        connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
            if (!programmatic_ && row >= 0)
                ListBoxStandardsClick(list);
        });
    }
    ListBoxStandards = Lists[0];
    ListBoxEtendues = Lists[1];
    ListBoxElliptiques = Lists[2];
    ListBoxTableaux = Lists[3];
    ListBoxCommandes = Lists[4];

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    body->addLayout(right, 1);
    // The header's labels stand over the picture's columns: same left edge, no frame between.
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("PanelHeader"));
    header->setFixedHeight(HeaderHeight);
    header->setMinimumWidth(720);
    Label4 = new QLabel(QStringLiteral("Identification"), header);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->move(6, 1);
    Label6 = new QLabel(QStringLiteral("|"), header);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->move(DescriptionColumnX(dcStandards, 0), 1);
    Label5 = new QLabel(QStringLiteral("Description"), header);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->move(Label6->x() + 50, 1);
    right->addWidget(header);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setBackgroundRole(QPalette::Window);
    QPalette silver = ScrollBox1->palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    ScrollBox1->setPalette(silver);
    ScrollBox1->setAutoFillBackground(true);
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    Image1->installEventFilter(this);
    ScrollBox1->setWidget(Image1);
    right->addWidget(ScrollBox1, 1);

    fillLists();
    resize(1000, 640);
    // Wide enough for the widest description picture: its description column was cut.
    WidenWindowFor(ScrollBox1, WidestDescriptionPicture() +
                                   style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox1) +
                                   2 * ScrollBox1->frameWidth());
}

// Its lists lose their rows as they go: none of it reaches the window's handlers.
TFDescription::~TFDescription() { EndLinksToWindow(this); }

// The press is only watched, not consumed. With the focus on the scroll box, the arrow and page
// keys scroll the picture.
bool TFDescription::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress)
        ScrollBox1->setFocus();
    return QWidget::eventFilter(watched, event);
}

void TFDescription::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The copies for the combo box are put in lower case before the sort, so capitals do not form a
// group of their own. An entry present in two lists appears twice there.
void TFDescription::fillLists()
{
    ComboBox1->clear();
    QStringList all;
    for (int c = 0; c < 5; ++c) {
        const QStringList entries = DescriptionListEntries(c);
        Lists[std::size_t(c)]->clear();
        Lists[std::size_t(c)]->addItems(entries);
        all << entries;
    }
    for (QString &e : all)
        e = e.toLower();
    all.sort();
    ComboBox1->addItems(all);
    // Adding items to an empty combo box makes the first one current, so the edit is emptied to
    // start with no name.
    ComboBox1->setEditText(QString());
}

int TFDescription::categoryOf(const QListWidget *list) const
{
    for (int c = 0; c < 5; ++c)
        if (Lists[std::size_t(c)] == list)
            return c;
    return -1;
}

// Clearing the selection only removes the highlight, so the current row goes to -1 as well.
// Otherwise a later setCurrentRow(0) on a list already at row 0 would send no signal and show no
// entry. The picture and the combo text stay as they are.
void TFDescription::ListBoxSelectClear()
{
    programmatic_ = true;
    for (QListWidget *l : Lists) {
        l->clearSelection();
        l->setCurrentRow(-1);
    }
    // The flag is a plain bool, not a counter, so two such stretches must not be nested: the inner
    // one would end the outer one's silence.
    programmatic_ = false;
}

void TFDescription::FixeComboBoxText(const QString &text)
{
    const QSignalBlocker block(ComboBox1);
    ComboBox1->setEditText(text);
}

void TFDescription::ComboBox1Change()
{
    const QString text = ComboBox1->currentText();
    if (ComboBox1->findText(text) >= 0)
        Select(text);
}

// The five lists act as one selection: the sender keeps its row and the others are cleared. A
// sender without a current row counts as being on row 0.
void TFDescription::ListBoxStandardsClick(QListWidget *sender)
{
    const int c = categoryOf(sender);
    if (c < 0)
        return;
    // 1.
    programmatic_ = true;
    for (QListWidget *l : Lists)
        if (l != sender) {
            l->clearSelection();
            l->setCurrentRow(-1);
        }
    programmatic_ = false;
    // 2.
    const int i = std::max(sender->currentRow(), 0);
    // 3.
    Label6->move(DescriptionColumnX(c, i), Label6->y());
    // Placed from Label6's new position, so it must come after that move to keep the 50 pixel gap.
    Label5->move(Label6->x() + 50, Label5->y());
    // 4. A file that is there but holds no picture empties the picture; a file that cannot be
    // read leaves the previous one and says where the file belongs.
    if (i <= 100) {
        QByteArray bytes;
        if (ReadRegularFile(PictureFile(c, i), MaxPictureBytes, bytes)) {
            // Bytes that are no image give a null QImage, which also makes TBItemPrintClick stop
            // without printing.
            picture_ = QImage::fromData(bytes);
            Image1->setPixmap(picture_.isNull() ? QPixmap() : QPixmap::fromImage(picture_));
            // The scroll area does not resize its widget, so the label must take the new picture's
            // size itself for the scroll range to fit.
            Image1->adjustSize();
        } else {
            dialogs().ShowMessage(missingPictureText(DescriptionWord(c), i), ApplicationTitle());
        }
    }
    // 5.
    if (i < sender->count())
        FixeComboBoxText(sender->item(i)->text());
}

// Names are compared exactly, capitals included. Only the standard list may also hold the name
// with a trailing blank, so "+" finds "+ " there and nowhere else. The search goes on after a
// match: each one is loaded in turn and clears the selections in the other lists.
void TFDescription::Select(const QString &name)
{
    const QString withBlank = name + QLatin1Char(' ');
    for (int c = 0; c < 5; ++c) {
        QListWidget *list = Lists[std::size_t(c)];
        for (int r = 0; r < list->count(); ++r) {
            const QString entry = list->item(r)->text();
            if (entry != name && (c != dcStandards || entry != withBlank))
                continue;
            // The signal is muted and the handler called directly below, so the entry is loaded
            // once, and also when its row was already current and no signal would come.
            programmatic_ = true;
            list->clearSelection();
            list->setCurrentRow(r);
            programmatic_ = false;
            ListBoxStandardsClick(list);
        }
    }
}

// Margins are in hundredths of a millimetre, 2540 to the inch. At 600 dpi a margin of 2000 with
// 500 unprintable gives 1500 * 600 / 2540 = 354 pixels. With that on both sides of a 4800 pixel
// page, left is 354, right 4445 and width 4091; an 800 x 200 picture then gets a height of 1023.
// An empty picture, or margins that leave no width, give an empty rectangle.
QRect DescriptionPrintRect(QSize picture, int pageWidth, int dpiX, int dpiY, const TPrintMargins &margins,
                           const TMarginSet &unprintable)
{
    const auto pixels = [](int hundredths, int dpi) { return int(std::lround(double(hundredths) * dpi / 2540.0)); };
    const int left = pixels(margins.Left - unprintable.Left, dpiX);
    const int right = pageWidth - 1 - pixels(margins.Right - unprintable.Right, dpiX);
    const int top = pixels(margins.Top - unprintable.Top, dpiY);
    if (picture.width() <= 0 || picture.height() <= 0 || right <= left)
        return {};
    const int width = right - left;
    const int height = int(std::lround(double(picture.height()) * width / picture.width()));
    return {left, top, width, height};
}

// Works on a copy: scanLine detaches it, so the picture on screen keeps its colours. Format_RGB32
// gives one QRgb per pixel, which the cast relies on, and the mask leaves the alpha byte out of
// the comparison.
QImage BlackOnWhite(const QImage &picture)
{
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == (white & 0xFFFFFF) ? white : black;
    }
    return image;
}

// Nothing is drawn until all the checks have passed. A cancelled dialog or a null picture ends
// quietly; the other failures show a message.
bool TFDescription::TBItemPrintClick()
{
    QPrinter &printer = CurrentPrinter();
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    dialog.setFromTo(0, 0);
    dialog.setMinMax(1, 1);
    if (ExecSystemDialog(dialog) != QDialog::Accepted)
        return false;
    // A print that cannot be made says why.
    if (!PrinterReady(printer)) {
        ShowMessageReset(PrintFailureText(printer));
        return false;
    }
    // No picture shown (its file is missing, as the browser said): nothing to print.
    if (picture_.isNull())
        return false;
    const QRect target = DescriptionPrintRect(picture_.size(), printer.width(), printer.logicalDpiX(),
                                              printer.logicalDpiY(), PageMargins(), PrinterMinMargins());
    if (target.isEmpty()) {
        ShowMessageReset(NoRoomToPrintText());
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowMessageReset(PrintFailureText(printer));
        return false;
    }
    // Without smoothing the scaling takes existing pixels only, so the print stays pure black and
    // white instead of gaining greys at the edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, BlackOnWhite(picture_));
    if (painter.end())
        return true;
    ShowMessageReset(PrintFailureText(printer));
    return false;
}

TFDescription *FDescription() { return browser(); }

TFDescription *FDescriptionCreate()
{
    if (!browser()) {
        try {
            // Made without a parent, so it does not go down with another window. Closing it only
            // hides it, as no delete-on-close is set, and the next call finds it again.
            browser() = new TFDescription;
        } catch (const std::bad_alloc &) {
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return nullptr;
        }
    }
    return browser();
}

bool OpenDescriptionBrowser(int category)
{
    TFDescription *w = FDescriptionCreate();
    if (!w)
        return false;
    if (w->isVisible() || w->isMinimized()) {
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        w->activateWindow();
    } else {
        // Over the window it is opened from.
        PlaceOver(*w, DialogParent(nullptr));
        w->showNormal();
    }
    // Must precede setCurrentRow below: with every current row at -1, choosing row 0 is a real
    // change and its signal loads the entry.
    w->ListBoxSelectClear();
    if (category >= 0 && category < DescriptionCategoryCount) {
        QListWidget *list = w->Lists[std::size_t(category)];
        if (list->count() > 0) {
            list->setCurrentRow(0); // its click shows the entry
            list->setFocus();
        }
    } else if (w->ComboBox1) {
        // Opened on no list: a list taking the focus would make its first entry current and
        // show it, so the focus goes to the search box.
        w->ComboBox1->setFocus();
    }
    return true;
}

// A window not in view is first opened on the first standard operator, which stays shown if key
// matches no entry; in a window already shown, an unknown key leaves the current entry.
void ShowOperatorDescription(const QString &key)
{
    TFDescription *w = FDescription();
    if (!w || !w->isVisible()) {
        if (!OpenDescriptionBrowser(dcStandards))
            return;
        w = FDescription();
    } else {
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        w->activateWindow();
    }
    w->Select(key);
}

} // namespace jorvane
