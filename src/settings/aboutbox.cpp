/*
 * Builds a small frameless box of version, credit and terms of use, and runs it modally. The
 * constructor lays the parts out by fixed coordinates, then widens and shifts the labels to suit
 * the fonts in use, so the text browser is placed only after them. The pictures are painted in
 * code, except the background, which is borrowed from the starting form when that has one. The
 * close button, its shortcut, Escape in the text and a click on a filtered label all end in
 * SetModalResult(mrOk). RunAboutBox makes a new box at each call, centres it and shows it.
 */
#include "settings/aboutbox.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>

#include <algorithm>
#include <cmath>
#include <new>

#include "common/canvas/colors.h"
#include "common/program/dialogs.h"
#include "documents/versioninfo.h"
#include "platform/httptransfer.h"
#include "platform/qtcolor.h"

namespace jorvane {

namespace {

// Only the background and the close button follow these two sizes; the labels and the text have
// coordinates of their own, to be changed along with them.
const int BoxWidth = 434;
const int BoxHeight = 242;

// The starting form's picture when that window exists (it lives in a higher layer: found by name).
QPixmap startingFormPicture()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() != u"FStartingForm")
            continue;
        if (auto *image = top->findChild<QLabel *>(QStringLiteral("StartingImage"));
            image && !image->pixmap().isNull())
            return image->pixmap();
    }
    // A null pixmap tells the constructor to paint plainPicture instead.
    return {};
}

QPixmap plainPicture()
{
    QPixmap pic(BoxWidth, BoxHeight);
    QPainter p(&pic);
    QLinearGradient sky(0, 0, 0, BoxHeight);
    sky.setColorAt(0, QColor(20, 40, 90));
    sky.setColorAt(1, QColor(60, 110, 170));
    p.fillRect(pic.rect(), sky);
    QFont title(QStringLiteral("DejaVu Sans"), 30, QFont::Bold);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(24, 14, 300, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Jorvane"));
    return pic;
}

// A small curve plot, the 2D side of the program.
QPixmap graph2DPicture()
{
    QPixmap pic(64, 48);
    pic.fill(Qt::white);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(160, 160, 160));
    p.drawLine(0, 24, 64, 24);
    p.drawLine(32, 0, 32, 48);
    QPainterPath curve;
    for (int x = 0; x <= 64; ++x) {
        // The axes cross at (32, 24) and 8 pixels make one unit. The sine is subtracted because y
        // grows downwards; its height of 16 keeps the curve between y = 8 and y = 40. At x = 0 the
        // angle is -4, its sine about 0.76, and y about 11.9.
        const double y = 24 - 16 * std::sin((x - 32) / 8.0);
        // The first point must be a move: a new path stands at (0, 0), and a line from there would
        // show as a stray stroke.
        x == 0 ? curve.moveTo(x, y) : curve.lineTo(x, y);
    }
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawPath(curve);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 63, 47);
    return pic;
}

// A small surface mesh, the 3D side.
QPixmap graph3DPicture()
{
    QPixmap pic(64, 48);
    pic.fill(QColor(0, 0, 40));
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    // Projects a node of the 9 by 9 grid, i and j from 0 to 8, onto the picture, with a
    // bell-shaped height z. The middle node (4, 4) has z = 14 and lands at (32, 20); the corner
    // (8, 0) has z of about 1 and lands near (60, 33).
    auto at = [](int i, int j) {
        const double u = (i - 4) / 2.0, v = (j - 4) / 2.0;
        const double z = std::exp(-(u * u + v * v) / 3.0) * 14;
        return QPointF(32 + (i - j) * 3.5, 34 + (i + j - 8) * 1.6 - z);
    };
    p.setPen(QPen(QColor(90, 200, 255), 1));
    // One pair of loops draws both directions of the mesh by swapping the indices. The inner one
    // stops at 7 because each segment reaches to the next node.
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j < 8; ++j) {
            p.drawLine(at(i, j), at(i, j + 1));
            p.drawLine(at(j, i), at(j + 1, i));
        }
    return pic;
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QRect &where)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(where);
    return l;
}

// Has to run before the labels are measured, since bold text is wider.
void greyBold(QLabel *l)
{
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: rgb(210,210,210); background: transparent;"));
}

QString bodyHtml()
{
    auto link = [](const char *url) {
        const QString u = QString::fromLatin1(url);
        return QStringLiteral("<a href=\"%1\">%1</a>").arg(u);
    };
    // The five links go in through a single arg call, so a percent sign inside one address would
    // not be taken for a later place marker.
    return QStringLiteral(
               "<p>Jorvane est fourni tel quel&nbsp;: vous l'utilisez à vos propres risques.</p>"
               "<p>Son utilisation est libre et gratuite, à titre personnel comme professionnel.</p>"
               "<p>Vous pouvez le copier et le transmettre librement, pourvu qu'aucune transaction, "
               "de quelque nature que ce soit, n'en résulte. Sa vente est interdite.</p>"
               "<p>Les rapports d'erreurs sont les bienvenus à l'adresse jorvane@talvique.fr.</p>"
               "<p>Remerciements aux auteurs de Qt, la bibliothèque sur laquelle Jorvane est bâti (%1), "
               "à ceux de GCC et de CMake qui le construisent (%2, %3), de Mesa pour l'affichage "
               "OpenGL (%4), et au projet Debian et à ses outils, qui en fournissent tous les "
               "composants (%5).</p>")
        .arg(link("https://www.qt.io"), link("https://gcc.gnu.org"), link("https://cmake.org"),
             link("https://www.mesa3d.org"), link("https://www.debian.org"));
}

} // namespace

QString TFApropos::HeadingText()
{
    return QStringLiteral("Conditions d'utilisation & informations");
}

TFApropos::TFApropos(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FApropos"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(BoxWidth, BoxHeight);

    // Made first so that it lies beneath the other children, which stack above it in the order
    // they are made.
    StartingImage = makeLabel(this, QStringLiteral("StartingImage"), QRect(0, 0, BoxWidth, BoxHeight));
    const QPixmap start = startingFormPicture();
    StartingImage->setPixmap(start.isNull() ? plainPicture() : start);
    ImageGraph2D = makeLabel(this, QStringLiteral("ImageGraph2D"), QRect(28, 128, 64, 48));
    ImageGraph2D->setPixmap(graph2DPicture());
    ImageGraph3D = makeLabel(this, QStringLiteral("ImageGraph3D"), QRect(100, 128, 64, 48));
    ImageGraph3D->setPixmap(graph3DPicture());

    LabelVersion = makeLabel(this, QStringLiteral("LabelVersion"), QRect(28, 98, 88, 18));
    LabelVersion->setText(QStringLiteral("version") + u' ' + AppVersionText());
    LabelVsDate = makeLabel(this, QStringLiteral("LabelVsDate"), QRect(118, 98, 90, 18));
    LabelVsDate->setText(u'(' + AppBuildDateText() + u')');
    Label3 = makeLabel(this, QStringLiteral("Label3"), QRect(24, 214, 16, 18));
    Label3->setText(QStringLiteral("©"));
    Label4 = makeLabel(this, QStringLiteral("Label4"), QRect(40, 214, 150, 18));
    Label4->setText(QStringLiteral("Talvique 2007"));
    for (QLabel *l : {LabelVersion, LabelVsDate, Label3, Label4})
        greyBold(l);
    // Each text as wide as its bold font asks, the date after the version and the credit after
    // its sign: in a wider font than the design's they ran into each other and under the text.
    for (QLabel *l : {LabelVersion, LabelVsDate, Label3, Label4})
        l->resize(std::max(l->width(), l->sizeHint().width()), l->height());
    const int gap = LabelVersion->fontMetrics().horizontalAdvance(u' ');
    // QRect's right() is the last pixel inside, hence the + 1. With a version label 88 wide at x =
    // 28 and a gap of 4, right() is 115, and the date moves from 118 to 120.
    LabelVsDate->move(std::max(LabelVsDate->x(), LabelVersion->geometry().right() + 1 + gap), LabelVsDate->y());
    Label4->move(std::max(Label4->x(), Label3->geometry().right() + 1), Label4->y());

    RichEdit1 = new QTextBrowser(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    // The text starts after the date when the date needs the room; its right edge stays.
    const int textLeft = std::max(196, LabelVsDate->geometry().right() + 1 + gap);
    // The right edge is held at 196 + 226 = 422. A date label 90 wide at x = 120, with a gap of 4,
    // puts the left edge at 214 and leaves a width of 208.
    RichEdit1->setGeometry(textLeft, 100, 196 + 226 - textLeft, 130);
    RichEdit1->setReadOnly(true);
    // The browser must not follow links itself, or it would replace this text with the link's
    // target; anchorClicked is still emitted and hands the address to OpenWebAddress.
    RichEdit1->setOpenLinks(false);
    RichEdit1->setOpenExternalLinks(false);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = RichEdit1->palette();
    pal.setColor(QPalette::Base, QColorOf(0xEDEFEE));
    pal.setColor(QPalette::Text, Qt::black);
    RichEdit1->setPalette(pal);
    RichEdit1->setHtml(QStringLiteral("<p>") + HeadingText().toHtmlEscaped() + QStringLiteral("</p>") + bodyHtml());
    // The heading: bold, underlined, grey.
    QTextCursor heading(RichEdit1->document());
    // The cursor starts at 0 and keeps its anchor there, so this selects the heading. The length
    // is that of the plain text, 39 characters: the escaped ampersand counts as one once the
    // document has parsed it.
    heading.setPosition(HeadingText().size(), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setFontUnderline(true);
    format.setForeground(QColorOf(0x808080));
    heading.mergeCharFormat(format);
    connect(RichEdit1, &QTextBrowser::anchorClicked, this, [](const QUrl &url) { OpenWebAddress(url.toString()); });
    RichEdit1->installEventFilter(this);

    cmdExit = new QPushButton(QStringLiteral("×"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(BoxWidth - 26, 4, 22, 22);
    cmdExit->setFlat(true);
    // Keeps Enter from pressing this button.
    cmdExit->setAutoDefault(false);
    cmdExit->setStyleSheet(QStringLiteral("background: transparent; color: white; border: none; font-weight: bold;"));
    cmdExit->setToolTip(QStringLiteral("Fermer cette fenêtre (Ctrl+F)"));
    connect(cmdExit, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    TBItemExit = new QAction(this);
    TBItemExit->setObjectName(QStringLiteral("TBItemExit"));
    TBItemExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    TBItemExit->setShortcutContext(Qt::WindowShortcut);
    // The action sits in no menu or tool bar; its shortcut works only because it is added to the
    // form.
    addAction(TBItemExit);
    connect(TBItemExit, &QAction::triggered, this, [this] { SetModalResult(mrOk); });

    // Any widget added to this list closes the box at a mouse press, since eventFilter treats
    // everything but RichEdit1 that way.
    for (QWidget *w : {static_cast<QWidget *>(StartingImage), static_cast<QWidget *>(ImageGraph2D),
                       static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4)})
        w->installEventFilter(this);
}

bool TFApropos::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast, which is valid only for key events. Filtering here
    // catches Escape before the text browser handles it.
    if (watched == RichEdit1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        SetModalResult(mrOk);
        return true;
    }
    if (watched != RichEdit1 && event->type() == QEvent::MouseButtonPress) {
        SetModalResult(mrOk); // any button on the pictures and the credit closes the box
        return true;
    }
    return TModalForm::eventFilter(watched, event);
}

QPoint AboutBoxPosition(const QSize &desktop, const QSize &box)
{
    // Each size is halved separately, in whole pixels: a 1920 by 1080 desktop and a 434 by 242 box
    // give (960 - 217, 540 - 121) = (743, 419). A box larger than the desktop gets negative
    // coordinates.
    return QPoint(desktop.width() / 2 - box.width() / 2, desktop.height() / 2 - box.height() / 2);
}

void RunAboutBox(QWidget *owner)
{
    // Owns the box, so it is destroyed with its child widgets when the function returns, even
    // though it also has a parent.
    std::unique_ptr<TFApropos> box;
    try {
        box = std::make_unique<TFApropos>(owner);
    } catch (const std::bad_alloc &) {
        box.reset();
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        return;
    }
    box->setMaximumSize(box->size());
    if (QScreen *screen = QGuiApplication::primaryScreen())
        box->move(AboutBoxPosition(screen->geometry().size(), box->size()));
    box->ShowModal();
}

} // namespace jorvane
