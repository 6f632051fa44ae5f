#pragma once
// The print preview of a graph window: one sheet of the current printer scaled to the screen
// with the graph's picture on it, placed with the mouse or in centimetres, the border and the
// printing quality; and the page model behind it, which the printouts use as well.
#include <climits>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <array>

#include "common/canvas/colors.h"
#include "controls/widgets/modalform.h"
#include "platform/richprint.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPrinter;
class QToolButton;

namespace jorvane {

class TFastBmpContainer;
class TColorPaletteMenu;

// What the page model reads of the printer, in printer pixels.
struct TPrinterPage {
    int LX = 600, LY = 600;             // dots per inch
    int PW = 4960, PH = 7016;           // the whole sheet
    int PageWidth = 4960, PageHeight = 7016; // the printable area
    bool Landscape = false;
};
// The printer's page; a printer that gives no sizes (none installed) counts as an A4 PDF
// printer at 600 dots per inch.
TPrinterPage PrinterPageOf(const QPrinter &printer);

// The print layout a graph window keeps from one preview or printout to the next.
struct TPrintLayout {
    int PrintBmpLeft = 0, PrintBmpTop = 0;           // preview pixels in the printable area
    double PrintPosXCm = -1, PrintPosYCm = -1;       // cm from the margin corner; -1: none
    double PrintWidthRatio = 1.0, PrintHeightRatio = 1.0;
    double PrintWidthCm = -1, PrintHeightCm = -1;    // -1: none
    double PreviewPageRatio = 1.0; // preview sheet width / reference picture width
    double PreviewScale = 1.0;     // preview pixels per printer pixel
    int PrintPageHeight = 0, PrintPageWidth = 0;
    int PrintLogPixelsX = 0, PrintLogPixelsY = 0;
    double PrintDivisor = 2.0;
    int PictureWidth = 0, PictureHeight = 0; // the screen picture at its last drawing
    bool HasLayout() const { return PrintWidthCm >= 0 && PrintHeightCm >= 0; }
    void RemoveLayout() { PrintPosXCm = PrintPosYCm = PrintWidthCm = PrintHeightCm = -1; }
};

// The border printed round the picture, one per graph window (2D main, 2D clone, 3D main,
// 3D clone), on and black of width 1 at start.
struct TPrintBorder {
    bool On = true;
    TColor Color = clBlack;
    int Width = 1;
};
TPrintBorder &PrintBorder(int window);
// The border drawn on the print picture: its width scaled from the screen picture to half the
// sheet width (sheetWidth / 2 pixels for pictureWidth), along the picture's edges.
void DrawPrintBorder(QImage &picture, const TPrintBorder &border, int sheetWidth, int pictureWidth);

// The sheet as the preview shows it, in preview pixels.
struct TPageModel {
    QSize Sheet;     // the whole sheet
    QRect Printable; // the printable area in the sheet
    QRect Picture;   // the picture in the printable area
};

// The page model of a window's preview: the sheet scaled to a screen screenWidth pixels wide,
// the margins, and the picture placed by the layout or, without one, filling the printable
// area with the aspect of the screen picture (anchors of 5 pixels). Writes the layout's page
// size, scale and ratios; without a layout it makes one (the cm fields). A sheet taller than
// maxSheetHeight is made smaller, so that the preview fits the screen's height.
TPageModel PreparePageModel(const TPrinterPage &printer, int screenWidth, const TPrintMargins &margins,
                            QSize screenPicture, TPrintLayout &layout, int maxSheetHeight = INT_MAX);

// Centimetres to preview pixels of the printable area: left, top, width, height.
QRect CmToPreview(const TPrinterPage &printer, double scale, double x, double y, double w, double h);
// The picture's place and size on paper in cm from the layout.
struct TPaperRect {
    double X = 0, Y = 0, Width = 0, Height = 0;
};
TPaperRect PreviewToCm(const TPrinterPage &printer, const TPrintLayout &layout, QSize screenPicture);

// A value as the edits show it: cut to three decimals towards zero, then the unit.
QString PreviewEditText(double value, const QString &unit);
// The next scale of the scale up-down (percent); r itself when down would reach 0.
double ScaleStep(double r, bool up);

// What the preview reaches of the graph window whose picture it places.
class IPrintPreviewOwner {
public:
    virtual ~IPrintPreviewOwner() = default;
    // The window's border (PrintBorder): 0 main 2D, 1 2D clone, 2 main 3D, 3 3D clone.
    virtual int PreviewBorderSlot() const = 0;
    // The size of the graph picture.
    virtual QSize PreviewPictureSize() const = 0;
    // The print layout the window keeps from one preview or printout to the next.
    virtual TPrintLayout &PreviewLayout() = 0;
    // The quality menu is offered: the graph shows functions, which the quality draws anew.
    virtual bool PreviewQualityOffered() const = 0;
    // The window's print command (the print dialog, then the printout).
    virtual void PreviewPrint() = 0;
    // The title of the shown preview.
    virtual QString PreviewCaption() const = 0;
};

class TFApercu : public TModalForm {
    Q_OBJECT
public:
    explicit TFApercu(IPrintPreviewOwner *graph, QWidget *owner = nullptr);
    ~TFApercu() override;

    IPrintPreviewOwner *FGraph = nullptr;
    int BorderSlot = 0; // the window's border (PrintBorder)
    bool FSavedQuality = false;
    bool Shown = false; // from the show until the close
    bool FEditsActive = false;
    TFastBmpContainer *FContainer = nullptr;
    int FBmpLeft = 0, FBmpTop = 0;
    int FLastBmpWidth = 0, FLastBmpHeight = 0;
    double FWidthRatio = 1, FHeightRatio = 1;
    double FPosXCm = 0, FPosYCm = 0;
    double FRefWidthCm = 0, FRefHeightCm = 0;
    double FWidthCm = 0, FHeightCm = 0;
    double FAspect = 1;
    double FScaleRefWidthCm = 0;
    double FEditPosX = 0, FEditPosY = 0, FEditHeight = 0, FEditWidth = 0;
    double FScale = 1;

    // Controls (the design's names).
    QMenuBar *TBToolbarMenu = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "p&roportions"
    QLineEdit *EditScale = nullptr, *EditLargeur = nullptr, *EditHauteur = nullptr;
    QLineEdit *EditPosX = nullptr, *EditPosY = nullptr;
    // The up-downs: two arrow buttons each (up first).
    std::array<QToolButton *, 2> UpDownScale{}, UpDownLargeur{}, UpDownHauteur{}, UpDownPosX{},
        UpDownPosY{};
    QWidget *PanelDimPos = nullptr, *PanelApercu = nullptr, *PanelBord = nullptr;
    QWidget *PanelContainer = nullptr, *PanelOmbre = nullptr;
    QMenu *TBSubmenuItem2 = nullptr; // the context menu
    QMenu *TBSubmenuItemQuality = nullptr, *TBSubmenuItemQuality2 = nullptr;
    QAction *TBItemQualitySpeed = nullptr, *TBItemQualityQuality = nullptr;
    QAction *TBItemQualitySpeed2 = nullptr, *TBItemQualityQuality2 = nullptr;
    QMenu *TBSubmenuItemYesBordure1 = nullptr, *TBSubmenuItemYesBordure2 = nullptr;
    QAction *TBItemNoBordure1 = nullptr, *TBItemNoBordure2 = nullptr;
    std::array<QMenu *, 2> BorderColorMenus{};
    std::array<QMenu *, 2> BorderThicknessMenus{};
    TColorPaletteMenu *ColorPalette = nullptr;
    std::array<QAction *, 9> ThicknessItems{};

    // The page model placed on the form and the container; the layout of the window follows.
    void ApplyPageModel(const TPageModel &model);
    void FApercu_OnClick();
    void RefreshFromContainer();
    void ComputePaperCoords();
    void UpdateFGraphiquesBmpPrintValues();
    void UpdateEditDimPos(bool sizes);
    void UpdateFastBmpContainer();
    void FastBmpContainerOnChange();
    void EditDimPosChange(QLineEdit *edit);
    void UpDownChangingEx(QLineEdit *edit, bool up);
    void CheckBox1_OnClick();
    void MainMenu_Dimensionner();
    // 0 both, 1 vertically, 2 horizontally.
    void MainMenu_Centrer(int how);
    void MainMenu_Imprimer();
    void Shape3MouseDown(Qt::MouseButton button, QPoint at);
    // The border and quality menus.
    void TBSubmenuItemBordureClick(bool on);
    void BorderColorChosen(TColor color);
    void TBItemAutresCouleursClick();
    void BorderThicknessChosen(int width);
    void TBItemQualityClick(bool quality);
    void BmpContainerPenUpdate();
    void RefreshBorderMenus();
    void PrepareBorderMenus(QMenu *border);

    // Shows the form (FormShow's work) and runs it; the close restores what must be.
    int RunPreview();
    // The height of the form besides the sheet.
    int ChromeHeight() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void formShow();
    void formCloseQuery();
    void readContainer();
    void writeEdit(QLineEdit *edit, double value, bool caret);
    double readEdit(const QLineEdit *edit, bool *ok = nullptr) const;
    const QString &unitOf(const QLineEdit *edit) const;
    void storeTyped(QLineEdit *edit, double v, bool &changed, bool typed);
    QRect containerPictureRect() const;
    TPrinterPage page_;
    QSize screenPicture() const;
};

} // namespace jorvane
