// Reads entry lines (UTF-8) from standard input and analyses each as the calculator would,
// keeping the state from line to line; prints one JSON object per line with the entry box
// text after the analysis, the result box, the status text, the analysis state and the
// history line. Questions are answered Yes, and a definition the analysis offers is memorised
// (the field "memorised" then gives the head it is stored under).
//
//   jorvane-analyse [--real] [--unit j] [--x VALUE] [--y VALUE] [--tokens]
//   jorvane-analyse --window graph2d [--real] [--size WxH] [--png FILE]
//
// --tokens: every evaluation reduces the token list, never the function's program (to compare
// the two ways).
// --window graph2d: each line is typed into the function entry of the main 2D graph window
// (Qt's offscreen platform, the graph image WxH pixels, 640x480 by default) and confirmed with
// Enter; the JSON gives the entry text, the analysis state, the status text, the number of
// plotted functions and the three report labels ("min", "max", "more"). --png writes the graph
// picture after the last line.
#include "common/dialogs.h"
#include "common/fileaccess.h"
#include "controls/entryrichedit.h"
#include "documents/graphparam.h"
#include "graph2d/tfgraphiques.h"
#include "documents/documenthosts.h"
#include "language/entryeditor.h"
#include "language/evaluator.h"
#include "language/headlesscalculator.h"
#include "language/languagesetup.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <iostream>
#include <string>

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
               "       jorvane-analyse --window graph2d [--real] [--size WxH] [--png FILE]\n",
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

void printJson(const QJsonObject &out)
{
    const QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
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

// The main 2D graph window, offscreen.
int runGraph2D(int argc, char **argv, int w, int h, const QString &png)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    graphParams().Initialize(GraphFontDefault(false));
    TFGraphiques *window = CreateFGraphiques();
    if (!window)
        return 1;
    window->SetImageSize(w, h);
    window->Redraw();
    std::string line;
    QString text;
    while (readLine(line, text)) {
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
        printJson(out);
    }
    int rc = 0;
    if (!png.isEmpty()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QString error;
        if (!window->Core.Plot.GraphBitmap.save(&buffer, "PNG") || !SaveBytesToFile(png, bytes, &error)) {
            const QByteArray message =
                (error.isEmpty() ? QStringLiteral("image PNG impossible à écrire") : error).toUtf8();
            std::fprintf(stderr, "%s\n", message.constData());
            rc = 1;
        }
    }
    delete window;
    return rc;
}

} // namespace

int main(int argc, char **argv)
{
    SetUpLanguage();
    InstallDocumentHosts(); // operator and table files named on the line are read and written
    SilentDialogs dialogs; // every question answered with its first button: Yes
    setDialogs(&dialogs);
    THeadlessCalculator calculator;
    bool graph2d = false, calculatorOnly = false;
    int width = 640, height = 480;
    QString png;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--window" && i + 1 < argc) {
            if (std::string(argv[++i]) != "graph2d")
                return usage();
            graph2d = true;
        } else if (arg == "--size" && i + 1 < argc) {
            if (!parseSize(argv[++i], width, height))
                return usage();
        } else if (arg == "--png" && i + 1 < argc) {
            png = QString::fromLocal8Bit(argv[++i]);
            if (png.isEmpty())
                return usage();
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
    if (graph2d && calculatorOnly)
        return usage();
    if (!graph2d && (!png.isEmpty() || width != 640 || height != 480))
        return usage();
    if (graph2d)
        return runGraph2D(argc, argv, width, height, png);
    std::string line;
    QString text;
    while (readLine(line, text)) {
        const int before = calculator.HistoryLines.size();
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
        if (!memorised.isEmpty())
            out[QStringLiteral("memorised")] = memorised;
        out[QStringLiteral("history")] =
            calculator.HistoryLines.size() > before ? calculator.HistoryLines.last() : QString();
        printJson(out);
    }
    return 0;
}
