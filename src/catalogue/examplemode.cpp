/*
 * Decides where an operator's example is shown: as text in the examples window, or in the graph
 * windows the pad member is attached to. cmdExemplesClick switches a member's example mode, and
 * the ExampleMode flags of the members are the state shared here. ExemplesAffiche picks numeric or
 * graphic from the attachments, while TBItemExempleClick is told which one to use and picks a
 * single window. Both look the example up with FindOperatorExample and end in showNumeric or
 * showGraphic. The examples window has to be created beforehand: these functions only fetch it,
 * and do without it when it is null.
 */
#include "catalogue/examplemode.h"

#include <QGuiApplication>
#include <QLabel>
#include <algorithm>
#include <QScreen>
#include <QWidget>

#include "catalogue/examplewindow.h"
#include "catalogue/padwindows.h"
#include "common/text/numberformat.h"
#include "controls/entries/entryrichedit.h"
#include "language/optable/operatorexamples.h"

namespace jorvane {

namespace {

// The operator's name as the special cases read it: lower case, cut before "(".
QString lowerName(const QString &caption)
{
    // "Param3D(x,y)" gives "param3d", which is why the names compared further down are written in
    // lower case without a parenthesis.
    const QString lower = caption.toLower();
    const qsizetype paren = lower.indexOf(QLatin1Char('('));
    return paren < 0 ? lower : lower.left(paren);
}

// The name on the label line: the caption cut before "(" (the commands pad also before "[",
// keeping a one-character caption whole).
QString labelName(int kind, const QString &caption)
{
    // Without this test a commands button captioned "[" would be cut to an empty name.
    if (kind == pkCommandes && caption.size() < 2)
        return caption;
    for (qsizetype k = 0; k < caption.size(); ++k)
        if (caption[k] == QLatin1Char('(') || (kind == pkCommandes && caption[k] == QLatin1Char('[')))
            return caption.left(k);
    return caption;
}

bool attachedTo(int window, int kind)
{
    // Existence is tested before attachment; with no pad windows registered nothing counts as
    // attached.
    IPadWindows *w = padWindows();
    return w && w->Exists(window) && w->Attached(window, kind);
}

// The member sends its examples to a graph window: any of the four; the calculator only to
// the 2D windows when it enters example mode, and the commands pad only to the 2D windows.
bool attachedAnywhere(int kind, bool entering)
{
    // The loop relies on the window numbers running from pwGraph2D through pwClone2D to pwClone3D.
    // A calculator attached only to a 3D window therefore answers false on entering and true for a
    // later click.
    const int last = (kind == pkCommandes || (entering && kind == pkStandard)) ? pwClone2D : pwClone3D;
    for (int window = pwGraph2D; window <= last; ++window)
        if (attachedTo(window, kind))
            return true;
    return false;
}

// The examples window placed beside the calculator, shown and restored.
void placeExamplesWindow(TForm1Exemples *window, bool below)
{
    IPadWindows *w = padWindows();
    QWidget *calculator = w ? w->Window(pwCalculator) : nullptr;
    if (calculator) {
        // Only the size of the primary screen is used, so the placement counts from (0, 0).
        // Without a calculator the window is shown where it already is.
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
        // Placement uses frame rectangles because move() positions the frame, whereas resize()
        // sets the inner size; only the top left corner of the result is used.
        const QRect place = ExamplesWindowPlace(calculator->frameGeometry(), window->frameGeometry().height(), size, below);
        window->resize(calculator->width(), window->height());
        window->move(place.topLeft());
    }
    if (window->isMinimized())
        window->showNormal();
    window->show();
}

// Numeric examples: the window in front when it is up, otherwise placed and shown.
TForm1Exemples *bringExamplesWindow(bool below)
{
    TForm1Exemples *window = Form1Exemples();
    if (!window)
        return nullptr;
    // A window already up is only raised, so a position chosen by the user survives the next
    // example.
    if (window->isVisible() && !window->isMinimized())
        window->raise();
    else
        placeExamplesWindow(window, below);
    return window;
}

void showNumeric(int kind, const TOperatorExample &e, const QString &caption)
{
    if (TForm1Exemples *window = Form1Exemples())
        window->ShowExample(ExampleWindowTitle(kind),
                            ExampleLabelLine(e.Index, e.Count, labelName(kind, caption)), e.Text,
                            e.Count > 1);
}

void showGraphic(int window, int kind, const TOperatorExample &e, const QString &caption)
{
    if (IPadWindows *w = padWindows())
        w->ShowGraphExample(window, e, labelName(kind, caption), ExampleCaptionPhrase(kind));
}

// A graph window in front when it is up, otherwise opened or restored by the calculator.
void bringGraphWindow(int window)
{
    IPadWindows *w = padWindows();
    if (!w)
        return;
    // A minimised or hidden window goes through OpenGraphWindow; raising it would not bring it
    // back.
    if (w->Exists(window) && w->Visible(window) && !w->Minimised(window)) {
        if (QWidget *widget = w->Window(window))
            widget->raise();
    } else {
        w->OpenGraphWindow(window);
    }
}

} // namespace

QString ExampleWindowTitle(int kind)
{
    QString word;
    // Both extended kinds share one title here, while ExampleCaptionPhrase tells them apart. An
    // unknown kind gives an empty string.
    switch (kind) {
    case pkStandard: word = QStringLiteral("opérateurs standard"); break;
    case pkTableaux: word = QStringLiteral("opérateurs de tableaux"); break;
    case pkEtendues:
    case pkElliptiques: word = QStringLiteral("opérateurs étendus"); break;
    case pkCommandes: word = QStringLiteral("commandes"); break;
    default: return {};
    }
    return word + QStringLiteral(": illustration");
}

QString ExampleCaptionPhrase(int kind)
{
    switch (kind) {
    case pkStandard: return QStringLiteral("illustration des operateurs standard");
    case pkTableaux: return QStringLiteral("illustration des opérateurs de tableaux");
    case pkElliptiques: return QStringLiteral("illustration des intégrales elliptiques...");
    case pkEtendues: return QStringLiteral("illustration des fonctions et polynômes étendus");
    case pkCommandes: return QStringLiteral("illustration des commandes");
    default: return {};
    }
}

// Index 2, count 5 and name "sin" give "illustration 2/5 de sin". ExampleLabelName reads this line
// back, so the first " de " must stay directly before the name.
QString ExampleLabelLine(int index, int count, const QString &name)
{
    return QStringLiteral("illustration ") + FormatInteger(index) + QLatin1Char('/') + FormatInteger(count)
           + QStringLiteral(" de ") + name;
}

// "illustration 2/5 de sin(x)" gives "sin"; a label without " de " gives an empty name.
QString ExampleLabelName(const QString &label)
{
    const QString de = QStringLiteral(" de ");
    const qsizetype at = label.indexOf(de);
    QString name = at < 0 ? QString() : label.mid(at + de.size());
    if (name.size() >= 2) {
        for (qsizetype k = 0; k < name.size(); ++k)
            if (name[k] == QLatin1Char('(') || name[k] == QLatin1Char('[')) {
                name.truncate(k);
                break;
            }
    }
    return name;
}

// A calculator at (100, 50) of 400 x 300 on a 1024 x 768 screen puts the window at left 100 + 400
// + 200 = 700; since 700 + 400 passes 1024, left becomes 624. The sums are 64-bit so that large
// coordinates cannot overflow before they are limited.
QRect ExamplesWindowPlace(QRect calculator, int height, QSize screen, bool below)
{
    const int width = calculator.width();
    qint64 left, top;
    if (below) {
        left = calculator.left();
        top = qint64(calculator.top()) + calculator.height();
    } else {
        left = qint64(calculator.left()) + calculator.width() + width / 2;
        top = calculator.top();
    }
    left = std::max<qint64>(left, 0);
    top = std::max<qint64>(top, 0);
    // The far edges are applied after the zero limit, so they win when the window is larger than
    // the screen.
    if (left + width > screen.width())
        left = qint64(screen.width()) - width;
    if (top + height > qint64(screen.height()) - 30)
        top = qint64(screen.height()) - height - 30;
    return QRect(int(left), int(top), width, height);
}

void cmdExemplesClick(int kind)
{
    TPadSwitches *member = PadMember(kind);
    if (!member)
        return;
    // The flag is read before anything changes: the same click enters or leaves depending on it.
    if (member->ExampleMode) {
        // Leaving: every member, the graph windows' prompts, the examples window.
        for (int k = 0; k < PadKindCount; ++k)
            if (TPadSwitches *m = PadMember(k); m && m->ExampleMode)
                m->SetExampleMode(false);
        if (IPadWindows *w = padWindows())
            for (int window = pwGraph2D; window < PadWindowCount; ++window)
                if (w->Exists(window))
                    w->ResetPrompt(window);
        // Hidden rather than closed, so the closeEvent of the window, which calls this function,
        // does not run again.
        if (TForm1Exemples *window = Form1Exemples())
            window->hide();
        return;
    }
    // The clicked member enters first and the others then leave, so a single member remains in
    // example mode.
    member->SetExampleMode(true);
    for (int k = 0; k < PadKindCount; ++k)
        if (TPadSwitches *m = PadMember(k); m && m != member && m->ExampleMode)
            m->SetExampleMode(false);
    TForm1Exemples *window = Form1Exemples();
    if (!window)
        return;
    // The examples will go to the attached graph windows, so the text window is put away.
    if (attachedAnywhere(kind, true)) {
        window->hide();
        return;
    }
    placeExamplesWindow(window, kind == pkStandard);
    // Placeholder line until a button is clicked; the name and the numbering come with the first
    // example.
    window->Label1->setText(QStringLiteral("illustration de ..."));
    window->raise();
    window->setWindowTitle(ExampleWindowTitle(kind));
    window->RichEditExpression->Clear();
    window->Edit3->Clear();
}

void ExemplesAffiche(int kind, const QString &caption)
{
    const QString name = lowerName(caption);
    const bool param3d = (kind == pkStandard || kind == pkEtendues) && name == QLatin1String("param3d");
    const bool graphic = attachedAnywhere(kind, false) || param3d;
    // Done before the lookup, so the window comes up even for an operator without an example.
    if (!graphic)
        bringExamplesWindow(false);
    // The second argument selects the series: 1 graphic, 0 numeric. The single lookup before the
    // loop gives all attached windows the same example.
    const TOperatorExample e = FindOperatorExample(caption, graphic ? 1 : 0);
    if (!e.Found)
        return;
    if (!graphic) {
        showNumeric(kind, e, caption);
        return;
    }
    // A 3D surface has no place in a 2D window.
    const int first = param3d ? pwGraph3D : pwGraph2D;
    const int last = kind == pkCommandes ? pwClone2D : pwClone3D;
    for (int window = first; window <= last; ++window)
        if (attachedTo(window, kind))
            showGraphic(window, kind, e, caption);
}

QString ExemplesInserer(int kind, const QString &caption)
{
    // Chooses the series from the attachments as ExemplesAffiche does, but without the param3d
    // exception.
    const TOperatorExample e = FindOperatorExample(caption, attachedAnywhere(kind, false) ? 1 : 0);
    return e.Found ? e.Text : QString();
}

TOperatorExample EntryMenuIllustration(const QString &pattern, bool graphic)
{
    if (pattern.isEmpty())
        return {};
    // The parenthesis gives the pattern the form of a button caption: "sin" becomes "sin(", which
    // lowerName and labelName cut again.
    if (!graphic) {
        // The examples window shows it, as for the calculator's own illustration items.
        TBItemExempleClick(pkStandard, pattern + QLatin1Char('('), false);
        return {};
    }
    return FindOperatorExample(pattern + QLatin1Char('('), 1);
}

void TBItemExempleClick(int kind, const QString &caption, bool graphic)
{
    // Looked up first, so no window is opened or raised when there is no example.
    const TOperatorExample e = FindOperatorExample(caption, graphic ? 1 : 0);
    if (!e.Found)
        return;
    if (!graphic) {
        bringExamplesWindow(kind == pkStandard);
        showNumeric(kind, e, caption);
        return;
    }
    const QString name = lowerName(caption);
    const bool tables = kind == pkTableaux;
    const bool hist = tables && name == QLatin1String("point_hist");
    const bool hist3d = tables && name == QLatin1String("point_hist3d");
    const bool param3d = (kind == pkStandard || kind == pkEtendues) && name == QLatin1String("param3d");
    int window = pwGraph2D;
    // Order of choice: attached 2D clone, 3D window, attached 3D clone, then the 2D window. The
    // histogram names override attachments: "point_hist3d(" goes to the 3D window even when only
    // the 2D clone is attached, and "point_hist(" skips both 3D windows. The clones are not raised
    // or opened, because they are chosen only when they exist.
    if (attachedTo(pwClone2D, kind) && !hist3d) {
        window = pwClone2D;
    } else if (kind != pkCommandes && ((attachedTo(pwGraph3D, kind) && !hist) || hist3d || param3d)) {
        window = pwGraph3D;
        bringGraphWindow(window);
    } else if (kind != pkCommandes && attachedTo(pwClone3D, kind) && !hist) {
        window = pwClone3D;
    } else {
        bringGraphWindow(window);
    }
    showGraphic(window, kind, e, caption);
}

} // namespace jorvane
