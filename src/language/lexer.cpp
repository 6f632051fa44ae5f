/*
 * Turns an entry's characters into codes that say which operator, variable, number piece or quoted
 * text each belongs to. A first pass cleans the text and records where each kept character came
 * from; a second walks the cleaned text and tries the tables in a fixed order. The number pieces
 * are cached and depend on the current complex unit, while operators and variables are read from
 * the shared operator table.
 */
#include "language/lexer.h"

#include "language/operatortable.h"
#include "values/evalstate.h"

namespace jorvane {

namespace {

struct AlphabetCache {
    QString Unit;
    QStringList Pieces;
    bool Built = false;
};

AlphabetCache &alphabetCache()
{
    static AlphabetCache cache;
    return cache;
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QChar(0x00AB) || c == QChar(0x00BB);
}

} // namespace

QString BuildNumberAlphabet()
{
    // "e+" and "e-" stand before "e" because the first matching piece wins; otherwise the "e" of
    // "1e+5" would be taken alone and the sign left over.
    QString text = QStringLiteral("|e+|e-|e|.|,|") + evalState().ComplexNumberString;
    for (char d = '0'; d <= '9'; ++d) {
        text += QLatin1Char('|');
        text += QLatin1Char(d);
    }
    return text + QLatin1Char('|');
}

QStringList SplitNumberAlphabet(const QString &text)
{
    QStringList pieces = text.split(QLatin1Char('|'));
    // The leading and trailing bars produce empty pieces, which must not reach the matcher.
    pieces.removeAll(QString());
    return pieces;
}

const QStringList &NumberAlphabetPieces()
{
    AlphabetCache &c = alphabetCache();
    const QString &unit = evalState().ComplexNumberString;
    // Rebuilt when the unit's text changes. The returned reference names the shared list, so its
    // contents change with a rebuild.
    if (!c.Built || c.Unit != unit) {
        c.Unit = unit;
        c.Pieces = SplitNumberAlphabet(BuildNumberAlphabet());
        c.Built = true;
    }
    return c.Pieces;
}

bool TLexedCharacters::allRecognised() const
{
    for (const TLexCode &code : Codes)
        if (code.Kind == TLexCode::lcNone)
            return false;
    return true;
}

TLexedCharacters LexCharacters(const QString &characters, int mode, bool formalArguments)
{
    TLexedCharacters out;
    const int n = int(characters.size());

    // 1. Clean-up.
    for (int i = 0; i < n; ++i) {
        const QChar c = characters[i];
        // Quoted text keeps its case and spaces in mode 0, and any quotation mark closes any
        // other. The entry 2 "A b" becomes 2"A b" with origins 0, 2, 3, 4, 5, 6. In other modes
        // its spaces are dropped and its letters lowered like the rest.
        if (mode == 0 && isQuote(c)) {
            int close = -1;
            for (int j = i + 1; j < n; ++j)
                if (isQuote(characters[j])) {
                    close = j;
                    break;
                }
            if (close < 0)
                continue; // an unclosed quotation mark is dropped
            for (int j = i; j <= close; ++j) {
                out.Cleaned += characters[j];
                out.Origin.push_back(j);
            }
            i = close;
            continue;
        }
        if (c == QLatin1Char(' '))
            continue;
        out.Cleaned += c.toLower();
        out.Origin.push_back(i);
    }

    // 2. Recognition, left to right.
    const TOperatorTable &t = operatorTable();
    const QString &s = out.Cleaned;
    const int m = int(s.size());
    out.Codes.assign(std::size_t(m), TLexCode());
    const auto mark = [&](int from, int length, TLexCode::TKind kind, int index) {
        for (int j = 0; j < length; ++j)
            out.Codes[std::size_t(from + j)] = {kind, j == 0, index};
    };
    const auto matchesAt = [&](int k, QStringView name) {
        // An empty name must fail: a match of length 0 would leave k in place and the loop would
        // never end.
        if (name.isEmpty() || k + name.size() > m)
            return false;
        for (int j = 0; j < name.size(); ++j)
            if (s[k + j] != name[j] || out.Codes[std::size_t(k + j)].Kind != TLexCode::lcNone)
                return false;
        return true;
    };
    const QStringList &pieces = NumberAlphabetPieces();

    int k = 0;
    while (k < m) {
        if (out.Codes[std::size_t(k)].Kind != TLexCode::lcNone) {
            ++k;
            continue;
        }
        // Quoted text (only a closed one is left after the clean-up in mode 0).
        if (isQuote(s[k])) {
            int close = -1;
            for (int j = k + 1; j < m; ++j)
                if (isQuote(s[j])) {
                    close = j;
                    break;
                }
            if (close > k) {
                mark(k, close - k + 1, TLexCode::lcText, 0);
                k = close + 1;
                continue;
            }
        }
        bool found = false;
        // The first matching row in this order wins, and operators are tried before variables and
        // numbers. Rows starting with "@" count only when formal arguments are allowed, and match
        // without that sign.
        for (int row : t.OpNamesByLength) {
            if (!t.validRow(row))
                continue;
            QStringView name = t.OpStringNames[row];
            if (name.startsWith(QLatin1Char('@'))) {
                if (!formalArguments)
                    continue;
                name = name.mid(1);
            }
            if (matchesAt(k, name)) {
                mark(k, int(name.size()), TLexCode::lcOperator, row);
                k += int(name.size());
                found = true;
                break;
            }
        }
        if (found)
            continue;
        for (int v = 0; v < t.FormalVariableNames.size(); ++v)
            if (matchesAt(k, t.FormalVariableNames[v])) {
                mark(k, int(t.FormalVariableNames[v].size()), TLexCode::lcVariable, v);
                k += int(t.FormalVariableNames[v].size());
                found = true;
                break;
            }
        if (found)
            continue;
        for (int p = 0; p < pieces.size(); ++p)
            if (matchesAt(k, pieces[p])) {
                mark(k, int(pieces[p].size()), TLexCode::lcNumber, p);
                k += int(pieces[p].size());
                found = true;
                break;
            }
        // An unmatched character keeps its lcNone code, which makes allRecognised false, and the
        // scan resumes at the next one.
        if (!found)
            ++k;
    }
    return out;
}

} // namespace jorvane
