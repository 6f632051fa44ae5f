#include "calculator/startup/calculatorhosts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "calculator/startup/progresswindows.h"
#include "calculator/startup/tdocmodified.h"
#include "calculator/main/tform1.h"
#include "common/program/dialogs.h"
#include "controls/pictures/screenanimations.h"
#include "documents/tablefiles.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/entry/entryanalysis.h"
#include "language/hosts/graphhost.h"
#include "platform/richprint.h"
#include "platform/systemhelpers.h"
#include "platform/windowplacement.h"
#include "settings/registrystore.h"

#include <algorithm>

namespace jorvane {

namespace {

// The window a table or operator-file command was typed in (the analysis's numbering: 3 the
// calculator, the graph windows by their numbers); nullptr when it does not exist.
QWidget *commandWindow(int window)
{
    switch (window) {
    case 3: return Form1();
    case gwMain2D: return FGraphiques();
    case gwClone2D: return FGraphiquesClone();
    case gwMain3D: return FGraphiques3D();
    case gwClone3D: return FGraphiques3DClone();
    default: return nullptr;
    }
}

// The file dialogs belong to the window the user works in.
QWidget *dialogOwner()
{
    return DialogParent(Form1());
}

// Before any file of any kind was used in this run, the folder kept for tables; afterwards the
// folder the last dialog left.
QString tableDialogFolder()
{
    return directories().NoFileUsedYet() ? DialogStartFolder(directories().folder(FileKind::Tables)) : QDir::currentPath();
}

QString chosenFile(QFileDialog &dialog)
{
    if (ExecSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

} // namespace

// ---------------------------------------------------------------- tables

bool CalculatorTableHost::EditTable(TDynVarArray &table, const QString &name, TTableViewerOwner owner)
{
    const TTableViewerDialogFactory &make = tableViewerDialogFactory();
    if (!make)
        return false;
    QWidget *window = owner == TTableViewerOwner::Graph2D ? static_cast<QWidget *>(FGraphiques()) : nullptr;
    std::unique_ptr<ITableViewerDialog> dialog = make(window ? window : Form1());
    if (!dialog)
        return false;
    dialog->SetDynVarTab(table);
    dialog->SetDynVarTabName(name);
    // The viewer is a question in the middle of the command: the hourglass goes meanwhile.
    const BusyPause pause;
    if (!dialog->execute())
        return false;
    table = dialog->DynVarTab;
    return true;
}

bool CalculatorTableHost::IsStoredTable(const QString &name)
{
    return jorvane::IsStoredTable(name);
}

bool CalculatorTableHost::ReplaceStoredTable(const QString &name, const TDynVarArray &table)
{
    return jorvane::ReplaceStoredTable(name, table);
}

void CalculatorTableHost::DocumentModified()
{
    if (!busyState().DocumentLoading)
        DocModified().SetModified(true);
}

void CalculatorTableHost::ChooseSaveAnimationWindow()
{
    TForm1::SaveAnimSenderIsActiveForm();
}

namespace {

// The window an animation starts from: the one a file command was typed in while it runs,
// else the one the window's own command chose. Taken once: a window left chosen would make a
// later command of another window start its animation there.
QWidget *takeAnimationWindow(QPointer<QWidget> &chosen, bool save)
{
    TCommandAnimationWindows &typed = commandAnimationWindows();
    QWidget *window = commandWindow(save ? typed.SaveAnimationWindow : typed.OpenAnimationWindow);
    if (!window)
        window = chosen.data();
    typed.reset();
    chosen = nullptr;
    return window;
}

} // namespace

void CalculatorTableHost::StartOpenAnimation()
{
    jorvane::StartOpenAnimation(takeAnimationWindow(TForm1::OpenAnimationTarget, false));
}

void CalculatorTableHost::StartSaveAnimation()
{
    jorvane::StartSaveAnimation(takeAnimationWindow(TForm1::SaveAnimationTarget, true));
}

void CalculatorTableHost::ClearOpenAnimationWindow()
{
    takeAnimationWindow(TForm1::OpenAnimationTarget, false);
}

void CalculatorTableHost::ClearSaveAnimationWindow()
{
    takeAnimationWindow(TForm1::SaveAnimationTarget, true);
}

QWidget *TypedFileCommandWindow()
{
    const TCommandAnimationWindows &typed = commandAnimationWindows();
    return commandWindow(typed.SaveAnimationWindow ? typed.SaveAnimationWindow : typed.OpenAnimationWindow);
}

CalculatorTableHost &calculatorTableHost()
{
    static CalculatorTableHost host;
    return host;
}

QString AskTableFileToOpen()
{
    const BusyPause pause;
    QFileDialog dialog(dialogOwner(), QStringLiteral("Chargement d'un tableau..."), tableDialogFolder());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("jtb"));
    dialog.setSizeGripEnabled(true);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(DialogNameFilters(
        QStringLiteral("Fichiers tableau (*.jtb)|*.jtb|Fichiers texte (*.txt)|*.txt|Fichiers Excel (*.xls)|*.xls|"
                       "Tous les fichiers tableau (*.jtb, *.txt, *.xls)|*.jtb;*.txt;*.xls|"
                       "Tous les fichiers (*.*)|*.*")));
    return chosenFile(dialog);
}

QString AskTableFileToSave(const QString &proposed, bool excelAllowed)
{
    const BusyPause pause;
    QString folder = tableDialogFolder();
    QString name = proposed;
    // A name kept from an earlier load or save brings its folder.
    if (const QFileInfo kept(proposed); kept.isAbsolute()) {
        folder = kept.absolutePath();
        name = kept.fileName();
    }
    QFileDialog dialog(dialogOwner(), QStringLiteral("Enregistrement d'un tableau..."), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("jtb"));
    dialog.setSizeGripEnabled(true);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QString filter = QStringLiteral("Fichier tableau (*.jtb)|*.jtb|Fichier texte (*.txt)|*.txt");
    if (excelAllowed)
        filter += QStringLiteral("|Fichier Excel (*.xls)|*.xls");
    dialog.setNameFilters(DialogNameFilters(filter));
    dialog.selectFile(name);
    return chosenFile(dialog);
}

void InstallTableFileDialogs()
{
    tableFileDialogs().AskOpenName = &AskTableFileToOpen;
    tableFileDialogs().AskSaveName = &AskTableFileToSave;
}

bool TableFileDialogsInstalled()
{
    const TableFileDialogs &d = tableFileDialogs();
    const auto open = d.AskOpenName.target<QString (*)()>();
    const auto save = d.AskSaveName.target<QString (*)(const QString &, bool)>();
    return open && *open == &AskTableFileToOpen && save && *save == &AskTableFileToSave;
}

// ---------------------------------------------------------------- numerical routines

void CalculatorNumericsHost::ShowAdvice(int DialogId, TAdvicePicture Picture, const QString &Text)
{
    // The advice comes at the end of a computation: no hourglass over the box.
    const BusyPause pause;
    // Without a display (the headless driver) the box shows its text alone.
    const QImage picture = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? AdvicePicture(Picture) : QImage();
    dialogs().MessageDlgDSAPicture(DialogId, Text, ApplicationTitle(), picture, mbOK);
}

bool CalculatorNumericsHost::WaitWindowShown() const
{
    const TFAttente *w = WaitWindow();
    return w && w->isVisible();
}

CalculatorNumericsHost &calculatorNumericsHost()
{
    static CalculatorNumericsHost host;
    return host;
}

QImage AdvicePicture(TAdvicePicture picture)
{
    QString from = QStringLiteral("integ"), to = QStringLiteral("integexpert");
    if (picture == TAdvicePicture::ImageIntegToIntegAdvanced)
        to = QStringLiteral("integpro");
    else if (picture == TAdvicePicture::ImageIntegAdvancedToIntegExpert)
        from = QStringLiteral("integpro");
    QFont font(QStringLiteral("DejaVu Sans"), 10, QFont::Bold);
    // Both boxes as wide as the longer name asks in the font, with a margin on each side.
    const QFontMetrics fm(font);
    const int box = std::max(84, std::max(fm.horizontalAdvance(from), fm.horizontalAdvance(to)) + 16);
    const QRect left(2, 10, box, 28), right(left.right() + 49, 10, box, 28);
    // On a transparent ground, so that the box's own colour shows around the drawing.
    QImage image(right.right() + 3, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    auto word = [&](const QRect &r, const QColor &fill, const QString &text) {
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.setBrush(fill);
        p.drawRoundedRect(r, 6, 6);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, text);
    };
    word(left, QColor(255, 220, 200), from);
    word(right, QColor(200, 240, 200), to);
    // The arrow from the operator that failed to the one to try.
    const double start = left.right() + 7, tip = right.left() - 4;
    p.setPen(QPen(QColor(30, 60, 160), 3));
    p.drawLine(QPointF(start, 24), QPointF(tip - 6, 24));
    QPainterPath head;
    head.moveTo(tip, 24);
    head.lineTo(tip - 10, 17);
    head.lineTo(tip - 10, 31);
    head.closeSubpath();
    p.fillPath(head, QColor(30, 60, 160));
    return image;
}

} // namespace jorvane
