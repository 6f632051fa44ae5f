// Reads entry lines (UTF-8) from standard input and analyses each as the calculator would,
// keeping the state from line to line; prints one JSON object per line with the entry box
// text after the analysis, the result box, the status text, the analysis state, the caption of
// the memorise button ("offer", empty while none is offered) and the history records the line
// wrote. Questions are answered Yes (--answer no or cancel: No or Cancel), and a named
// definition the analysis offers is memorised by pressing the memorise button (the field
// "memorised" then gives the head it is stored under).
//
//   jorvane-analyse [--real] [--unit j] [--x VALUE] [--y VALUE] [--tokens]
//                   [--answer yes|no|cancel] [--open FILE] [--save FILE]
//   jorvane-analyse --window graph2d [--real] [--size WxH] [--png FILE] [--mouse FILE] [--objects]
//   jorvane-analyse --window graph3d [--real] [--size WxH] [--set NAME=VALUE]... [--quick] [--objects]
//                   [--zoom ITEM] [--png FILE] [--mouse FILE] [--savetab FILE] [--open FILE] [--save FILE]
//                   [--look LOOK [--transparent PERCENT]] [--compress yes|no]
//   jorvane-analyse --avi-info FILE
//
// Numbers are written with the decimal separator of the user's locale, as the program writes
// them (LC_ALL=fr_FR.UTF-8: "2,5").
// After each line the events posted meanwhile are delivered and the deferred deletions done,
// as the program's event loop does between two lines typed.
// --tokens: every evaluation reduces the token list, never the function's program (to compare
// the two ways).
// --window graph2d: each line is typed into the function entry of the main 2D graph window
// (Qt's offscreen platform, the graph image WxH pixels, 640x480 by default) and confirmed with
// Enter; the JSON gives the entry text, the analysis state, the status text, the memorise
// button's caption ("offer", as in the calculator), the number of plotted functions and the
// three report labels ("min", "max", "more"). --png writes the graph picture after the last
// line.
// --mouse FILE: after the entry lines, the file's lines act on the graph image, one JSON line
// each (the armed tool and the coordinates readout): "tool C" arms the tool of code C (0:
// "Mode normal"), "press X Y [right]", "move X Y", "release X Y [right]", "dblclick X Y".
// A context menu that a line opens is listed, not run: its visible items under "menu" (their
// names), no item chosen. An editor panel or pop-up that a line opens (the panel of a new text
// or fill zone, of an object right-clicked or double-clicked) is closed at the end of the line,
// as the user closes it, and named under "panels"; --objects shows what it left.
// Each line's JSON also gives the graph after it: "domain" and "ref" (the shown and the
// reference domain, [xmin, xmax, ymin, ymax]), "dx" and "dy" (the steps in force), "scales"
// (the unit factors of x and y), "image" (the picture's width and height), "zoom" (zoomed,
// factor), "flags" (axes, grid, graduation marks, value labels, frame), "objects" (the entries
// of the depth table as --objects prints them, then the fill zones with their seed pixel as
// frame), "modified" (whether the line marked the work modified) and "history" (the history
// record the line wrote, as for the calculator; the records are what --save keeps as the
// work's history).
// --window graph3d: each line is typed into the function entry of the main 3D graph window
// and confirmed with Enter. The window keeps the platform it is given (a display under
// xvfb-run draws with OpenGL; QT_QPA_PLATFORM=offscreen has no OpenGL: the render fails and
// says so), and every message box is printed on standard error. --set calls the setter of a
// value of the window's parameter record first (GradAxeYVisible=0, GraphBackColor=0xFF, ...),
// then the picture is drawn again; --quick ends with a quick redraw. The JSON gives the entry
// text, the analysis state, the status text, the "offer", the number of functions, their "kinds"
// ("explicit", "parametric", "data") and "showmodes", "zrange" (the lowest ZMin and the
// highest ZMax of the functions whose range took a node, null when none did), the "history"
// record the line wrote, whether the scene was "rendered", the
// number of "entries" of the window, the "current" entry index, the entry-function "pairs", the
// texts of the three bars under the picture ("graphstatus") and the shown range "view" (xmin,
// xmax, ymin, ymax) with the "camerascale", and as in 2D the "image" size, the "zoom" (camera
// zoomed, factor), the "flags" (frame; "axes", "marks" and "labels" of X, Y, Z; "grids" XY, YZ,
// ZX) and the "objects" of the picture. --zoom clicks the item of the "Zoom" submenu of that
// caption ("200 % (1/2x1/2)", ...) before the first line.
// --mouse FILE with --window graph3d: the same lines on the 3D picture after the entry lines
// ("tool C": 0 normal, 3 to 5 move a function along X, Y, Z, 6 turn it, 7 move the target,
// the drawing tools by their codes as in 2D), each line's JSON giving the tool, the readout
// ("x", "y", "i", "j"), the picture's "cursor" number, "menu" and "panels" as in 2D; the
// very last line of the run (after the --objects lines) is {"camera": [teta, phi, psi],
// "target": [x, y, z]} (radians, scene units).
// --look LOOK with --window graph3d: after the entry lines, the last surface takes the look
// LOOK through its "modifier..." command and the surface dialog, as the user gives it: one of
// "gradient:x", "gradient:y", "gradient:z", "gradient:xy", "gradient:ellipse",
// "gradient:rectangle", "texture:N" (the library's texture N from 0, the library loaded from the
// texture folders), "pattern:N" (the pattern N from 0 of the 47), "picture:FILE" (the source
// "à partir d'un fichier..."), "clipboard:FILE" (FILE's picture pasted) and "graph" (the
// window's own graph); --transparent PERCENT also ticks "Transparent" at PERCENT (0 to 99).
// Then one JSON line as after an entry line, with "look". A look that cannot be given: a
// message on standard error, exit code 1. Every 3D line gives the "looks" of the surfaces:
// "mode" ("gradient", "texture", "picture", "pattern", "colour", "none"), the "gradient"
// style and "pattern" numbers, the "texture" name, "transparent" and "transparency" (percent),
// the "picture" size (null without one) and "pixels", a digest of its pixels.
// --compress yes|no: how --save keeps the pictures (JPEG or BMP), without the question.
// --savetab FILE: after the last line, the window's surfaces are written to FILE as the text
// export does with the window's options (the export dialog's default functions: the last one in
// the window's own layout, every one in the general layout); a file that cannot be written: its
// message on standard error, exit code 1.
// --objects: at the end, one JSON line per entry of the depth table (type, kind, depth, pixel
// frame left, top, right, bottom, selected), then the graph's domain (in the 3D window, the
// visible bounds the objects are anchored to).
// --avi-info FILE: one JSON line on the AVI video FILE, as the video preview reads it: "fps",
// "width", "height", "scale" (of its headers), "frames" (of its index) and "codec" ("DIB " or
// "MJPG"); a file the preview cannot play: a message on standard error, exit code 1.
// --open FILE: the document is opened before the first line; --save FILE: the work is saved as
// a document after the last line. A document that cannot be opened or saved: its message on
// standard error, exit code 1. Every run opens every document the program writes: the shares
// of the windows it does not drive (the 3D windows in the calculator and 2D runs, the 2D
// windows in the 3D run, the clones) are read and checked as the program reads them, and left
// out of what it prints. With --window graph3d the document's 3D share goes to the 3D
// window, and the line after the open is the window's JSON line with "open" (the file) and
// "evaluations" (the evaluations the surfaces' passes made since the window was made).
#include "common/program/dialogs.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/shapes/shapes.h"
#include "drawing/text/textobject.h"
#include "common/files/fileaccess.h"
#include "controls/entries/entryrichedit.h"
#include "controls/popups/popupwindow.h"
#include "documents/graphparam.h"
#include "graph2d/menus/contextmenus2d.h"
#include "graph2d/window/windowworkspace2d.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/documents/documentworkspace3d.h"
#include "common/program/memorypolicy.h"
#include "common/program/options.h"
#include "controls/widgets/modalform.h"
#include "controls/textures/texturelibrary.h"
#include "graph3d/tools/texture3ddialog.h"
#include "graphwidgets/fills/texturebox.h"
#include "platform/apphints.h"
#include "graph3d/state/graph3dvaluenames.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graph3d/tables/valuetables3d.h"
#include "language/compiled/cfcomposite.h"
#include "documents/documentcommands.h"
#include "app/programentry.h"
#include "app/programstartup.h"
#include "common/program/progresshost.h"
#include "common/text/numberformat.h"
#include "documents/documenthosts.h"
#include "documents/tablefiles.h"
#include "documents/headlesscalculatorstate.h"
#include "platform/avireader.h"
#include "language/hosts/entryeditor.h"
#include "language/engine/evaluator.h"
#include "language/compiled/cfcompositehost.h"
#include "language/hosts/headlesscalculator.h"
#include "language/engine/languagesetup.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTabWidget>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QJsonObject>
#include <QString>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

using namespace jorvane;

namespace {

bool readValue(const char *text, TComplexData &value)
{
    bool ok = false;
    value = StrToNumberVariantIJ(QString::fromUtf8(text), ok);
    return ok;
}

int usage()
{
    std::fputs("usage: jorvane-analyse [--real] [--unit j] [--x VALUE] [--y VALUE] [--tokens]\n"
               "                       [--answer yes|no|cancel] [--open FILE] [--save FILE]\n"
               "       jorvane-analyse --window graph2d [--real] [--size WxH] [--png FILE] [--mouse FILE]\n"
               "                       [--objects] [--open FILE] [--save FILE]\n"
               "       jorvane-analyse --window graph3d [--real] [--size WxH] [--set NAME=VALUE]...\n"
               "                       [--quick] [--objects] [--zoom ITEM] [--png FILE] [--savetab FILE]\n"
               "                       [--look LOOK [--transparent PERCENT]] [--compress yes|no]\n"
               "                       [--open FILE] [--save FILE]\n"
               "       jorvane-analyse --avi-info FILE\n",
               stderr);
    return 2;
}

bool readLine(std::string &line, QString &text)
{
    if (!std::getline(std::cin, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    text = QString::fromUtf8(line.data(), qsizetype(line.size()));
    return true;
}

// The message of a document command that failed, on standard error.
int documentFailed(const SilentDialogs &dialogs)
{
    QString message = dialogs.LastCaption + QLatin1Char('\n') + dialogs.LastText;
    const QByteArray text = message.replace(QLatin1Char('\r'), QLatin1Char('\n')).toUtf8();
    std::fprintf(stderr, "%s\n", text.constData());
    return 1;
}

// What the program's event loop does between two lines typed: the events posted meanwhile are
// delivered and the objects whose deletion was deferred are deleted. Without it a long script
// piles them up, and each new one costs more.
void processPendingEvents()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void printJson(const QJsonObject &out)
{
    const QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The history records an entry line wrote, in order (empty when it wrote none): the line's own
// record, and the memorise button's tag when the driver pressed it.
QString historyLine(const THeadlessCalculator &calculator, qsizetype before)
{
    QString records;
    for (qsizetype i = std::max<qsizetype>(before, 0); i < calculator.HistoryLines.size(); ++i)
        records += calculator.HistoryLines[i];
    return records;
}

bool parseSize(const std::string &text, int &w, int &h)
{
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    bool okW = false, okH = false;
    w = parts[0].toInt(&okW);
    h = parts[1].toInt(&okH);
    return okW && okH && w >= 2 && h >= 2 && w <= 8192 && h <= 8192;
}

// A mouse event on the graph image; `held`: the buttons down before it.
void sendMouse(QWidget *image, QEvent::Type type, int x, int y, Qt::MouseButton button,
               Qt::MouseButtons &held)
{
    const QPointF local(x, y);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        held |= button;
    else if (type == QEvent::MouseButtonRelease)
        held &= ~Qt::MouseButtons(button);
    QMouseEvent event(type, local, image->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(image, &event);
}

// One line of a mouse file; false when it is not a command.
bool runMouseLine(QWidget *image, const std::function<bool(int)> &armTool, const QString &line,
                  Qt::MouseButtons &held)
{
    const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (w.isEmpty())
        return false;
    auto number = [&w](int i, int &value) {
        bool ok = false;
        value = i < w.size() ? w[i].toInt(&ok) : 0;
        return ok;
    };
    int x = 0, y = 0;
    if (w[0] == QLatin1String("tool") && w.size() == 2) {
        if (!number(1, x) || x < 0 || x > 255)
            return false;
        return armTool(x);
    }
    if (!number(1, x) || !number(2, y))
        return false;
    const bool right = w.size() == 4 && w[3] == QLatin1String("right");
    if (w.size() != 3 && !right)
        return false;
    const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    if (w[0] == QLatin1String("press"))
        sendMouse(image, QEvent::MouseButtonPress, x, y, button, held);
    else if (w[0] == QLatin1String("release"))
        sendMouse(image, QEvent::MouseButtonRelease, x, y, button, held);
    else if (w[0] == QLatin1String("move") && !right)
        sendMouse(image, QEvent::MouseMove, x, y, Qt::NoButton, held);
    else if (w[0] == QLatin1String("dblclick") && !right)
        sendMouse(image, QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, held);
    else
        return false;
    return true;
}

// While a line of a mouse file runs, every pop-up it opens (the editor panel of a new text or
// fill zone, of an object double-clicked, an axis pop-up) is closed as soon as its loop runs,
// as the user closes it: its loop would otherwise wait for a user who is not there. The panel
// leaves its object as closing it does; `Closed` names the pop-ups closed.
class PopupCloser {
public:
    PopupCloser()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *popup = qobject_cast<TPopupWindow *>(w);
                if (!popup || !popup->Running())
                    continue;
                Closed << (popup->objectName().isEmpty() ? QString::fromLatin1(popup->metaObject()->className())
                                                         : popup->objectName());
                popup->close();
            }
        });
        timer_.start();
    }
    QStringList Closed;

private:
    QTimer timer_;
};

// The lines of a mouse file on a graph picture, one JSON line each (see the head of this
// file): `describe` adds what the window shows after the line. False when the file cannot be
// read (its message on standard error).
bool runMouseFile(const QString &file, QWidget *image, const std::function<bool(int)> &armTool,
                  const std::function<void(QJsonObject &)> &describe)
{
    QByteArray bytes;
    if (!ReadRegularFile(file, 1 << 20, bytes)) {
        std::fprintf(stderr, "%s\n", "fichier de souris illisible");
        return false;
    }
    Qt::MouseButtons held;
    for (const QString &raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        QJsonObject out;
        out[QStringLiteral("mouse")] = line;
        {
            PopupCloser closer;
            if (!runMouseLine(image, armTool, line, held))
                out[QStringLiteral("error")] = QStringLiteral("commande inconnue");
            if (!closer.Closed.isEmpty())
                out[QStringLiteral("panels")] = QJsonArray::fromStringList(closer.Closed);
        }
        describe(out);
        printJson(out);
        processPendingEvents();
    }
    return true;
}

QJsonObject objectLine(TBaseGraphObject *o)
{
    QJsonObject out;
    TRect frame;
    bool selected = false;
    QString type, kind;
    switch (o->GraphObjectType) {
    case gotBitMapObject:
    case gotSelectObject:
    case gotGroupObject: {
        auto *b = static_cast<TBitMapObject *>(o);
        type = o->GraphObjectType == gotBitMapObject ? QStringLiteral("shape")
               : o->GraphObjectType == gotGroupObject ? QStringLiteral("group")
                                                      : QStringLiteral("selection");
        const std::string_view name = ShapeKindName(b->BitMapObjectType);
        kind = QString::fromLatin1(name.data(), qsizetype(name.size()));
        frame = b->FPixelRect;
        selected = b->IsSelect;
        break;
    }
    case gotArrowObject: {
        auto *a = static_cast<TArrowObject *>(o);
        type = QStringLiteral("line");
        kind = a->LineStyle == lsLine ? QStringLiteral("lsLine") : QStringLiteral("lsArrow");
        frame = a->FPixelRect;
        selected = a->IsSelect;
        break;
    }
    case gotTextObject: {
        auto *t = static_cast<TTextObject *>(o);
        type = QStringLiteral("text");
        kind = QStringLiteral("text");
        frame = t->FPixelRect;
        selected = t->IsSelect;
        break;
    }
    }
    out[QStringLiteral("type")] = type;
    out[QStringLiteral("kind")] = kind;
    out[QStringLiteral("depth")] = o->IZProf;
    out[QStringLiteral("frame")] = QJsonArray{frame.Left, frame.Top, frame.Right, frame.Bottom};
    out[QStringLiteral("selected")] = selected;
    return out;
}

// Counts the times the work is marked modified.
class ModifiedCounter final : public ICFcompositeHost {
public:
    void SetDocumentModified() override { ++Count; }
    int Count = 0;
};

QJsonArray pair(bool a, bool b) { return QJsonArray{a, b}; }

// The graph's state after a line (see the head of this file).
void addGraphState(QJsonObject &out, TFGraphiques &window)
{
    const TGraphState2D &g = window.Core.Graph;
    out[QStringLiteral("domain")] = QJsonArray{g.XMin, g.XMax, g.YMin, g.YMax};
    out[QStringLiteral("ref")] = QJsonArray{g.RefXMin, g.RefXMax, g.RefYMin, g.RefYMax};
    out[QStringLiteral("dx")] = g.DX;
    out[QStringLiteral("dy")] = g.DY;
    out[QStringLiteral("scales")] = QJsonArray{g.XScale, g.YScale};
    const QImage &picture = window.Core.Plot.GraphBitmap;
    out[QStringLiteral("image")] = QJsonArray{picture.width(), picture.height()};
    out[QStringLiteral("zoom")] = QJsonObject{{QStringLiteral("zoomed"), g.BZoomed},
                                              {QStringLiteral("factor"), g.ZoomFactor}};
    out[QStringLiteral("flags")] =
        QJsonObject{{QStringLiteral("axes"), pair(g.BAxeX, g.BAxeY)},
                    {QStringLiteral("grid"), g.BGrid},
                    {QStringLiteral("marks"), pair(g.BLabelX, g.BLabelY)},
                    {QStringLiteral("labels"), pair(g.BLabelXValues, g.BLabelYValues)},
                    {QStringLiteral("frame"), g.BShowRepere}};
    QJsonArray objects;
    for (TBaseGraphObject *o : window.ObjectTables().TabBaseGraphObject)
        if (o)
            objects.append(objectLine(o));
    for (const auto &zone : window.ObjectTables().FillZoneObjects) {
        const TPoint seed = zone->GetSeedPixel();
        objects.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("zone")},
                                   {QStringLiteral("kind"), QStringLiteral("fill")},
                                   {QStringLiteral("depth"), 0},
                                   {QStringLiteral("frame"), QJsonArray{seed.X, seed.Y, seed.X, seed.Y}},
                                   {QStringLiteral("selected"), false}});
    }
    out[QStringLiteral("objects")] = objects;
}

// The calculator's state with the main 2D window's entry box beside it.
class Graph2DCalculatorState final : public THeadlessCalculatorState {
public:
    Graph2DCalculatorState(THeadlessCalculator &calculator, TFGraphiques &window)
        : THeadlessCalculatorState(calculator), window_(window)
    {
    }
    IRichEditor *UnfinishedEntryEditor(int slot) override
    {
        return slot == ueGraph2D ? window_.RichEditFonction
                                 : THeadlessCalculatorState::UnfinishedEntryEditor(slot);
    }

private:
    TFGraphiques &window_;
};

// A picture written as PNG; false (and the reason on standard error) when it cannot be.
bool writePng(const QImage &picture, const QString &fileName)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (picture.save(&buffer, "PNG") && SaveBytesToFile(fileName, bytes, &error))
        return true;
    const QByteArray message = (error.isEmpty() ? QStringLiteral("image PNG impossible à écrire") : error).toUtf8();
    std::fprintf(stderr, "%s\n", message.constData());
    return false;
}

// The main 2D graph window, offscreen.
int runGraph2D(int argc, char **argv, int w, int h, const QString &png, const QString &mouse,
               bool objects, const QString &open, const QString &save, SilentDialogs &dialogs,
               THeadlessCalculator &calculator)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    graphParams().Initialize(GraphFontDefault(false));
    TFGraphiques *window = CreateFGraphiques();
    if (!window)
        return 1;
    window->SetImageSize(w, h);
    window->Redraw();
    Graph2DCalculatorState calculatorState(calculator, *window);
    if (!open.isEmpty() && !OpenDocument(open)) {
        delete window;
        return documentFailed(dialogs);
    }
    ModifiedCounter modified;
    SetCFcompositeHost(&modified);
    std::string line;
    QString text;
    while (readLine(line, text)) {
        const int modifiedBefore = modified.Count;
        const qsizetype historyBefore = calculator.HistoryLines.size();
        window->RichEditFonction->SetAllText(text, window->RichEditFonction->TypingFormat());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(window->RichEditFonction, &enter);
        QJsonObject out;
        out[QStringLiteral("entry")] = window->RichEditFonction->Text();
        out[QStringLiteral("state")] = window->AnalysisState;
        out[QStringLiteral("status")] = window->StatusText();
        out[QStringLiteral("functions")] = window->FunctionList().FunctionCount();
        out[QStringLiteral("min")] = window->LabelFmin->text();
        out[QStringLiteral("max")] = window->LabelFmax->text();
        out[QStringLiteral("more")] = window->LabelEnPlus->text();
        out[QStringLiteral("offer")] =
            window->TBToolbarButtonMemoriser->isHidden() ? QString() : window->AOLButtonMemoriser->text();
        addGraphState(out, *window);
        out[QStringLiteral("modified")] = modified.Count != modifiedBefore;
        out[QStringLiteral("history")] = historyLine(calculator, historyBefore);
        printJson(out);
        processPendingEvents();
    }
    int rc = 0;
    if (!mouse.isEmpty()) {
        // The context menu is listed, not run: its visible items, no choice made.
        std::optional<QStringList> menu;
        SetGraphContextMenuRunner([&menu](QMenu &popup, QPoint) -> QAction * {
            menu.emplace();
            for (const QAction *a : popup.actions())
                if (a->isVisible() && !a->isSeparator())
                    *menu << (a->objectName().isEmpty() ? a->text() : a->objectName());
            return nullptr;
        });
        const bool read = runMouseFile(
            mouse, window->ImageGraphique, [window](int code) { return window->ArmToolByCode(code); },
            [window, &menu](QJsonObject &out) {
                out[QStringLiteral("tool")] = int(window->InsertToolCode);
                out[QStringLiteral("x")] = window->Editx->text();
                out[QStringLiteral("y")] = window->Edity->text();
                out[QStringLiteral("i")] = window->Editi->text();
                out[QStringLiteral("j")] = window->editj->text();
                if (menu)
                    out[QStringLiteral("menu")] = QJsonArray::fromStringList(*std::exchange(menu, std::nullopt));
            });
        SetGraphContextMenuRunner(nullptr);
        if (!read) {
            delete window;
            SetCFcompositeHost(nullptr);
            return 1;
        }
    }
    if (objects) {
        for (TBaseGraphObject *o : window->ObjectTables().TabBaseGraphObject)
            if (o)
                printJson(objectLine(o));
        const TGraphState2D &g = window->Core.Graph;
        QJsonObject out;
        out[QStringLiteral("domain")] = QJsonArray{g.XMin, g.XMax, g.YMin, g.YMax};
        printJson(out);
    }
    if (!png.isEmpty() && !writePng(window->Core.Plot.GraphBitmap, png))
        rc = 1;
    qint64 size = 0;
    if (rc == 0 && !save.isEmpty() && !SaveDocument(save, size, false, false))
        rc = documentFailed(dialogs);
    delete window;
    SetCFcompositeHost(nullptr);
    return rc;
}


// Message boxes of the 3D run, printed on standard error; questions answered with their first
// button, as the silent dialogs do. A message the user may silence reaches ShowMessage through
// the silent dialogs' MessageDlgDSA: it is printed there, once.
class StderrDialogs final : public SilentDialogs {
public:
    void ShowMessage(const QString &text, const QString &caption) override
    {
        // The caption names the failure ("Enregistrement impossible!"), the text its file.
        if (!caption.isEmpty())
            print(caption);
        print(text);
        SilentDialogs::ShowMessage(text, caption);
    }

private:
    static void print(QString text)
    {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QByteArray bytes = text.toUtf8();
        std::fprintf(stderr, "%s\n", bytes.constData());
        std::fflush(stderr);
    }
};

// The first 16 hexadecimal digits of the SHA-1 of a picture's pixels as opaque RGB, row by row:
// two pictures of one size give one digest exactly when every pixel is the same.
QString pictureDigest(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QByteArray row;
    for (int y = 0; y < rgb.height(); ++y) {
        row.resize(3 * rgb.width());
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            row[3 * x] = char(qRed(line[x]));
            row[3 * x + 1] = char(qGreen(line[x]));
            row[3 * x + 2] = char(qBlue(line[x]));
        }
        hash.addData(row);
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// The look of each surface (see the head of this file).
QJsonArray surfaceLooks(TFGraphiques3D &window)
{
    static const char *const modes[] = {"none", "colour", "pattern", "picture", "texture", "gradient"};
    QJsonArray looks;
    for (const CFcompositePtr &f : window.Functions.Functions) {
        QJsonObject look;
        const std::uint8_t mode = f->TextureModeFComposite3D;
        look[QStringLiteral("mode")] = mode <= tmfGrad ? QString::fromLatin1(modes[mode]) : QString::number(mode);
        look[QStringLiteral("gradient")] = int(f->GradientStyle);
        look[QStringLiteral("pattern")] = int(f->BkgBrushStyle);
        look[QStringLiteral("texture")] = f->TextureName;
        look[QStringLiteral("transparent")] = f->TextureBTransparent;
        look[QStringLiteral("transparency")] = qRound(double(f->TextureTransparence) * 100);
        if (f->TextureBitMap.isNull()) {
            look[QStringLiteral("picture")] = QJsonValue();
        } else {
            look[QStringLiteral("picture")] = QJsonArray{f->TextureBitMap.width(), f->TextureBitMap.height()};
            look[QStringLiteral("pixels")] = pictureDigest(f->TextureBitMap);
        }
        looks.append(look);
    }
    return looks;
}

QJsonObject graph3DLine(TFGraphiques3D &window)
{
    QJsonObject out;
    out[QStringLiteral("entry")] = window.RichEditFonction->Text();
    out[QStringLiteral("state")] = window.AnalysisState;
    out[QStringLiteral("status")] = window.StatusText();
    out[QStringLiteral("offer")] =
        window.TBToolbarButtonMemoriser->isHidden() ? QString() : window.AOLButtonMemoriser->text();
    out[QStringLiteral("functions")] = window.NbFComposite();
    QJsonArray kinds, modes;
    double zMin = 0, zMax = 0;
    bool anyNode = false;
    for (int k = 0; k < window.NbFComposite(); ++k) {
        CFcomposite &f = *window.Functions.Functions[std::size_t(k)];
        const TFCompositeNature nature = f.GetNature();
        kinds.append(nature == fnParam3D     ? QStringLiteral("parametric")
                     : nature == fnDiscret3D ? QStringLiteral("data")
                                             : QStringLiteral("explicit"));
        modes.append(int(f.ShowMode));
        // A pass that took no node leaves its range empty (lowest above highest).
        if (!(f.ZMin <= f.ZMax))
            continue;
        zMin = anyNode ? std::min(zMin, double(f.ZMin)) : f.ZMin;
        zMax = anyNode ? std::max(zMax, double(f.ZMax)) : f.ZMax;
        anyNode = true;
    }
    out[QStringLiteral("kinds")] = kinds;
    out[QStringLiteral("showmodes")] = modes;
    out[QStringLiteral("zrange")] = anyNode ? QJsonValue(QJsonArray{zMin, zMax}) : QJsonValue();
    out[QStringLiteral("rendered")] = window.SceneRendered;
    // The window's entry list, its current index and the (entry, function) pairs.
    out[QStringLiteral("entries")] = window.EntryTexts() ? int(window.EntryTexts()->size()) : 0;
    out[QStringLiteral("current")] = window.CurrentEntry() ? *window.CurrentEntry() : 0;
    QJsonArray pairs;
    for (const auto &[entry, function] : window.Functions.EntryFunctionPairs)
        pairs.append(QJsonArray{entry, function});
    out[QStringLiteral("pairs")] = pairs;
    QJsonArray bars;
    for (const TEntryStatusBar *bar : window.StatusBarGraphique)
        bars.append(bar ? bar->PanelText : QString());
    out[QStringLiteral("graphstatus")] = bars;
    const TGraph3DState &p = window.Params;
    out[QStringLiteral("view")] = QJsonArray{p.XMin, p.XMax, p.YMin, p.YMax};
    out[QStringLiteral("camerascale")] = double(p.CameraScale);
    out[QStringLiteral("looks")] = surfaceLooks(window);
    return out;
}

// The main 3D graph window on the platform given.
// The mouse file's lines on the 3D picture (see the head of this file); false when the file
// cannot be read.
bool runGraph3DMouse(TFGraphiques3D &window, const QString &mouse)
{
    // A menu is listed, not shown: the run goes on.
    bool menuShown = false;
    window.PopupHooks.Exec = [&menuShown](QMenu *, QPoint) { menuShown = true; };
    const bool read = runMouseFile(
        mouse, window.ImageGraphique, [&window](int code) { return window.ArmToolByCode(code); },
        [&window, &menuShown](QJsonObject &out) {
            out[QStringLiteral("tool")] = window.MouseToolMode;
            out[QStringLiteral("x")] = window.Editx->text();
            out[QStringLiteral("y")] = window.Edity->text();
            out[QStringLiteral("i")] = window.Editi->text();
            out[QStringLiteral("j")] = window.editj->text();
            out[QStringLiteral("cursor")] = window.ImageCursor;
            if (std::exchange(menuShown, false))
                out[QStringLiteral("menu")] = QJsonArray::fromStringList(window.LastPopupItems);
        });
    window.PopupHooks.Exec = nullptr; // it held this function's flag
    return read;
}

// The camera's angles and its target, the last line of a run with a mouse file.
void printGraph3DCamera(const TFGraphiques3D &window)
{
    const TGraph3DState &p = window.Params;
    QJsonObject last;
    last[QStringLiteral("camera")] = QJsonArray{p.CameraAnglesTeta, p.CameraAnglesPhi, p.CameraAnglesPsi};
    last[QStringLiteral("target")] = QJsonArray{p.TargetPositionX, p.TargetPositionY, p.TargetPositionZ};
    printJson(last);
}

// What the graph commands of a line changed in the 3D window (see the head of this file).
void addGraph3DCommandState(QJsonObject &out, TFGraphiques3D &window)
{
    const TGraph3DState &p = window.Params;
    out[QStringLiteral("image")] = QJsonArray{window.GraphBitmapImage.width(), window.GraphBitmapImage.height()};
    out[QStringLiteral("zoom")] = QJsonObject{{QStringLiteral("zoomed"), window.CameraZoomed},
                                              {QStringLiteral("factor"), p.ZoomFactor}};
    const auto three = [](auto visible) { return QJsonArray{visible(0), visible(1), visible(2)}; };
    out[QStringLiteral("flags")] = QJsonObject{
        {QStringLiteral("frame"), p.BShowRepere},
        {QStringLiteral("axes"), three([&p](int k) { return p.Axes[std::size_t(k)].Visible; })},
        {QStringLiteral("marks"), three([&p](int k) { return p.GradAxes[std::size_t(k)].Visible; })},
        {QStringLiteral("labels"), three([&p](int k) { return p.LabelsAxes[std::size_t(k)].Visible; })},
        // XY, YZ, ZX: the grids normal to Z, X and Y.
        {QStringLiteral("grids"), QJsonArray{p.Grids[2].Visible, p.Grids[0].Visible, p.Grids[1].Visible}}};
    window.UpdateTabBaseGraphObject();
    QJsonArray objects;
    for (TBaseGraphObject *o : window.Objects.Tables.TabBaseGraphObject)
        if (o)
            objects.append(objectLine(o));
    out[QStringLiteral("objects")] = objects;
}

// The documents of the 3D run: the document opened before the first line and the work saved
// after the last. Messages go to standard error (the run's dialogs print them); false when the
// document could not be opened or saved.
class Graph3DDocuments {
public:
    Graph3DDocuments(QString open, QString save) : open_(std::move(open)), save_(std::move(save)) {}
    bool Open(TFGraphiques3D &window)
    {
        if (open_.isEmpty())
            return true;
        if (!OpenDocument(open_))
            return false;
        QJsonObject out = graph3DLine(window);
        addGraph3DCommandState(out, window);
        std::int64_t evaluations = 0;
        for (const auto &f : window.Functions.Functions)
            evaluations += f->SurfaceEvaluations;
        out[QStringLiteral("open")] = open_;
        out[QStringLiteral("evaluations")] = double(evaluations);
        printJson(out);
        return true;
    }
    bool Save()
    {
        qint64 size = 0;
        return save_.isEmpty() || SaveDocument(save_, size, false, false);
    }

private:
    QString open_, save_;
};

// --look, --transparent and --compress of the 3D run.
struct SurfaceLookOptions {
    QString Look;
    int Transparent = -1; // percent; -1: not asked
    int Compress = -1;    // 1 yes, 0 no, -1: as the program asks
};

// A click of the left button in the middle of a control of the surface dialog.
void clickControl(QWidget *w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global(w->mapToGlobal(at.toPoint()));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// What --look does on the surface dialog, or nothing when LOOK names no look it offers.
std::function<bool(TMyTexture3DBox &)> lookAction(const QString &look)
{
    const QString kind = look.section(QLatin1Char(':'), 0, 0);
    const QString arg = look.section(QLatin1Char(':'), 1);
    bool number = false;
    const int n = arg.toInt(&number);
    if (kind == QLatin1String("gradient")) {
        static const char *const styles[] = {"x", "y", "z", "xy", "ellipse", "rectangle"};
        for (int k = 0; k < 6; ++k)
            if (arg == QLatin1String(styles[k]))
                return [k](TMyTexture3DBox &b) {
                    b.PageControl1->setCurrentWidget(b.TabSheetGradients);
                    QRadioButton *const radios[] = {b.RadioButtonGradX,  b.RadioButtonGradY,
                                                    b.RadioButtonGradZ,  b.RadioButtonGradXY,
                                                    b.RadioButtonGradCenterEllipt, b.RadioButtonGradCenterRect};
                    radios[k]->click();
                    return true;
                };
        return {};
    }
    // The thumbnail N of the textures or of the patterns.
    const bool texture = kind == QLatin1String("texture");
    if ((texture || kind == QLatin1String("pattern")) && number && n >= 0)
        return [n, texture](TMyTexture3DBox &b) {
            b.PageControl1->setCurrentWidget(texture ? b.TabSheetTextures : b.TabSheetMotifs);
            const std::vector<TFillThumb *> &thumbs = texture ? b.TextureThumbs : b.PatternThumbs;
            if (n >= int(thumbs.size()))
                return false;
            clickControl(thumbs[size_t(n)]);
            return true;
        };
    // The sources of the picture page: a file, the clipboard (holding the file's picture), the
    // window's own graph.
    QAction *TMyTexture3DBox::*source = nullptr;
    if (kind == QLatin1String("picture") && !arg.isEmpty())
        source = &TMyTexture3DBox::TBItemBitMapObjectFile;
    else if (kind == QLatin1String("clipboard") && !arg.isEmpty())
        source = &TMyTexture3DBox::TBItemBitMapObjectColler;
    else if (look == QLatin1String("graph"))
        source = &TMyTexture3DBox::TBItemBitMapObjectThisGraph;
    if (!source)
        return {};
    return [source, kind, arg](TMyTexture3DBox &b) {
        if (kind == QLatin1String("picture")) {
            SetFillPictureFileChooser([arg](QWidget *, const QString &, const QString &, const QString &,
                                            const QString &, bool) { return QStringList{arg}; });
        } else if (kind == QLatin1String("clipboard")) {
            QImage picture;
            if (!picture.load(arg))
                return false;
            QApplication::clipboard()->setImage(picture);
        }
        b.PageControl1->setCurrentWidget(b.TabSheetBitMap);
        b.TBSubmenuItemImageSelectPopup();
        const bool offered = (b.*source)->isEnabled();
        if (offered)
            b.CreateBitMapObject(b.*source);
        SetFillPictureFileChooser({});
        return offered && !b.ImageBitMap.isNull();
    };
}

// --look: the look of the last surface, set through its surface command and the dialog as the
// user sets it; false (its message on standard error) when it cannot be set.
bool setSurfaceLook(TFGraphiques3D &window, const SurfaceLookOptions &options)
{
    const std::function<bool(TMyTexture3DBox &)> act = lookAction(options.Look);
    if (!act) {
        const QByteArray text = options.Look.toUtf8();
        std::fprintf(stderr, "aspect inconnu : %s\n", text.constData());
        return false;
    }
    const int index = window.NbFComposite() - 1;
    if (index < 0) {
        std::fprintf(stderr, "%s\n", "aucune surface à modifier");
        return false;
    }
    if (options.Look.startsWith(QLatin1String("texture:")) && TextureLibrary().empty()) {
        // The stock textures lie beside the program, as the program finds them.
        if (ProgramFolder().isEmpty())
            SetProgramFolder(QCoreApplication::applicationDirPath());
        LoadTextures();
    }
    bool set = false;
    setModalFormRunner([&](TModalForm &form) {
        auto &box = static_cast<TMyTexture3DBox &>(form);
        box.show();
        set = act(box);
        if (set && options.Transparent >= 0) {
            if (!box.CheckBoxBTransparent->isChecked())
                box.CheckBoxBTransparent->click();
            box.EditTransparence->setText(QString::number(options.Transparent));
            box.CommitTransparence();
        }
        if (set)
            box.ButtonOkClick();
        return set ? box.ModalResult() : int(mrCancel);
    });
    window.ModifySurface3D(index);
    setModalFormRunner({});
    if (!set) {
        const QByteArray text = options.Look.toUtf8();
        std::fprintf(stderr, "aspect impossible à donner : %s\n", text.constData());
    }
    return set;
}

int runGraph3D(int argc, char **argv, int w, int h, const QString &png, const QStringList &sets,
               bool quick, const QString &mouse, bool objects, const QString &saveTab, const QString &zoom,
               const THeadlessCalculator &calculator, const QString &open = {}, const QString &save = {},
               const SurfaceLookOptions &look = {})
{
    // Without a display, nothing but the offscreen platform can start.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StderrDialogs dialogs;
    setDialogs(&dialogs);
    graphParams().Initialize(GraphFontDefault(false));
    TFGraphiques3D *window = CreateFGraphiques3D();
    if (!window)
        return 1;
    window->SetImageSize(w, h);
    for (const QString &set : sets) {
        const qsizetype equals = set.indexOf(QLatin1Char('='));
        if (equals <= 0 || !SetGraph3DParameter(window->Params, set.left(equals), set.mid(equals + 1))) {
            const QByteArray text = set.toUtf8();
            std::fprintf(stderr, "paramètre inconnu ou valeur non valide : %s\n", text.constData());
            delete window;
            return 2;
        }
    }
    window->bmpDrawing();
    window->OnPaint();
    if (!zoom.isEmpty()) {
        QAction *item = nullptr;
        for (QAction *a : window->TBSubmenuItemZoom->actions())
            if (!a->isSeparator() && a->isVisible() && a->text() == zoom)
                item = a;
        if (!item) {
            const QByteArray text = zoom.toUtf8();
            std::fprintf(stderr, "zoom inconnu : %s\n", text.constData());
            delete window;
            return 2;
        }
        item->trigger();
    }
    Graph3DDocuments documents(open, save);
    if (!documents.Open(*window)) {
        delete window;
        setDialogs(nullptr);
        return 1;
    }
    ModifiedCounter modified;
    SetCFcompositeHost(&modified);
    std::string line;
    QString text;
    while (readLine(line, text)) {
        const qsizetype historyBefore = calculator.HistoryLines.size();
        window->RichEditFonction->SetAllText(text, window->RichEditFonction->TypingFormat());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(window->RichEditFonction, &enter);
        QJsonObject out = graph3DLine(*window);
        addGraph3DCommandState(out, *window);
        out[QStringLiteral("history")] = historyLine(calculator, historyBefore);
        printJson(out);
    }
    if (!look.Look.isEmpty()) {
        if (!setSurfaceLook(*window, look)) {
            delete window;
            SetCFcompositeHost(nullptr);
            setDialogs(nullptr);
            return 1;
        }
        QJsonObject out = graph3DLine(*window);
        addGraph3DCommandState(out, *window);
        out[QStringLiteral("look")] = look.Look;
        printJson(out);
    }
    if (look.Compress >= 0) {
        options().BCOMPRESSBITMAPS = look.Compress == 1;
        documentState().AskPictureCompression = false;
    }
    if (!mouse.isEmpty() && !runGraph3DMouse(*window, mouse)) {
        delete window;
        SetCFcompositeHost(nullptr);
        setDialogs(nullptr);
        return 1;
    }
    if (quick) {
        window->QuickBmpDrawing();
        window->OnPaint();
    }
    if (objects) {
        window->UpdateTabBaseGraphObject();
        for (TBaseGraphObject *o : window->Objects.Tables.TabBaseGraphObject)
            if (o)
                printJson(objectLine(o));
        const TGraph3DState &p = window->Params;
        QJsonObject out;
        out[QStringLiteral("domain")] = QJsonArray{p.XMin, p.XMax, p.YMin, p.YMax};
        printJson(out);
    }
    if (!mouse.isEmpty())
        printGraph3DCamera(*window);
    int rc = !png.isEmpty() && !writePng(window->GraphBitmapImage, png) ? 1 : 0;
    if (!saveTab.isEmpty()) {
        TakeSurfaceValues(*window);
        TFSaveTab3D form(*window);
        form.SetOptions(TabSave3DOptionsOf(window->TableTextOptions));
        form.SetTabSaveIndex(-1);
        form.FormShow();
        if (!form.SaveTab(saveTab))
            rc = 1;
    }
    if (rc == 0 && !documents.Save())
        rc = 1;
    delete window;
    SetCFcompositeHost(nullptr);
    setDialogs(nullptr);
    return rc;
}

} // namespace

// The information of an AVI video as one JSON line.
int aviInfo(const QString &file)
{
    TAviReader reader;
    if (!reader.Open(file)) {
        std::fprintf(stderr, "%s: not an AVI video this program plays\n", file.toLocal8Bit().constData());
        return 1;
    }
    const TAviVideo &video = reader.Video();
    QJsonObject out;
    out[QStringLiteral("fps")] = video.Info.FramesPerSecond;
    out[QStringLiteral("width")] = video.Info.Width;
    out[QStringLiteral("height")] = video.Info.Height;
    out[QStringLiteral("scale")] = video.Info.Scale;
    out[QStringLiteral("frames")] = reader.FrameCount();
    out[QStringLiteral("codec")] = AviCodecName(video);
    printJson(out);
    return 0;
}

int main(int argc, char **argv)
{
    // The program's heap policy, so that the driver's runs cost what the program's do.
    KeepFreedMemoryForReuse();
    if (argc >= 2 && std::string(argv[1]) == "--avi-info")
        return argc == 3 ? aviInfo(QString::fromLocal8Bit(argv[2])) : usage();
    SetUpLanguage();
    SetDecimalSeparator(LocaleDecimalSeparator());
    // The program's own hosts, then the fakes of what would open a window and wait for a user:
    // messages answered at once, no wait window, and tables read and written by name only
    // (no file dialog, no viewer, no animation that would hold back the next line).
    InstallProgramHosts();
    SilentDialogs dialogs; // every question answered with its first button: Yes
    setDialogs(&dialogs);
    setProgressHost(nullptr);
    static FileTableHost tables;
    setTableHost(&tables);
    tableFileDialogs() = TableFileDialogs();
    THeadlessCalculator calculator;
    THeadlessCalculatorState calculatorState(calculator);
    // The documents of every run: the program's workspace but for the windows the run does not
    // drive (the clones, the 3D windows in the calculator and 2D runs, the 2D windows in the
    // calculator and 3D runs): their shares are read and checked as the program reads them,
    // then dropped, so that every document the program writes opens and a damaged one is
    // refused.
    TGraph2DDocumentWorkspace windows2D(true);
    TGraph3DDocumentWorkspace workspace(windows2D, false);
    setDocumentWorkspace(&workspace);
    bool graph2d = false, graph3d = false, calculatorOnly = false, quick = false;
    int width = 640, height = 480;
    QString png, mouse, open, save, saveTab;
    QStringList sets;
    bool objects = false;
    QString zoom;
    SurfaceLookOptions look;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--window" && i + 1 < argc) {
            const std::string which = argv[++i];
            if (which == "graph2d")
                graph2d = true;
            else if (which == "graph3d")
                graph3d = true;
            else
                return usage();
        } else if (arg == "--set" && i + 1 < argc) {
            sets << QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--quick") {
            quick = true;
        } else if (arg == "--look" && i + 1 < argc) {
            look.Look = QString::fromLocal8Bit(argv[++i]);
            if (look.Look.isEmpty())
                return usage();
        } else if (arg == "--transparent" && i + 1 < argc) {
            bool ok = false;
            look.Transparent = QString::fromLatin1(argv[++i]).toInt(&ok);
            if (!ok || look.Transparent < 0 || look.Transparent > 99)
                return usage();
        } else if (arg == "--compress" && i + 1 < argc) {
            const std::string answer = argv[++i];
            if (answer != "yes" && answer != "no")
                return usage();
            look.Compress = answer == "yes" ? 1 : 0;
        } else if (arg == "--zoom" && i + 1 < argc) {
            zoom = QString::fromUtf8(argv[++i]);
        } else if (arg == "--size" && i + 1 < argc) {
            if (!parseSize(argv[++i], width, height))
                return usage();
        } else if (arg == "--png" && i + 1 < argc) {
            png = QString::fromLocal8Bit(argv[++i]);
            if (png.isEmpty())
                return usage();
        } else if (arg == "--savetab" && i + 1 < argc) {
            saveTab = QString::fromLocal8Bit(argv[++i]);
            if (saveTab.isEmpty())
                return usage();
        } else if (arg == "--mouse" && i + 1 < argc) {
            mouse = QString::fromLocal8Bit(argv[++i]);
            if (mouse.isEmpty())
                return usage();
        } else if ((arg == "--open" || arg == "--save") && i + 1 < argc) {
            (arg == "--open" ? open : save) = QString::fromLocal8Bit(argv[++i]);
            if ((arg == "--open" ? open : save).isEmpty())
                return usage();
        } else if (arg == "--objects") {
            objects = true;
        } else if (arg == "--real") {
            evalState().BNumberModeReal = true;
        } else if (arg == "--tokens") {
            evaluatorState().UsePrograms = false;
            calculatorOnly = true;
        } else if (arg == "--unit" && i + 1 < argc) {
            const std::string unit = argv[++i];
            if (unit != "i" && unit != "j")
                return usage();
            evalState().ComplexNumberString = QString::fromStdString(unit);
            calculatorOnly = true;
        } else if (arg == "--answer" && i + 1 < argc) {
            // The answer to every question, the redefinition's among them: a definition
            // whose question was not answered Yes is stored by pressing the memorise button.
            const std::string answer = argv[++i];
            if (answer == "yes")
                dialogs.Answer = mrYes;
            else if (answer == "no")
                dialogs.Answer = mrNo;
            else if (answer == "cancel")
                dialogs.Answer = mrCancel;
            else
                return usage();
            calculatorOnly = true;
        } else if ((arg == "--x" || arg == "--y") && i + 1 < argc) {
            TComplexData v;
            if (!readValue(argv[++i], v))
                return usage();
            calculatorOnly = true;
            if (arg == "--x")
                calculator.SetPanelX(v);
            else
                calculator.SetPanelY(v);
        } else {
            return usage();
        }
    }
    if ((graph2d || graph3d) && calculatorOnly)
        return usage();
    if (graph3d) {
        if (graph2d)
            return usage();
        if (look.Look.isEmpty() && look.Transparent >= 0)
            return usage();
        return runGraph3D(argc, argv, width, height, png, sets, quick, mouse, objects, saveTab, zoom, calculator,
                          open, save, look);
    }
    if (!sets.isEmpty() || quick || !saveTab.isEmpty() || !zoom.isEmpty() || !look.Look.isEmpty()
        || look.Transparent >= 0 || look.Compress >= 0)
        return usage();
    if (!graph2d && (!png.isEmpty() || !mouse.isEmpty() || objects || width != 640 || height != 480))
        return usage();
    if (graph2d)
        return runGraph2D(argc, argv, width, height, png, mouse, objects, open, save, dialogs,
                          calculator);
    // Documents carry fonts: the font catalogue needs the application (offscreen).
    std::unique_ptr<QApplication> app;
    if (!open.isEmpty() || !save.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }
    if (!open.isEmpty() && !OpenDocument(open))
        return documentFailed(dialogs);
    std::string line;
    QString text;
    while (readLine(line, text)) {
        const qsizetype before = calculator.HistoryLines.size();
        calculator.Enter(text);
        // A definition is memorised as if the user pressed the memorise button (unless the
        // analysis stored it already), so that later lines can use it.
        QString memorised;
        if (calculator.NamedDefinitionOffered())
            memorised = calculator.PressMemorise();
        QJsonObject out;
        out[QStringLiteral("entry")] = calculator.RichEditExpression().Text();
        out[QStringLiteral("result")] = calculator.Edit3().Text();
        out[QStringLiteral("status")] = calculator.StatusText;
        out[QStringLiteral("state")] = calculator.StatusState;
        out[QStringLiteral("offer")] = calculator.MemoriseCaption;
        if (!memorised.isEmpty())
            out[QStringLiteral("memorised")] = memorised;
        out[QStringLiteral("history")] = historyLine(calculator, before);
        printJson(out);
        processPendingEvents();
    }
    qint64 size = 0;
    if (!save.isEmpty() && !SaveDocument(save, size, false, false))
        return documentFailed(dialogs);
    return 0;
}
