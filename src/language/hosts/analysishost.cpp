/*
 * Carries the outcome of an entry to the host's boxes, the stored entry lists and the history. The
 * report functions set the status, fill the result box in the host's colours and store the entry
 * with a text record of its result. An error is written to the box before it is stored, because
 * its record is read back from there; values and tables are stored first and shown afterwards. The
 * entry lists and the installed analysis and host are shared by the whole program, and the
 * installed pointers are not owned.
 */
#include "language/hosts/analysishost.h"

#include "language/entry/entryanalysis.h"
#include "language/hosts/graphhost.h"

#include <algorithm>
#include <new>

#include "values/evalstate.h"
#include "values/numbertext.h"

namespace jorvane {

TRichCharFormat TEntryLook::Format(TColor color) const
{
    TRichCharFormat f;
    f.Name = FontName;
    f.Color = color;
    f.Size = FontSize;
    f.Charset = Charset;
    f.Style = FontStyle;
    return f;
}

// Replaces the whole content in one colour and leaves the caret at the end. The text "a\rb\rc"
// goes in as "a\r\nb\rc", one character longer, which is why the caret uses the length of out and
// not of text.
void WriteTextInRichEdit(IRichEditor &edit, const TEntryLook &look, const QString &text,
                         TColor textColor, TColor back)
{
    edit.SetBackColor(back);
    edit.Clear();
    QString out;
    out.reserve(text.size() + 1);
    bool firstReturn = true;
    for (QChar c : text) {
        out.append(c);
        // Only the first carriage return gets its line feed, as the result boxes always did.
        if (c == u'\r' && firstReturn) {
            out.append(u'\n');
            firstReturn = false;
        }
    }
    edit.InsertText(0, out, look.Format(textColor));
    edit.SetCaretPosition(out.size());
}

void ShowValueInRichEdit(IRichEditor &edit, const TEntryLook &look, TComplexData value,
                         TColor realColor, TColor signColor, TColor imagColor, TColor back)
{
    edit.SetBackColor(back);
    edit.Clear();
    const QString &unit = evalState().ComplexNumberString;
    const QString s = VariantToDisplayText(value, unit);
    int pos = 0;
    // Inserting one character at a time lets signs and digits differ in colour; pos doubles as the
    // final caret position.
    auto put = [&](QChar c, TColor color) {
        edit.InsertText(pos, QString(c), look.Format(color));
        ++pos;
    };
    auto isSign = [](QChar c) { return c == u'+' || c == u'-'; };
    const bool re0 = value.Real == 0.0;
    const bool im0 = value.Imaginary == 0.0;
    if (im0 || re0) {
        // A zero imaginary part selects realColor, also for the value 0; a purely imaginary value
        // gets imagColor.
        const TColor other = (im0 && !re0) || (re0 && im0) ? realColor : imagColor;
        // Signs get their own colour except when the value is 0.
        for (QChar c : s)
            put(c, (!(re0 && im0) && isSign(c)) ? signColor : other);
    } else {
        // The real part is formatted alone to learn where it ends within s. For -3+2i shown as
        // "-3+2i", q is "-3", so index 2 is the joining sign and the rest belongs to the imaginary
        // part. This relies on s beginning with q.
        const QString q = VariantToDisplayText(TComplexData(value.Real, 0.0), unit);
        for (QChar c : q)
            put(c, c == u'-' ? signColor : realColor);
        for (qsizetype i = q.size(); i < s.size(); ++i)
            put(s.at(i), i == q.size() ? signColor : imagColor);
    }
    edit.SetCaretPosition(pos);
}

// Inserts text at the caret and puts the caret after its first head.size() characters, so head
// should be the part of text that comes before the place to type next.
void InsertTextInRichEdit(IRichEditor &edit, const TEntryLook &look, const QString &text,
                          const QString &head, int recolourCount)
{
    const int before = edit.CaretPosition();
    const qsizetype h = head.size();
    const auto opColour = [&](qsizetype i) {
        // The last character of head keeps the typing colour when more text follows: for "sin()"
        // with head "sin(", "sin" is in the operator colour and "()" is not. When head is the
        // whole text it is coloured throughout, unless it is a single character.
        return (i <= h - 2 && h < text.size()) || (i <= h - 1 && h == text.size() && h > 1);
    };
    // One insertion per run of one colour.
    for (qsizetype i = 0; i < text.size();) {
        // The run grows while the colour choice stays equal, so "sin()" takes two insertions.
        const bool op = opColour(i);
        qsizetype end = i + 1;
        while (end < text.size() && opColour(end) == op)
            ++end;
        edit.InsertText(before + int(i), text.mid(i, end - i),
                        look.Format(op ? look.COLTXT_ANAOPVAL : look.COLTXT_FRAPPE));
        i = end;
    }
    if (recolourCount > 0) {
        // Recolours characters already standing before the insertion, cut off at the start of the
        // box: caret 2 with a count of 5 recolours 2 characters from 0.
        const int from = std::max(0, before - recolourCount);
        edit.SetTextColor(from, before - from, look.COLTXT_ANAOPVAL);
    }
    edit.SetCaretPosition(before + int(h));
}

namespace {

IEntryAnalysis *installedAnalysis = nullptr;
ICalculatorHost *installedHost = nullptr;

// Stores the expression box's present text with the given record, then lets the host follow up.
// The boxes must still hold the entry when this is called.
void storeAndFinish(ICalculatorHost &host, const QString &record)
{
    TEntryLists &lists = entryLists();
    const QString text = host.RichEditExpression().Text();
    bool appended = false;
    try {
        appended = StoreCalculatorEntry(lists, text, record);
    } catch (const std::bad_alloc &) {
        // Out of room: the oldest entry gives way and the store is tried once more.
        if (!lists.EntryTexts.isEmpty())
            lists.EntryTexts.removeFirst();
        if (!lists.EntryResults.isEmpty())
            lists.EntryResults.removeFirst();
        // Dropping the first row moves the others down by one, so an index of 5 has to become 4 to
        // mean the same entry.
        lists.CurrentEntryIndex = std::max(0, lists.CurrentEntryIndex - 1);
        // A second failure is not caught here and reaches the caller.
        appended = StoreCalculatorEntry(lists, text, record);
    }
    // An overwritten entry adds no row, so the host hears of new ones only.
    if (appended)
        host.EntryAppended();
    host.UpdateCursorAndBlockPos(true);
    host.EntryCommandsAfterStore();
}

} // namespace

void AddCalculatorHistoryLine(ICalculatorHost &host)
{
    const QString &unit = evalState().ComplexNumberString;
    // The note is taken even when an empty expression yields no line, so it cannot turn up beside
    // a later entry.
    const QString line = CalculatorHistoryLine(
        host.RichEditExpression().Text(), VariantToDisplayText(host.PanelX(), unit),
        VariantToDisplayText(host.PanelY(), unit), host.Edit3().Text(), host.TakeHistoryNote());
    if (!line.isEmpty())
        host.AddHistoryLine(line);
}

TEntryLists &entryLists()
{
    static TEntryLists lists;
    return lists;
}

// Overwrites the entry at CurrentEntryIndex, or appends when the index lies outside the lists.
// Returns true only for an append.
bool StoreCalculatorEntry(TEntryLists &lists, const QString &text, const QString &result)
{
    // The two lists always keep the same count; an index outside them means a new entry.
    while (lists.EntryResults.size() < lists.EntryTexts.size())
        lists.EntryResults.append(QString());
    // Results without an entry are dropped from the end, so that both lists can be addressed by
    // one index.
    while (lists.EntryResults.size() > lists.EntryTexts.size())
        lists.EntryResults.removeLast();
    const int count = int(lists.EntryTexts.size());
    if (lists.CurrentEntryIndex >= 0 && lists.CurrentEntryIndex < count) {
        lists.EntryTexts[lists.CurrentEntryIndex] = text;
        lists.EntryResults[lists.CurrentEntryIndex] = result;
        return false;
    }
    lists.EntryTexts.append(text);
    lists.EntryResults.append(result);
    // The index now points past the end, so the next store appends again: after a third entry it
    // is 3, while the rows are 0 to 2. An overwrite leaves the index alone, and storing again hits
    // the same row.
    lists.CurrentEntryIndex = int(lists.EntryTexts.size());
    return true;
}

// The leading "@" tells an error record from the value texts and listings, which are stored
// without it.
QString ErrorResultRecord(const QString &shownText)
{
    return QStringLiteral("@") + shownText;
}

QString ErrorDisplayText(const QString &errorText)
{
    const qsizetype bar = errorText.indexOf(u'|');
    if (bar < 0)
        return errorText;
    // Just the first bar is taken out: "ab|cd" is shown as "abcd", and later bars stay.
    return errorText.left(bar) + errorText.mid(bar + 1);
}

void ReportCalculatorError(ICalculatorHost &host, const QString &errorText)
{
    const TEntryLook look = host.EntryLook();
    const QString shown = ErrorDisplayText(errorText);
    host.SetStatusState(0);
    host.LabelErreurHasNewText(shown);
    WriteTextInRichEdit(host.Edit3(), look, shown, look.COLTXT_ANAERR, look.COLBKG_ANA);
    // The record comes from the box, not from shown, and so includes the line feed that
    // WriteTextInRichEdit may have added.
    storeAndFinish(host, ErrorResultRecord(host.Edit3().Text()));
}

void ReportCalculatorValue(ICalculatorHost &host, TComplexData value)
{
    const TEntryLook look = host.EntryLook();
    host.SetStatusState(1);
    host.LabelErreurHasNewText(QStringLiteral("analysé"));
    // The host's commands after the store run before the result box changes; code called from them
    // still finds the previous content there.
    storeAndFinish(host, VariantToDisplayText(value, evalState().ComplexNumberString));
    ShowValueInRichEdit(host.Edit3(), look, value, look.COLTXT_ANAREVAL, look.COLTXT_ANAOPVAL,
                        look.COLTXT_ANAIMVAL, look.COLBKG_ANA);
}

void ReportCalculatorTable(ICalculatorHost &host, const QString &listing)
{
    const TEntryLook look = host.EntryLook();
    host.SetStatusState(1);
    host.LabelErreurHasNewText(QStringLiteral("analysé"));
    storeAndFinish(host, listing);
    // The listing replaces the box's text as it is, one colour, no line feeds added.
    IRichEditor &edit = host.Edit3();
    edit.SetBackColor(look.COLBKG_ANA);
    edit.Clear();
    edit.InsertText(0, listing, look.Format(look.COLTXT_ANAREVAL));
    edit.SetCaretPosition(int(listing.size()));
}

// Builds, for example, "\r\rJorvane: x=1; y=0; 2+3\r => 5". An empty entry gives an empty line,
// which the caller does not add to the history.
QString CalculatorHistoryLine(const QString &entryText, const QString &xText,
                              const QString &yText, const QString &resultBoxText,
                              const QString &note)
{
    if (entryText.isEmpty())
        return QString();
    QString line = QStringLiteral("\r\rJorvane: x=") + xText + QStringLiteral("; y=") + yText +
                   QStringLiteral("; ") + entryText;
    QString r = resultBoxText;
    // Line breaks are removed so the result takes one history line; a listing of several lines is
    // run together.
    r.remove(u'\r');
    r.remove(u'\n');
    if (!r.isEmpty()) {
        // These three texts are status words rather than results, so they appear in brackets
        // without the arrow.
        if (r == QStringLiteral("mémorisé") || r == QStringLiteral("redéfini") ||
            r == QStringLiteral("analysé"))
            line += QStringLiteral("\r[") + r + QStringLiteral("]");
        else
            line += QStringLiteral("\r => ") + r;
    }
    if (!note.isEmpty())
        line += QStringLiteral("\r") + note;
    return line;
}

// The note is used just for an entry stored by its analysis, where it replaces "[mémorisé]". Other
// statuses are bracketed if they report success and otherwise follow an arrow; an empty status
// adds nothing.
QString GraphHistoryLine(int windowNumber, const QString &entryText, const QString &status,
                         const QString &note)
{
    if (entryText.isEmpty())
        return QString();
    QString window;
    switch (windowNumber) {
    case gwMain2D: window = QStringLiteral("Graphique 2D n°1: "); break;
    case gwClone2D: window = QStringLiteral("Graphique 2D n°2: "); break;
    case gwMain3D: window = QStringLiteral("Graphique 3D n°1: "); break;
    case gwClone3D: window = QStringLiteral("Graphique 3D n°2: "); break;
    // An unknown window number gives no line at all.
    default: return QString();
    }
    QString line = QStringLiteral("\r\r") + window + entryText;
    if (status == QStringLiteral("mémorisé")) {
        // Stored at once by the analysis: drawn, then stored under a new name or over an old one.
        line += QStringLiteral("\r[analysé et tracé]\r") +
                (note.isEmpty() ? QStringLiteral("[mémorisé]") : note);
    } else if (status == QStringLiteral("redéfini") || status == QStringLiteral("analysé et tracé")) {
        line += QStringLiteral("\r[") + status + QStringLiteral("]");
    } else if (!status.isEmpty()) {
        line += QStringLiteral("\r => ") + status;
    }
    return line;
}

void AddGraphHistoryLine(ICalculatorHost &host, int windowNumber)
{
    // The note belongs to this entry: it is not kept for a later one.
    const QString note = host.TakeHistoryNote();
    const IGraphWindow *w = graphWindow(windowNumber);
    if (!w)
        return;
    const QString line = GraphHistoryLine(windowNumber, w->EntryText(), w->StatusText(), note);
    if (!line.isEmpty())
        host.AddHistoryLine(line);
}

bool AnyEntryHoldsText(ICalculatorHost &host)
{
    if (!host.RichEditExpression().Text().isEmpty())
        return true;
    // Windows that do not exist are skipped, so they count as empty.
    for (const int n : {gwMain2D, gwClone2D, gwMain3D, gwClone3D})
        if (const IGraphWindow *w = graphWindow(n); w && !w->EntryText().isEmpty())
            return true;
    return false;
}

IEntryAnalysis &entryAnalysis()
{
    static TEntryAnalyser analyser;
    // The built-in analyser serves until another is installed, and again after a null is
    // installed.
    return installedAnalysis ? *installedAnalysis : analyser;
}

// The caller keeps ownership and must install another analysis or null before destroying this one,
// as later entries go through the pointer.
void setEntryAnalysis(IEntryAnalysis *analysis)
{
    installedAnalysis = analysis;
}

ICalculatorHost *calculatorHost()
{
    // Null while no host is installed, so callers have to check.
    return installedHost;
}

// Replaces the previous host without notifying it. The pointer is not owned, so a host has to
// withdraw itself before it is destroyed.
void setCalculatorHost(ICalculatorHost *host)
{
    installedHost = host;
}

} // namespace jorvane
