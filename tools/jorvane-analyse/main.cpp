// Reads entry lines (UTF-8) from standard input and analyses each as the calculator would,
// keeping the state from line to line; prints one JSON object per line with the entry box
// text after the analysis, the result box, the status text, the analysis state and the
// history line. Questions are answered Yes, and a definition the analysis offers is memorised
// (the field "memorised" then gives the head it is stored under).
//
//   jorvane-analyse [--real] [--unit j] [--x VALUE] [--y VALUE] [--tokens]
//
// --tokens: every evaluation reduces the token list, never the function's program (to compare
// the two ways).
#include "common/dialogs.h"
#include "documents/documenthosts.h"
#include "language/entryeditor.h"
#include "language/evaluator.h"
#include "language/headlesscalculator.h"
#include "language/languagesetup.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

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
    std::fputs("usage: jorvane-analyse [--real] [--unit j] [--x VALUE] [--y VALUE] [--tokens]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    SetUpLanguage();
    InstallDocumentHosts(); // operator and table files named on the line are read and written
    SilentDialogs dialogs; // every question answered with its first button: Yes
    setDialogs(&dialogs);
    THeadlessCalculator calculator;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--real") {
            evalState().BNumberModeReal = true;
        } else if (arg == "--tokens") {
            evaluatorState().UsePrograms = false;
        } else if (arg == "--unit" && i + 1 < argc) {
            const std::string unit = argv[++i];
            if (unit != "i" && unit != "j")
                return usage();
            evalState().ComplexNumberString = QString::fromStdString(unit);
        } else if ((arg == "--x" || arg == "--y") && i + 1 < argc) {
            TComplexData v;
            if (!readValue(argv[++i], v))
                return usage();
            if (arg == "--x")
                calculator.SetPanelX(v);
            else
                calculator.SetPanelY(v);
        } else {
            return usage();
        }
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const QString text = QString::fromUtf8(line.data(), qsizetype(line.size()));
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
        const QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Compact);
        std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    return 0;
}
