/*
 * Turns a printer page and a graph's picture into a scaled sheet on screen, and runs the modal
 * form in which the user places that picture before printing. PreparePageModel computes the sheet,
 * the printable area and the picture in preview pixels, and ApplyPageModel puts them on the form;
 * both must have run before RunPreview. From then on a drag or resize goes from the container
 * through readContainer to the layout and the edits, while a typed or stepped value goes through
 * storeTyped to the form's centimetres, the container and the layout. The owner's TPrintLayout is
 * the shared result, and it holds both preview pixels and centimetres. FEditsActive is turned off
 * while code writes the edits, so that their change signals are not taken for typing.
 */
#include "graphwidgets/documents/printpreview.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QToolButton>

#include <cmath>

#include "common/program/options.h"
#include "common/maths/rounding.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/pictures/fastbmpcontainer.h"
#include "controls/colors/mycolordialog.h"
#include "graphwidgets/menus/thicknessicons.h"
#include "platform/qtcolor.h"
#include "platform/windowplacement.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double v)
{
    return int(std::nearbyint(v));
}

// Cut to three decimals towards zero; the small bias keeps 0.2 (0.19999…) at 0.2.
double cut3(double v)
{
    // The bias has the sign of v, so negative positions are cut towards zero too: 1.2345 gives
    // 1.234 and -1.2345 gives -1.234.
    return std::trunc(v * 1000.0 + (v >= 0 ? 1e-7 : -1e-7)) * 0.001;
}

// The leading space belongs to the unit: writeEdit puts the caret before it, and eventFilter
// searches for the whole text to find where the number ends.
const QString &cmUnit()
{
    static const QString unit = QStringLiteral(" cm");
    return unit;
}

const QString &percentUnit()
{
    static const QString unit = QStringLiteral(" %");
    return unit;
}

} // namespace

// ---------------------------------------------------------------- page model

TPrinterPage PrinterPageOf(const QPrinter &printer)
{
    // The sheet comes from the full rectangle and the page size from the paint rectangle, both in
    // dots at the printer's resolution. One resolution serves both directions.
    TPrinterPage page;
    const int res = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect full = layout.fullRectPixels(res);
    const QRect paint = layout.paintRectPixels(res);
    // An empty rectangle or a zero resolution would later be a divisor, so the defaults of
    // TPrinterPage stand in for it.
    if (res <= 0 || full.width() <= 0 || full.height() <= 0 || paint.width() <= 0 || paint.height() <= 0)
        return page; // no usable printer: an A4 PDF printer at 600 dots per inch
    page.LX = page.LY = res;
    page.PW = full.width();
    page.PH = full.height();
    page.PageWidth = paint.width();
    page.PageHeight = paint.height();
    page.Landscape = layout.orientation() == QPageLayout::Landscape;
    return page;
}

// The borders live as long as the program, so a choice made in one preview is found again by the
// next one on the same slot. A slot outside 0 to 3 is clamped to the nearest one, and the
// reference lets callers change the stored border directly.
TPrintBorder &PrintBorder(int window)
{
    static std::array<TPrintBorder, 4> borders;
    return borders[size_t(std::clamp(window, 0, 3))];
}

// Centimetres over 2.54 are inches, times the resolution dots, times s preview pixels. With s =
// 0.1 and 600 dots per inch, 2.54 cm gives 60 pixels. Position and size are rounded separately.
QRect CmToPreview(const TPrinterPage &p, double s, double x, double y, double w, double h)
{
    return QRect(roundEven(s * p.LX * x / 2.54), roundEven(s * p.LY * y / 2.54),
                 roundEven(s * p.LX * w / 2.54), roundEven(s * p.LY * h / 2.54));
}

// The way back from the layout's preview values to centimetres. The position undoes the scale s;
// the size is a share of the sheet's width: ratio / k of it, where k is sheet width over picture
// width. At ratio 1 and k = 2, a sheet of 4960 dots at 600 dots per inch gives 2480 dots, about
// 10.5 cm.
TPaperRect PreviewToCm(const TPrinterPage &p, const TPrintLayout &l, QSize screenPicture)
{
    TPaperRect r;
    // A layout that no page model has filled yet may hold zeros here; 1 keeps the divisions below
    // defined.
    const double s = l.PreviewScale > 0 ? l.PreviewScale : 1.0;
    const double k = l.PreviewPageRatio > 0 ? l.PreviewPageRatio : 1.0;
    const int sw = l.PictureWidth > 0 ? l.PictureWidth : std::max(1, screenPicture.width());
    // The same factor f serves the height, so the height follows the proportions of screenPicture
    // and not those of the sheet.
    const double f = (p.PW / 2.0) / sw;
    r.X = (l.PrintBmpLeft / s) / p.LX * 2.54;
    r.Y = (l.PrintBmpTop / s) / p.LY * 2.54;
    r.Width = (l.PrintWidthRatio / k * screenPicture.width() * f * 2.0) / p.LX * 2.54;
    r.Height = (l.PrintHeightRatio / k * screenPicture.height() * f * 2.0) / p.LY * 2.54;
    return r;
}

// Fills both the returned model and the layout, step by step: later steps read the scale, the
// place and the page ratio that earlier ones stored, so their order matters. The picture's
// rectangle is measured from the corner of the printable area, not from the sheet's edge.
TPageModel PreparePageModel(const TPrinterPage &p, int screenWidth, const TPrintMargins &m,
                            QSize screenPicture, TPrintLayout &layout, int maxSheetHeight)
{
    TPageModel model;
    const int anchor = 5;
    // 1.
    layout.PrintPageWidth = p.PageWidth;
    // ResetPrintPlaceForPage compares against this stored page size to notice that the printer's
    // page has changed.
    layout.PrintPageHeight = p.PageHeight;
    // 2. The sheet.
    int a = int(std::trunc(double(screenWidth) * (p.Landscape ? 566 : 400) / 1024));
    // A sheet sized from the screen's width alone may be taller than the screen (a portrait
    // sheet on a wide screen): it is narrowed until it fits.
    if (p.PW > 0 && p.PH > 0 && maxSheetHeight > 0 && std::trunc(double(p.PH) / p.PW * a) > maxSheetHeight)
        a = int(std::trunc(double(maxSheetHeight) * p.PW / p.PH));
    // On a 1920 pixel wide screen a portrait sheet starts at 750 pixels; with 4960 by 7016 dots it
    // would be 1060 high. If 900 is the limit, the width becomes 636 and the height 899. Cutting
    // instead of rounding keeps the result within the limit.
    model.Sheet = QSize(a, int(std::trunc(double(p.PH) / p.PW * a)));
    // 3.
    const double s = double(model.Sheet.height()) / p.PH;
    // Stored before step 8, where PreviewToCm divides by it, and used again by the form to turn
    // typed centimetres into pixels.
    layout.PreviewScale = s;
    // 4. The printable area, from the margins measured from the sheet's edge.
    const int t = roundEven(s * p.LX * m.Left / 2540.0);
    // Right and bottom are the last pixels inside the area, hence the - 1 here and the + 1 in the
    // size. The margins count 2540 to the inch.
    const int r = roundEven(s * ((p.PW - 1) - p.LX * m.Right / 2540.0));
    const int v = roundEven(s * p.LY * m.Top / 2540.0);
    const int b = roundEven(s * ((p.PH - 1) - p.LY * m.Bottom / 2540.0));
    // Margins that meet or cross give an empty area instead of a negative size.
    model.Printable = QRect(t, v, std::max(r - t + 1, 0), std::max(b - v + 1, 0));
    // 6. The picture.
    const int pw = std::max(1, layout.PictureWidth > 0 ? layout.PictureWidth : screenPicture.width());
    // At least 1 in both directions, because the two serve as divisors in the fitting below.
    const int ph = std::max(1, layout.PictureHeight > 0 ? layout.PictureHeight : screenPicture.height());
    // Read once, before step 8 fills in the centimetres, so that steps 6 and 8 take the same
    // branch.
    const bool hadLayout = layout.HasLayout();
    if (hadLayout) {
        model.Picture = CmToPreview(p, s, layout.PrintPosXCm, layout.PrintPosYCm, layout.PrintWidthCm,
                                    layout.PrintHeightCm);
    } else {
        // A first layout fits the picture into the printable area and leaves room for the anchors
        // left and right.
        const int Wp = model.Printable.width() - 2 * anchor;
        int bw = 0, bh = 0;
        // The height decides when the full width would make the picture too tall. In an area of
        // 500 by 700, a 300 by 600 picture would need 980, so it becomes 345 by 690; a 400 by 300
        // picture takes the width and becomes 490 by 368.
        if (model.Printable.height() < roundEven(double(Wp) * ph / pw)) {
            bh = model.Printable.height() - 2 * anchor;
            bw = roundEven(double(pw) * bh / ph);
        } else {
            bw = Wp;
            bh = roundEven(double(ph) * bw / pw);
        }
        model.Picture = QRect(anchor, anchor, bw, bh);
    }
    // The place must be in the layout before PreviewToCm reads it in step 8.
    layout.PrintBmpLeft = model.Picture.left();
    layout.PrintBmpTop = model.Picture.top();
    // 7.
    layout.PreviewPageRatio =
        model.Picture.width() > 0 ? double(model.Sheet.width()) / model.Picture.width() : 1.0;
    // 8. A new layout starts from the full reference size (ratios 1), and only a picture with
    // an area makes one.
    if (!hadLayout) {
        layout.PrintWidthRatio = layout.PrintHeightRatio = 1.0;
        // The rectangle just fitted is turned into centimetres, so that the next preview finds a
        // layout and rebuilds the same place through CmToPreview, even at another sheet size.
        const TPaperRect cm = PreviewToCm(p, layout, QSize(pw, ph));
        if (cm.Width > 0 && cm.Height > 0) {
            layout.PrintPosXCm = cm.X;
            layout.PrintPosYCm = cm.Y;
            layout.PrintWidthCm = cm.Width;
            layout.PrintHeightCm = cm.Height;
        }
    }
    // 9.
    layout.PrintWidthRatio = layout.PrintHeightRatio = 1.0;
    // Ratio 1 also holds for a layout restored from centimetres: its size is already contained in
    // PreviewPageRatio, and ApplyPageModel makes this same rectangle the container's reference.
    return model;
}

// The text is cut, not rounded, to three decimals, so a value read back from an edit can be
// slightly smaller than the one written.
QString PreviewEditText(double value, const QString &unit)
{
    return RealToDisplayText(cut3(value)) + unit;
}

// The next scale value, in percent, from the arrows. The step is a tenth of the value's power of
// ten: 50 goes to 51 or 49, and 100 goes up to 110. Zero counts as the decade of 1, so going up
// from it gives 0.1.
double ScaleStep(double r, bool up)
{
    const double e = r != 0 ? std::floor(std::log10(std::fabs(r))) : 0.0;
    double d = std::pow(10.0, roundEven(e) - 1);
    if (up) {
        // Results have three decimals, so a smaller step would be cut away: 0.005 plus 0.0001
        // would stay 0.005, while with 0.001 it becomes 0.006.
        if (d < 0.001)
            d *= 10;
        return std::trunc((r + d + 1e-13) * 1000) * 0.001;
    }
    // Down from an exact power of ten, the step is that of the decade below: 100 goes to 99 and
    // not to 90. The comparison allows for the rounding error of pow.
    if (std::fabs(r - 10 * d) < 10 * d * 1e-14)
        d /= 10;
    const double v = std::trunc((r - d + 1e-13) * 1000) * 0.001;
    // A step that would reach zero is refused, since a scale of 0 leaves no picture: 0.001 stays
    // 0.001.
    return v > 0 ? v : r;
}

// ---------------------------------------------------------------- the form

namespace {

// Index 0 is the up arrow and index 1 the down arrow; the callers connect them by that order. Two
// buttons of 11 pixels match the 22 pixel height of the edits.
std::array<QToolButton *, 2> makeUpDown(QWidget *parent, int x, int y)
{
    std::array<QToolButton *, 2> b{};
    for (int i = 0; i < 2; ++i) {
        b[size_t(i)] = new QToolButton(parent);
        b[size_t(i)]->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
        b[size_t(i)]->setGeometry(x, y + i * 11, 15, 11);
        // A button held down keeps sending clicked, so the value goes on stepping.
        b[size_t(i)]->setAutoRepeat(true);
    }
    return b;
}

} // namespace

// Builds the whole form, with sizes that ApplyPageModel later adapts to the sheet. A null graph is
// accepted: the form then uses border slot 0 and the default page, and the methods that need the
// graph return early or use fallback values.
TFApercu::TFApercu(IPrintPreviewOwner *graph, QWidget *owner) : TModalForm(owner), FGraph(graph)
{
    setObjectName(QStringLiteral("FApercu"));
    setWindowTitle(QStringLiteral("aperçu"));
    setWindowFlags(DialogWindowFlags() | Qt::WindowStaysOnTopHint);
    PlaceOver(*this, nullptr); // centred on the desktop
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(pal);
    setAutoFillBackground(true);
    // Chosen before the menus and the container are set up, because the border they show is read
    // from this slot.
    BorderSlot = graph ? graph->PreviewBorderSlot() : 0;
    if (graph)
        page_ = PrinterPageOf(CurrentPrinter());

    // Menus.
    TBToolbarMenu = new QMenuBar(this);
    TBToolbarMenu->setObjectName(QStringLiteral("TBToolbarMenu"));
    TBSubmenuItem2 = new QMenu(QStringLiteral("button"), this);
    TBSubmenuItem2->setObjectName(QStringLiteral("TBSubmenuItem2"));
    // One palette serves both border menus; their colour submenus borrow its actions when they
    // open.
    ColorPalette = new TColorPaletteMenu(this);
    ColorPalette->MakeTToolBarColors();
    ColorPalette->OnSwatchClick = [this](TColor c) { BorderColorChosen(c); };
    ColorPalette->OnOtherColors = [this] { TBItemAutresCouleursClick(); };
    // The nine thickness entries exist once and are owned by this menu, which is not itself shown;
    // entry i stands for width i + 1.
    QMenu *thickness = new QMenu(this);
    for (int i = 0; i < 9; ++i) {
        QImage sample(100, 12, QImage::Format_RGB32);
        DrawThicknessIcon(sample, i + 1, clBlack, true);
        ThicknessItems[size_t(i)] = thickness->addAction(QIcon(QPixmap::fromImage(sample)), QString());
        ThicknessItems[size_t(i)]->setCheckable(true);
        connect(ThicknessItems[size_t(i)], &QAction::triggered, this, [this, i] { BorderThicknessChosen(i + 1); });
    }
    thickness->setObjectName(QStringLiteral("TBSubmenuItemThickness"));

    // Makes the same commands twice, for the menu bar (n = 1) and for the popup menu (n = 2).
    // State shown by check marks therefore has to be set on both copies, which is why the entries
    // are kept in pairs of members.
    auto build = [&](QWidget *bar, int n) {
        // Takes a plain QWidget, since addAction for an existing action belongs to QWidget and so
        // works for the bar and the popup alike. addMenu does not, hence the casts further down.
        auto add = [&](QWidget *menu, const QString &name, const QString &caption) {
            auto *a = new QAction(caption, this);
            a->setObjectName(name);
            menu->addAction(a);
            return a;
        };
        const QString k = QString::number(n);
        QAction *close = add(bar, n == 1 ? QStringLiteral("Fermer1") : QStringLiteral("TBItemFermer2"),
                             QStringLiteral("&Fermer"));
        close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
        connect(close, &QAction::triggered, this, [this] { this->close(); });
        QAction *print = add(bar, n == 1 ? QStringLiteral("Imprimer1") : QStringLiteral("TBItemImprimer2"),
                             n == 1 ? QStringLiteral("Im&primer") : QStringLiteral("&Imprimer"));
        print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
        connect(print, &QAction::triggered, this, [this] { MainMenu_Imprimer(); });
        auto *quality = new QMenu(QStringLiteral("&Qualité"), this);
        quality->setObjectName(n == 1 ? QStringLiteral("TBSubmenuItemQuality") : QStringLiteral("TBSubmenuItemQuality2"));
        quality->menuAction()->setToolTip(QStringLiteral("Qualité d'impression"));
        QAction *speed = quality->addAction(QStringLiteral("Priorité à la &vitesse d'impression"));
        speed->setObjectName(QStringLiteral("TBItemQualitySpeed") + (n == 1 ? QString() : k));
        speed->setToolTip(QStringLiteral("Les fonctions tracées apparaîtront sur le papier en basse "
                                         "résolution (recommandé si la ou les fonctions sont "
                                         "gourmantes en temps de calcul)"));
        QAction *best = quality->addAction(QStringLiteral("Priorité à la qu&alité d'impression"));
        best->setObjectName(QStringLiteral("TBItemQualityQuality") + (n == 1 ? QString() : k));
        best->setToolTip(QStringLiteral("Les fonctions tracées apparaîtront sur le papier en haute "
                                        "résolution (recommandé si la ou les fonctions sont peu "
                                        "gourmantes en temps de calcul)"));
        for (QAction *a : {speed, best})
            a->setCheckable(true);
        connect(speed, &QAction::triggered, this, [this] { TBItemQualityClick(false); });
        connect(best, &QAction::triggered, this, [this] { TBItemQualityClick(true); });
        if (auto *mb = qobject_cast<QMenuBar *>(bar))
            mb->addMenu(quality);
        else
            static_cast<QMenu *>(bar)->addMenu(quality);
        if (n == 1) {
            TBSubmenuItemQuality = quality;
            TBItemQualitySpeed = speed;
            TBItemQualityQuality = best;
        } else {
            TBSubmenuItemQuality2 = quality;
            TBItemQualitySpeed2 = speed;
            TBItemQualityQuality2 = best;
        }
        QAction *fit = add(bar, n == 1 ? QStringLiteral("Dimensionner1") : QStringLiteral("TBItemAjuster2"),
                           QStringLiteral("&Ajuster"));
        fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
        fit->setToolTip(QStringLiteral("Ajuster l'image du graphique à la zone d'impression"));
        connect(fit, &QAction::triggered, this, [this] { MainMenu_Dimensionner(); });
        auto *position = new QMenu(QStringLiteral("&Position"), this);
        position->setObjectName(n == 1 ? QStringLiteral("Position1") : QStringLiteral("TBSubmenuItemPosition2"));
        position->menuAction()->setToolTip(QStringLiteral("Positionner l'image du graphique"));
        const char *centre[3] = {"&Centrer", "Centrer &verticalement", "Centrer &horizontalement"};
        // The index is the argument of MainMenu_Centrer: 0 centres both ways, 1 vertically, 2
        // horizontally. The order of the captions must follow it.
        for (int how = 0; how < 3; ++how)
            connect(position->addAction(QString::fromUtf8(centre[how])), &QAction::triggered, this,
                    [this, how] { MainMenu_Centrer(how); });
        auto *border = new QMenu(QStringLiteral("&Bordure"), this);
        border->setObjectName(n == 1 ? QStringLiteral("TBSubmenuItemBordure1") : QStringLiteral("TBSubmenuItemBordure2"));
        border->menuAction()->setToolTip(QStringLiteral("Ajouter ou non une bordure au graphique"));
        auto *yes = new QMenu(QStringLiteral("&Bordure"), this);
        yes->setObjectName(QStringLiteral("TBSubmenuItemYesBordure") + k);
        // The entry that opens this submenu is itself a checkable action, which shows whether the
        // border is on.
        yes->menuAction()->setObjectName(yes->objectName());
        yes->menuAction()->setCheckable(true);
        connect(yes->menuAction(), &QAction::triggered, this, [this] { TBSubmenuItemBordureClick(true); });
        auto *colour = new QMenu(QString(), this);
        colour->setObjectName(QStringLiteral("TBSubItemYesBordureCol") + k);
        auto *width = new QMenu(QString(), this);
        width->setObjectName(QStringLiteral("TBSubItemYesBordureTickness"));
        yes->addMenu(colour);
        yes->addMenu(width);
        // Check marks are brought up to date at the moment of opening, because the border may have
        // been changed through the other menu.
        connect(yes, &QMenu::aboutToShow, this, [this, yes] { PrepareBorderMenus(yes); });
        // The entries are copied again at each opening, since MakeTToolBarColors is called again
        // after a colour has been added to the recent ones.
        connect(colour, &QMenu::aboutToShow, this, [this, yes, colour] {
            PrepareBorderMenus(yes);
            colour->clear();
            colour->addActions(ColorPalette->Menu()->actions());
        });
        // Clearing this submenu does not delete the thickness actions, because they belong to the
        // separate thickness menu. Both border menus can therefore show the same nine.
        connect(width, &QMenu::aboutToShow, this, [this, yes, width] {
            PrepareBorderMenus(yes);
            width->clear();
            for (QAction *a : ThicknessItems)
                width->addAction(a);
        });
        border->addMenu(yes);
        QAction *no = border->addAction(n == 1 ? QStringLiteral("&Pas de Bordure") : QStringLiteral("&Pas de bordure"));
        no->setObjectName(QStringLiteral("TBItemNoBordure") + k);
        no->setCheckable(true);
        connect(no, &QAction::triggered, this, [this] { TBSubmenuItemBordureClick(false); });
        if (auto *mb = qobject_cast<QMenuBar *>(bar)) {
            mb->addMenu(position);
            mb->addMenu(border);
        } else {
            static_cast<QMenu *>(bar)->addMenu(position);
            static_cast<QMenu *>(bar)->addMenu(border);
        }
        (n == 1 ? TBSubmenuItemYesBordure1 : TBSubmenuItemYesBordure2) = yes;
        (n == 1 ? TBItemNoBordure1 : TBItemNoBordure2) = no;
        BorderColorMenus[size_t(n - 1)] = colour;
        BorderThicknessMenus[size_t(n - 1)] = width;
    };
    // Both calls must come before RefreshBorderMenus and the quality marks at the end, which use
    // the members that build fills.
    build(TBToolbarMenu, 1);
    build(TBSubmenuItem2, 2);

    // Dimensions and position.
    PanelDimPos = new QWidget(this);
    PanelDimPos->setObjectName(QStringLiteral("PanelDimPos"));
    PanelDimPos->setAutoFillBackground(true);
    PanelDimPos->setGeometry(0, 24, 490, 86);
    auto *dim = new QGroupBox(QStringLiteral("Dimensions"), PanelDimPos);
    dim->setGeometry(6, 2, 316, 80);
    CheckBox1 = new QCheckBox(QStringLiteral("p&roportions"), dim);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    CheckBox1->setToolTip(QStringLiteral("Conserver les proportions actuelles du graphique"));
    CheckBox1->setGeometry(8, 20, 120, 20);
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1_OnClick(); });
    // Makes one labelled edit with its arrows. The first text is set before textChanged is
    // connected, so it does not run EditDimPosChange; the event filter lets eventFilter guard the
    // unit and handle the arrow keys.
    auto edit = [&](QWidget *parent, const char *name, const QString &label, const QString &text, int x,
                    int y, std::array<QToolButton *, 2> &upDown) {
        auto *l = new QLabel(label, parent);
        l->setGeometry(x, y + 2, 52, 16);
        auto *e = new QLineEdit(text, parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(x + 54, y, 80, 22);
        e->installEventFilter(this);
        upDown = makeUpDown(parent, x + 134, y);
        connect(upDown[0], &QToolButton::clicked, this, [this, e] { UpDownChangingEx(e, true); });
        connect(upDown[1], &QToolButton::clicked, this, [this, e] { UpDownChangingEx(e, false); });
        connect(e, &QLineEdit::textChanged, this, [this, e] { EditDimPosChange(e); });
        return e;
    };
    EditScale = edit(dim, "EditScale", QStringLiteral("Echelle"), QStringLiteral("1 %"), 8, 48, UpDownScale);
    EditLargeur = edit(dim, "EditLargeur", QStringLiteral("Largeur"), QStringLiteral("1 cm"), 162, 20, UpDownLargeur);
    EditHauteur = edit(dim, "EditHauteur", QStringLiteral("Hauteur"), QStringLiteral("1 cm"), 162, 48, UpDownHauteur);
    auto *pos = new QGroupBox(QStringLiteral("Position"), PanelDimPos);
    pos->setGeometry(328, 2, 156, 80);
    EditPosX = edit(pos, "EditPosX", QStringLiteral("x"), QStringLiteral("0 cm"), 2, 20, UpDownPosX);
    EditPosY = edit(pos, "EditPosY", QStringLiteral("y"), QStringLiteral("0 cm"), 2, 48, UpDownPosY);

    // The sheet.
    PanelOmbre = new QWidget(this);
    PanelOmbre->setObjectName(QStringLiteral("PanelOmbre"));
    PanelOmbre->setAutoFillBackground(true);
    QPalette black = PanelOmbre->palette();
    black.setColor(QPalette::Window, Qt::black);
    PanelOmbre->setPalette(black);
    PanelApercu = new QWidget(this);
    PanelApercu->setObjectName(QStringLiteral("PanelApercu"));
    PanelApercu->setAutoFillBackground(true);
    QPalette white = PanelApercu->palette();
    white.setColor(QPalette::Window, Qt::white);
    PanelApercu->setPalette(white);
    PanelBord = new QWidget(PanelApercu);
    PanelBord->setObjectName(QStringLiteral("PanelBord"));
    PanelBord->setAutoFillBackground(true);
    QPalette grey = PanelBord->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    PanelBord->setPalette(grey);
    PanelContainer = new QWidget(PanelBord);
    PanelContainer->setObjectName(QStringLiteral("PanelContainer"));
    PanelContainer->setAutoFillBackground(true);
    PanelContainer->setPalette(white);
    for (QWidget *w : {static_cast<QWidget *>(this), PanelOmbre, PanelApercu, PanelBord, PanelContainer})
        w->installEventFilter(this);

    FContainer = new TFastBmpContainer(PanelContainer);
    FContainer->setObjectName(QStringLiteral("FContainer"));
    FContainer->ParentShortCutsControl = TBToolbarMenu;
    // Every change the container reports goes to the layout and the edits; UpdateFastBmpContainer
    // takes this handler away while it moves the picture itself.
    FContainer->OnChange = [this](TFastBmpContainer *) { FastBmpContainerOnChange(); };
    // The point arrives in the printable panel's coordinates and is mapped to the form's, which
    // Shape3MouseDown expects.
    FContainer->OnOwnerMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) {
        Shape3MouseDown(b, PanelContainer->mapTo(this, p));
    };
    const TPrintBorder &border = PrintBorder(BorderSlot);
    FContainer->Bordure = border.On;
    FContainer->PenBordure = QPen(QColorOf(border.Color), border.Width);

    // Border and quality as they stand; the border pens of both 2D windows join the recent
    // colours of the palette.
    for (int w = 0; w < 2; ++w)
        ColorsContainer().AddColor(PrintBorder(w).Color);
    // Built a second time, because the border colours joined the recent ones after the first
    // build.
    ColorPalette->MakeTToolBarColors();
    RefreshBorderMenus();
    const bool quality = options().PRINT_QUALITY != 0;
    for (QAction *a : {TBItemQualityQuality, TBItemQualityQuality2})
        a->setChecked(quality);
    for (QAction *a : {TBItemQualitySpeed, TBItemQualitySpeed2})
        a->setChecked(!quality);
}

TFApercu::~TFApercu() = default;

// At least 1 by 1, also without a graph, so that the conversions do not divide by an empty
// picture.
QSize TFApercu::screenPicture() const
{
    if (!FGraph)
        return {1, 1};
    const QSize picture = FGraph->PreviewPictureSize();
    return QSize(std::max(1, picture.width()), std::max(1, picture.height()));
}

const QString &TFApercu::unitOf(const QLineEdit *edit) const
{
    return edit == EditScale ? percentUnit() : cmUnit();
}

void TFApercu::writeEdit(QLineEdit *edit, double value, bool caret)
{
    // The earlier state is put back rather than true: most callers have already turned the flag
    // off and need it to stay off until they finish.
    const bool was = FEditsActive;
    FEditsActive = false;
    const QString text = PreviewEditText(value, unitOf(edit));
    edit->setText(text);
    // The caret goes right behind the number: in "12.5 cm" to position 4, where typing can
    // continue before the unit.
    if (caret)
        edit->setCursorPosition(int(text.size() - unitOf(edit).size()));
    FEditsActive = was;
}

double TFApercu::readEdit(const QLineEdit *edit, bool *ok) const
{
    QString t = edit->text();
    // "12.5 cm" becomes "12.5cm" and is cut at the c to "12.5"; nothing before the unit reads as
    // 0.
    t.remove(u' ');
    const qsizetype cut = t.indexOf(edit == EditScale ? u'%' : u'c');
    if (cut >= 0)
        t.truncate(cut);
    if (t.isEmpty())
        t = QStringLiteral("0");
    bool good = false;
    const TComplexData v = StrToNumberVariant(t, QStringLiteral("i"), good);
    if (ok)
        *ok = good;
    return v.Real;
}

// The 30 pixels are the 20 and the 10 that ApplyPageModel adds to the form's height.
// PrepareWindowPreview subtracts this total from the screen's height, so the two methods must be
// changed together.
int TFApercu::ChromeHeight() const
{
    // As ApplyPageModel lays the form out: the menu bar, the dimensions panel and 30 pixels
    // of room around the sheet and its shadow.
    return TBToolbarMenu->sizeHint().height() + PanelDimPos->height() + 30;
}

// Shows a prepared model. It must run before each RunPreview, because formCloseQuery clears the
// container's reference size, on which the ratios depend.
void TFApercu::ApplyPageModel(const TPageModel &model)
{
    PanelApercu->resize(model.Sheet);
    PanelContainer->resize(model.Printable.size());
    // Held false while place, size and references are set one after the other, and true again once
    // they agree.
    FContainer->IsRunning = false;
    FContainer->SetColor(clWhite);
    FContainer->SetAnchorColor(clBlack);
    FContainer->SetAnchorHeight(5);
    FContainer->SetAnchorWidth(5);
    FContainer->SetbmpTop(model.Picture.top());
    FContainer->SetbmpLeft(model.Picture.left());
    FContainer->SetbmpWidth(model.Picture.width());
    FContainer->SetbmpHeight(model.Picture.height());
    // The size shown now becomes the reference: readContainer gives ratio 1 until the user resizes
    // the picture, which matches the ratios that PreparePageModel left in the layout.
    FContainer->FRefWidth = model.Picture.width();
    FContainer->FRefHeight = model.Picture.height();
    FContainer->IsRunning = true;
    // Geometry of the form.
    PanelBord->setGeometry(model.Printable.left() - 1, model.Printable.top() - 1,
                           model.Printable.width() + 2, model.Printable.height() + 2);
    // The frame panel is one pixel larger on each side, so this offset leaves a grey line around
    // the printable area.
    PanelContainer->move(1, 1);
    const int menu = TBToolbarMenu->sizeHint().height();
    // The form is as wide as the sheet with its room, but no narrower than the dimensions panel.
    const int clientWidth = std::max(model.Sheet.width() + 20, PanelDimPos->x() + PanelDimPos->width());
    const int clientHeight = menu + PanelDimPos->height() + model.Sheet.height() + 20;
    TBToolbarMenu->setGeometry(0, 0, clientWidth, menu);
    PanelDimPos->setGeometry(0, menu + 1, clientWidth, PanelDimPos->height());
    // Two pixels left of the middle, half of the shadow's shift of 4, so that sheet and shadow are
    // centred together.
    PanelApercu->move(clientWidth / 2 - model.Sheet.width() / 2 - 2,
                      PanelDimPos->geometry().bottom() + 10);
    PanelOmbre->setGeometry(PanelApercu->geometry().translated(4, 4));
    PanelOmbre->lower();
    setFixedSize(clientWidth, clientHeight + 10);
    if (FGraph)
        setWindowTitle(FGraph->PreviewCaption());
}

void TFApercu::UpdateFGraphiquesBmpPrintValues()
{
    if (!FGraph)
        return;
    // LayPrintPicture places the picture from these centimetres, so whatever changes the form's
    // values has to end here to reach the paper.
    TPrintLayout &l = FGraph->PreviewLayout();
    l.PrintPosXCm = FPosXCm;
    l.PrintPosYCm = FPosYCm;
    // A size of no area is never kept: the layout would have no aspect.
    if (FWidthCm > 0 && FHeightCm > 0) {
        l.PrintWidthCm = FWidthCm;
        l.PrintHeightCm = FHeightCm;
    }
}

void TFApercu::ComputePaperCoords()
{
    if (!FGraph)
        return;
    // Current and reference sizes are set equal, which is right while the ratios are 1, as at
    // showing. containerPictureRect relies on FRefWidthCm being the width of FRefWidth pixels.
    const TPaperRect r = PreviewToCm(page_, FGraph->PreviewLayout(), screenPicture());
    FPosXCm = r.X;
    FPosYCm = r.Y;
    FRefWidthCm = FWidthCm = r.Width;
    FRefHeightCm = FHeightCm = r.Height;
}

// Writes the layout's state into the edits. With sizes false a mere move leaves the size values
// alone, so they are not cut again through the pixels.
void TFApercu::UpdateEditDimPos(bool sizes)
{
    if (!FGraph)
        return;
    const TPaperRect r = PreviewToCm(page_, FGraph->PreviewLayout(), screenPicture());
    writeEdit(EditPosX, r.X, false);
    writeEdit(EditPosY, r.Y, false);
    // The form keeps what the edit shows, not the longer value: 10.4987 appears as 10.498 and is
    // stored so. Otherwise typing the displayed number again would count as a change.
    FPosXCm = FEditPosX = readEdit(EditPosX);
    FPosYCm = FEditPosY = readEdit(EditPosY);
    if (sizes) {
        writeEdit(EditScale, FGraph->PreviewLayout().PrintWidthRatio * 100, false);
        writeEdit(EditLargeur, r.Width, false);
        writeEdit(EditHauteur, r.Height, false);
        FEditWidth = readEdit(EditLargeur);
        FEditHeight = readEdit(EditHauteur);
        FScale = readEdit(EditScale) / 100;
        FWidthCm = FEditWidth;
        FHeightCm = FEditHeight;
        // The aspect is renewed only from a width above zero, so passing through an empty size
        // does not lose it.
        if (CheckBox1->isChecked() && FWidthCm > 0)
            FAspect = FHeightCm / FWidthCm;
    }
}

void TFApercu::RefreshFromContainer()
{
    // Off during the whole sequence. ComputePaperCoords must come first, since the reference it
    // sets becomes the width that counts as 100 %.
    FEditsActive = false;
    ComputePaperCoords();
    FLastBmpWidth = FContainer->bmpWidth();
    FLastBmpHeight = FContainer->bmpHeight();
    if (CheckBox1->isChecked())
        FScaleRefWidthCm = FRefWidthCm;
    UpdateEditDimPos(true);
    UpdateFGraphiquesBmpPrintValues();
    FEditsActive = true;
}

// The picture's place and ratios read from the container into the form and the window.
void TFApercu::readContainer()
{
    FBmpLeft = FContainer->bmpLeft();
    FBmpTop = FContainer->bmpTop();
    // Current pixels over the reference pixels: 150 of 300 gives 0.5. Without a reference, as
    // after formCloseQuery, the ratio is 1.
    FWidthRatio = FContainer->FRefWidth > 0 ? double(FContainer->bmpWidth()) / FContainer->FRefWidth : 1.0;
    FHeightRatio = FContainer->FRefHeight > 0 ? double(FContainer->bmpHeight()) / FContainer->FRefHeight : 1.0;
    if (FGraph) {
        TPrintLayout &l = FGraph->PreviewLayout();
        l.PrintBmpLeft = FBmpLeft;
        l.PrintBmpTop = FBmpTop;
        l.PrintWidthRatio = FWidthRatio;
        l.PrintHeightRatio = FHeightRatio;
    }
}

// The answer to a drag or resize in the container. Before the form is shown, the edits are left
// untouched and only the layout is updated.
void TFApercu::FastBmpContainerOnChange()
{
    readContainer();
    if (Shown) {
        // The last seen size tells a resize from a move; the size edits are rewritten for a resize
        // only.
        const bool sized = FContainer->bmpWidth() != FLastBmpWidth || FContainer->bmpHeight() != FLastBmpHeight;
        if (sized) {
            FLastBmpWidth = FContainer->bmpWidth();
            FLastBmpHeight = FContainer->bmpHeight();
        }
        FEditsActive = false;
        UpdateEditDimPos(sized);
        // Without kept proportions one percentage cannot describe both sides, so the present size
        // becomes the new 100 % and its aspect the one to keep if proportions are switched on
        // again.
        if (!CheckBox1->isChecked()) {
            FScale = 1.0;
            writeEdit(EditScale, 100, true);
            FScaleRefWidthCm = FWidthCm;
            if (FWidthCm > 0)
                FAspect = FHeightCm / FWidthCm;
        }
        FEditsActive = true;
    }
    UpdateFGraphiquesBmpPrintValues();
}

// Brings form and layout into line with the container. Centring and printing call it, and it
// rewrites the sizes even when they did not change; scale reference and free aspect stay as they
// are.
void TFApercu::FApercu_OnClick()
{
    readContainer();
    if (Shown) {
        const bool was = FEditsActive;
        FEditsActive = false;
        UpdateEditDimPos(true);
        FEditsActive = was;
    }
    UpdateFGraphiquesBmpPrintValues();
}

QRect TFApercu::containerPictureRect() const
{
    const double s = FGraph ? FGraph->PreviewLayout().PreviewScale : 1.0;
    // The size goes by proportion to the reference and not through the resolution, so 100 % gives
    // back exactly the reference pixels. With 10.5 cm for 300 pixels, 7 cm gives 200.
    const int w = FRefWidthCm > 0 ? roundEven(FWidthCm / FRefWidthCm * FContainer->FRefWidth) : FContainer->bmpWidth();
    const int h = FRefHeightCm > 0 ? roundEven(FHeightCm / FRefHeightCm * FContainer->FRefHeight) : FContainer->bmpHeight();
    return QRect(roundEven(FPosXCm * s * page_.LX / 2.54), roundEven(s * FPosYCm * page_.LY / 2.54), w, h);
}

// Moves the picture to the typed or stepped centimetres and stores the resulting pixels and ratios
// in the layout.
void TFApercu::UpdateFastBmpContainer()
{
    const QRect r = containerPictureRect();
    // The handler is set aside so that a change reported by these setters cannot come back through
    // FastBmpContainerOnChange and overwrite the edit being typed in. A moved-from std::function
    // has no guaranteed state, hence the explicit nullptr.
    auto onChange = std::move(FContainer->OnChange);
    FContainer->OnChange = nullptr;
    FContainer->SetbmpWidth(r.width());
    FContainer->SetbmpHeight(r.height());
    // Remembered so that the next move by mouse is not taken for a resize.
    FLastBmpWidth = FContainer->bmpWidth();
    FLastBmpHeight = FContainer->bmpHeight();
    FContainer->SetbmpLeft(r.left());
    FContainer->SetbmpTop(r.top());
    // Read back from the container, so the layout holds the place it really has rather than the
    // one asked for.
    FBmpLeft = FContainer->bmpLeft();
    FBmpTop = FContainer->bmpTop();
    if (FGraph) {
        TPrintLayout &l = FGraph->PreviewLayout();
        l.PrintBmpLeft = FBmpLeft;
        l.PrintBmpTop = FBmpTop;
        if (FContainer->FRefWidth > 0)
            l.PrintWidthRatio = double(FContainer->bmpWidth()) / FContainer->FRefWidth;
        if (FContainer->FRefHeight > 0)
            l.PrintHeightRatio = double(FContainer->bmpHeight()) / FContainer->FRefHeight;
    }
    FContainer->OnChange = std::move(onChange);
}

// A value accepted in an edit (typed or stepped): stored, and the coupled edits follow.
void TFApercu::storeTyped(QLineEdit *edit, double v, bool &changed, bool typed)
{
    // Callers have turned FEditsActive off, so the writes to the coupled edits below do not start
    // another round. changed tells the caller whether the picture has to be moved.
    const bool proportional = CheckBox1->isChecked();
    // With an aspect of 0.75 and a 100 % width of 10 cm, a width of 12 gives a height of 9 and a
    // scale of 120 %.
    auto coupleScale = [&] {
        if (FScaleRefWidthCm > 0) {
            FScale = FWidthCm / FScaleRefWidthCm;
            writeEdit(EditScale, FScale * 100, false);
        }
    };
    // With free proportions the new size counts as 100 %. The aspect follows a typed value but not
    // a step of the arrows.
    auto hundred = [&] {
        FScale = 1.0;
        writeEdit(EditScale, 100, false);
        FScaleRefWidthCm = FWidthCm;
        if (typed && FWidthCm > 0)
            FAspect = FHeightCm / FWidthCm;
    };
    if (edit == EditPosX) {
        FEditPosX = v;
        changed = v != FPosXCm;
        FPosXCm = v;
    } else if (edit == EditPosY) {
        FEditPosY = v;
        changed = v != FPosYCm;
        FPosYCm = v;
    } else if (edit == EditLargeur) {
        FEditWidth = v;
        changed = v != FWidthCm;
        FWidthCm = v;
        if (proportional && changed) {
            FHeightCm = FEditHeight = cut3(v * FAspect);
            writeEdit(EditHauteur, FHeightCm, false);
            coupleScale();
        } else if (!proportional) {
            hundred();
        }
    } else if (edit == EditHauteur) {
        FEditHeight = v;
        changed = v != FHeightCm;
        FHeightCm = v;
        // The aspect is a divisor here. It is a field of its own, so typing 0 and then 5 still
        // finds the old proportions.
        if (proportional && changed && FAspect != 0) {
            FWidthCm = FEditWidth = cut3(v / FAspect);
            writeEdit(EditLargeur, FWidthCm, false);
            coupleScale();
        } else if (!proportional) {
            hundred();
        }
    } else if (edit == EditScale) {
        // Both sides are computed from the 100 % width and not from the present size, so repeated
        // steps do not add up their cuts. With 10 cm and an aspect of 0.75, 50 % gives 5 by 3.75.
        changed = FScale * 100 != v;
        FScale = v / 100;
        FWidthCm = FEditWidth = cut3(FScaleRefWidthCm * FScale);
        FHeightCm = FEditHeight = cut3(FScaleRefWidthCm * FAspect * FScale);
        writeEdit(EditLargeur, FWidthCm, false);
        writeEdit(EditHauteur, FHeightCm, false);
    }
}

// Runs at each change of an edit's text, so it also meets half-typed numbers. It parses, corrects
// the text where needed, stores the value and then moves the picture.
void TFApercu::EditDimPosChange(QLineEdit *edit)
{
    if (!FEditsActive)
        return;
    // 1.
    const bool position = edit == EditPosX || edit == EditPosY;
    // The last accepted value, put back in step 5 when the text is not a number.
    const double p = edit == EditPosX   ? FEditPosX
                     : edit == EditPosY ? FEditPosY
                     : edit == EditLargeur ? FEditWidth
                     : edit == EditHauteur ? FEditHeight
                                           : FScale * 100;
    FEditsActive = false;
    bool changed = false;
    // 2.
    QString t = edit->text();
    t.remove(u' ');
    const qsizetype cut = t.indexOf(edit == EditScale ? u'%' : u'c');
    if (cut >= 0)
        t.truncate(cut);
    if (t.isEmpty())
        t = QStringLiteral("0");
    bool ok = false;
    double v = StrToNumberVariant(t, QStringLiteral("i"), ok).Real;
    // An infinite or undefined result is treated like unreadable text, so it cannot reach the
    // geometry.
    if (ok && !std::isfinite(v))
        ok = false;
    // A number on its way: "0.0" before "0.05", a lone sign before "-2". It stays as typed
    // and changes nothing yet.
    static const QRegularExpression typingZero(QStringLiteral("^0[.,]0*$"));
    // Rewriting "0.0" as 0 at this point would make 0.05 impossible to type. A plain "0" does not
    // match and goes on as a value.
    if ((!position && typingZero.match(t).hasMatch())
        || (position && (t == QStringLiteral("-") || t == QStringLiteral("+")))) {
        FEditsActive = true;
        return;
    }
    // 3. Sizes: 0 while a decimal number is being typed.
    if (!position && ok && v <= 0 && !t.startsWith(u',') && !t.startsWith(u'.')) {
        // Negative sizes become 0 as well. The caret lands behind the 0, so a decimal point can
        // follow.
        writeEdit(edit, 0, true);
        v = 0;
    }
    // 4.
    if (edit == EditScale && ok && v > 10000) {
        writeEdit(edit, 10000, true);
        v = 10000;
    }
    // 5.
    if (!ok) {
        v = p;
        writeEdit(edit, p, true);
    }
    // 6. Three decimals.
    if (std::fabs(v - std::trunc(1000 * v) / 1000) * 1000 >= 0.05) {
        // 1.2345 gives 12345, then 1234, then 1.234. The test above can also catch a clean value,
        // as 1.005 times 1000 may fall just below 1005; the rounding here then gives 1.005 back.
        const long long hundredths = std::llround(v * 10000); // exact to four decimals
        v = double(hundredths / 10) / 1000;
        writeEdit(edit, v, true);
    }
    // 7.
    storeTyped(edit, v, changed, true);
    // 8. A size of no area leaves the picture as it is until a positive value comes.
    if (changed) {
        // The form keeps the empty size and the container keeps its picture, so the next positive
        // number can carry on from there.
        if (FWidthCm > 0 && FHeightCm > 0)
            UpdateFastBmpContainer();
        UpdateFGraphiquesBmpPrintValues();
    }
    FEditsActive = true;
}

// One step from an arrow button or from the Up and Down keys: 0.1 cm for places and sizes,
// ScaleStep for the scale. It starts from the stored value, not from the text.
void TFApercu::UpDownChangingEx(QLineEdit *edit, bool up)
{
    const double step = up ? 0.1 : -0.1;
    const bool was = FEditsActive;
    FEditsActive = false;
    bool changed = false;
    double v = 0;
    if (edit == EditPosX || edit == EditPosY) {
        const double r = edit == EditPosX ? FEditPosX : FEditPosY;
        // Positions may go below zero. Cutting to three decimals keeps the errors of repeated 0.1
        // steps from building up.
        v = cut3(r + step);
        writeEdit(edit, v, true);
        storeTyped(edit, v, changed, false);
    } else if (edit == EditLargeur || edit == EditHauteur) {
        const double r = edit == EditLargeur ? FEditWidth : FEditHeight;
        // A step that would bring the size to zero or below is ignored: 0.1 stays 0.1.
        v = r + step > 0 ? r + step : r;
        v = cut3(v);
        writeEdit(edit, v, true);
        storeTyped(edit, v, changed, false);
    } else if (edit == EditScale) {
        const double r = FScale * 100;
        v = ScaleStep(r, up);
        writeEdit(edit, v, true);
        storeTyped(edit, v, changed, false);
    }
    if (changed) {
        if (FWidthCm > 0 && FHeightCm > 0)
            UpdateFastBmpContainer();
        UpdateFGraphiquesBmpPrintValues();
    }
    FEditsActive = was;
}

// The scale changes both sides together, so it is offered only with kept proportions. The
// container gets the same setting for resizing by mouse, and formShow calls this to match the box
// at opening.
void TFApercu::CheckBox1_OnClick()
{
    const bool on = CheckBox1->isChecked();
    FContainer->Proportional = on;
    EditScale->setEnabled(on);
    for (QToolButton *b : UpDownScale)
        b->setEnabled(on);
}

// Makes the picture as large as the printable area allows with its present proportions, then
// centres it.
void TFApercu::MainMenu_Dimensionner()
{
    // Both values are needed as divisors for the aspect, so an empty size leaves the picture as it
    // is.
    if (FWidthCm <= 0 || FHeightCm <= 0)
        return;
    const double a = FHeightCm / FWidthCm;
    const int Wc = PanelContainer->width(), Hc = PanelContainer->height();
    const int aw = FContainer->AnchorWidth(), ah = FContainer->AnchorHeight();
    // The width limits when the full height would need more of it. In 500 by 700 with an aspect of
    // 0.75, the full height needs 933, so the picture becomes 500 by 375. The bounds add an anchor
    // on each side, which lets the picture itself reach the edges.
    if (Wc < int(std::trunc(Hc / a)))
        FContainer->SetBounds(FContainer->x(), FContainer->y(), Wc + 2 * aw, roundEven(a * Wc) + 2 * ah);
    else
        FContainer->SetBounds(FContainer->x(), FContainer->y(), roundEven(Hc / a) + 2 * aw, Hc + 2 * ah);
    MainMenu_Centrer(0);
}

void TFApercu::MainMenu_Centrer(int how)
{
    const int Wc = PanelContainer->width(), Hc = PanelContainer->height();
    int left = FContainer->x(), top = FContainer->y();
    // For a container taller than the area the offset is negative: 710 in 700 gives -5, which puts
    // the 5 pixel anchor outside and the picture at 0.
    if (how == 0 || how == 1)
        top = int(std::trunc(Hc / 2.0 - FContainer->height() / 2.0));
    if (how == 0 || how == 2)
        left = int(std::trunc(Wc / 2.0 - FContainer->width() / 2.0));
    FContainer->SetBounds(left, top, FContainer->width(), FContainer->height());
    // Carries the new place and size into the edits and the layout.
    FApercu_OnClick();
}

void TFApercu::MainMenu_Imprimer()
{
    // The layout is brought up to date first, because the printout takes its place and size from
    // there.
    FApercu_OnClick();
    if (FGraph)
        FGraph->PreviewPrint();
}

// Takes a point in the form's coordinates. The left button deselects the picture; the other
// buttons open the popup menu.
void TFApercu::Shape3MouseDown(Qt::MouseButton button, QPoint at)
{
    if (button == Qt::LeftButton) {
        FContainer->Deselect();
        return;
    }
    TBSubmenuItem2->popup(mapToGlobal(at));
}

// Handles the edits' keys, mouse presses on the panels and the painting of the drag frame.
// Returning true swallows the event, so a rejected key does not reach the edit.
bool TFApercu::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        if (k == Qt::Key_Up || k == Qt::Key_Down) {
            UpDownChangingEx(edit, k == Qt::Key_Up);
            return true;
        }
        // Moving the caret, confirming and the modifiers pass through, even when the caret stands
        // in the unit.
        if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Return || k == Qt::Key_Enter
            || k == Qt::Key_Shift || k == Qt::Key_Control)
            return false;
        const QString &unit = unitOf(edit);
        const qsizetype at = edit->text().indexOf(unit);
        // In "12 cm" the unit starts at index 2, so unitPos is 3. Carets 0 to 2 are in the number;
        // from 3 on the key is swallowed, which keeps the unit from being edited.
        const int unitPos = at < 0 ? -1 : int(at) + 1; // 1-based
        const int selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const int selLength = int(edit->selectedText().size());
        if (unitPos < 0 || selStart >= unitPos)
            return true;
        // Delete removes what follows the caret, so it is also refused right before the unit. In
        // "12 cm" it works at caret 1 and not at caret 2.
        if (k == Qt::Key_Delete && (selStart + selLength >= unitPos || (selLength == 0 && selStart >= unitPos - 1)))
            return true;
        const QString text = key->text();
        // Keys without a printable character, such as Backspace, are not filtered here.
        if (!text.isEmpty() && text.at(0).isPrint()) {
            const QChar c = text.at(0);
            const bool position = edit == EditPosX || edit == EditPosY;
            // Signs make sense for positions only, since sizes and scale are not negative.
            const bool accepted = c.isDigit() || c == u'.' || c == u','
                                  || (position && (c == u'+' || (c == u'-' && !edit->text().isEmpty())));
            if (!accepted)
                return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress
        && (watched == this || watched == PanelOmbre || watched == PanelApercu || watched == PanelBord
            || watched == PanelContainer)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *w = static_cast<QWidget *>(watched);
        Shape3MouseDown(mouse->button(), w->mapTo(this, mouse->position().toPoint()));
        return false;
    }
    if (watched == PanelContainer && event->type() == QEvent::Paint && !FContainer->DragFrame().isNull()) {
        // The frame of the picture being dragged.
        QPainter p(PanelContainer);
        // Returning true suppresses the panel's own painting, so its white ground has to be drawn
        // here.
        p.fillRect(PanelContainer->rect(), Qt::white);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // drawRect with a one pixel pen reaches one pixel past the rectangle's width and height,
        // so this shift puts the dotted line just outside the frame on all four sides.
        p.drawRect(FContainer->DragFrame().adjusted(-1, -1, 0, 0));
        return true;
    }
    return TModalForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- border and quality

void TFApercu::RefreshBorderMenus()
{
    // Both menus are set from the stored border. This also corrects the marks after a click, since
    // a checkable action flips its own mark before its handler runs.
    const TPrintBorder &b = PrintBorder(BorderSlot);
    for (QMenu *yes : {TBSubmenuItemYesBordure1, TBSubmenuItemYesBordure2}) {
        yes->menuAction()->setChecked(b.On);
        QImage sample(12, 12, QImage::Format_RGB32);
        DrawThicknessIcon(sample, std::clamp(b.Width, 1, 9), b.Color, false);
        yes->menuAction()->setIcon(QIcon(QPixmap::fromImage(sample)));
    }
    for (QAction *no : {TBItemNoBordure1, TBItemNoBordure2})
        no->setChecked(!b.On);
}

void TFApercu::PrepareBorderMenus(QMenu *border)
{
    const TPrintBorder &b = PrintBorder(BorderSlot);
    // The palette and the thickness entries are shared, so their marks are set from this form's
    // border slot before a submenu shows them.
    ColorPalette->TBToolBarColorsBeforePopup(border->menuAction(), b.Color, false, false);
    for (int i = 0; i < 9; ++i)
        ThicknessItems[size_t(i)]->setChecked(i + 1 == b.Width);
}

void TFApercu::TBSubmenuItemBordureClick(bool on)
{
    // Stored first, because RefreshBorderMenus reads the slot. Deselecting leaves the picture
    // without its selection, so the border can be judged.
    PrintBorder(BorderSlot).On = on;
    RefreshBorderMenus();
    FContainer->Bordure = on;
    FContainer->update();
    FContainer->Deselect();
}

// The container has a pen of its own, so a colour or width changed in the slot shows only after
// being copied here.
void TFApercu::BmpContainerPenUpdate()
{
    const TPrintBorder &b = PrintBorder(BorderSlot);
    FContainer->PenBordure.setColor(QColorOf(b.Color));
    FContainer->PenBordure.setWidth(b.Width);
    FContainer->update();
    FContainer->Deselect();
}

void TFApercu::BorderColorChosen(TColor color)
{
    // Picking a colour also turns the border on. The colour must be in the slot before the calls
    // below, which read it from there.
    PrintBorder(BorderSlot).Color = color;
    TBSubmenuItemBordureClick(true);
    BmpContainerPenUpdate();
    RefreshBorderMenus();
}

void TFApercu::TBItemAutresCouleursClick()
{
    TPrintBorder &b = PrintBorder(BorderSlot);
    TMyColorDialog dialog;
    dialog.Color = b.Color;
    // A cancelled dialog leaves the colour unchanged, but the border is still turned on.
    if (dialog.execute())
        b.Color = dialog.Color;
    TBSubmenuItemBordureClick(true);
    BmpContainerPenUpdate();
    // The colour must be added before the palette is built again, or the new entry would not
    // appear in it.
    ColorsContainer().AddColor(b.Color);
    ColorPalette->MakeTToolBarColors();
    RefreshBorderMenus();
}

void TFApercu::BorderThicknessChosen(int width)
{
    // Kept within the nine widths that the menu can mark; as with a colour, the choice turns the
    // border on.
    PrintBorder(BorderSlot).Width = std::clamp(width, 1, 9);
    for (int i = 0; i < 9; ++i)
        ThicknessItems[size_t(i)]->setChecked(i + 1 == width);
    TBSubmenuItemBordureClick(true);
    BmpContainerPenUpdate();
    RefreshBorderMenus();
}

// The option belongs to the program and not to this form, so the choice outlasts the preview. Both
// paths end by setting both pairs of marks, because a click has already flipped the entry it hit.
void TFApercu::TBItemQualityClick(bool quality)
{
    QAction *sender = quality ? TBItemQualityQuality : TBItemQualitySpeed;
    if ((options().PRINT_QUALITY != 0) == quality && sender->isChecked()) {
        // Already the choice: the items stay checked.
        for (QAction *a : {TBItemQualityQuality, TBItemQualityQuality2})
            a->setChecked(quality);
        for (QAction *a : {TBItemQualitySpeed, TBItemQualitySpeed2})
            a->setChecked(!quality);
        return;
    }
    options().PRINT_QUALITY = quality ? 1 : 0;
    for (QAction *a : {TBItemQualityQuality, TBItemQualityQuality2})
        a->setChecked(quality);
    for (QAction *a : {TBItemQualitySpeed, TBItemQualitySpeed2})
        a->setChecked(!quality);
}

// ---------------------------------------------------------------- life

void TFApercu::formShow()
{
    // Without an offer of quality from the graph the menu bar's submenu is disabled, and the
    // present option is saved for formCloseQuery to restore.
    const bool functions = FGraph && FGraph->PreviewQualityOffered();
    TBSubmenuItemQuality->setEnabled(functions);
    if (!functions)
        FSavedQuality = options().PRINT_QUALITY != 0;
    CheckBox1_OnClick();
    // Set before the refresh and after the page model, so that changes from the container now
    // reach the edits as well.
    Shown = true;
    RefreshFromContainer();
    FEditsActive = true;
    if (FGraph)
        setWindowTitle(FGraph->PreviewCaption());
}

void TFApercu::formCloseQuery()
{
    // Clears the references and Shown, so a later change in the container neither uses the old
    // size nor touches the edits.
    FContainer->FRefWidth = 0;
    FContainer->FRefHeight = 0;
    Shown = false;
    // The disabled submenu is the sign that formShow saved the option; otherwise FSavedQuality has
    // no value from this showing and the user's choice stands.
    if (!TBSubmenuItemQuality->isEnabled())
        options().PRINT_QUALITY = FSavedQuality ? 1 : 0;
}

void TFApercu::closeEvent(QCloseEvent *event)
{
    // Closing by the menu entry or the window's frame ends the modal run with mrCancel.
    SetModalResult(mrCancel);
    TModalForm::closeEvent(event);
}

// The three calls belong together: formShow fills the edits before the window appears, and
// formCloseQuery undoes the state of the showing once the modal loop has ended.
int TFApercu::RunPreview()
{
    formShow();
    const int result = ShowModal();
    formCloseQuery();
    return result;
}

} // namespace jorvane
