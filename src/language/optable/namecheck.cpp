#include "language/optable/namecheck.h"

#include "common/text/cp1252.h"
#include "language/engine/lexer.h"
#include "language/optable/operatortable.h"

namespace jorvane {

namespace {

const QString &forbiddenCharMessage()
{
    static const QString text =
        QStringLiteral("caractère(s) non autorisé(s) dans la définition d'un opérateur");
    return text;
}

const QString &syntaxMessage()
{
    static const QString text = QStringLiteral("erreur de syntaxe");
    return text;
}

void clearAll(TBoolArray &flags)
{
    std::fill(flags.begin(), flags.end(), false);
}

void fail(bool &valid, QString &message, const QString &text)
{
    valid = false;
    message = text;
}

// Index of the character after the name of the stored table whose element the text names
// ("tab[2][3]" with a stored table "tab"), or -1.
int storedTableElementEnd(const QString &text)
{
    const TOperatorTable &t = operatorTable();
    int best = -1;
    if (!text.contains(QLatin1Char('[')))
        return best; // no element named: the stored operators need not be looked at
    for (int row = t.BuiltInRowCount; row < t.rowCount(); ++row) {
        if (OperatorClassOfRow(row) != 9)
            continue;
        const QString &name = t.OpStringNames[row];
        if (name.isEmpty() || name.size() >= text.size() || !text.startsWith(name))
            continue;
        if (text[name.size()] == QLatin1Char('['))
            best = std::max(best, int(name.size()));
    }
    return best;
}

bool isIndexChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('[')
           || c == QLatin1Char(']') || c == QLatin1Char(';') || c == QLatin1Char('-');
}

} // namespace

QString RemoveSpaces(const QString &text)
{
    return QString(text).remove(QLatin1Char(' '));
}

void CheckOperatorName(const QString &text, TBoolArray &flags, bool &valid, QString &message,
                       bool head, bool redefinition)
{
    const TOperatorTable &t = operatorTable();
    const int n = int(text.size());
    if (int(flags.size()) < n)
        flags.resize(std::size_t(n), true);

    // 1. The element of a stored table: "tab[1;2]" assigns one element.
    bool tableElement = false;
    if (valid) {
        const int end = storedTableElementEnd(text);
        if (end > 0) {
            tableElement = true;
            if (!head) {
                const QString rest = text.mid(end);
                for (int i = 0; i < rest.size(); ++i)
                    if (!isIndexChar(rest[i])) {
                        fail(valid, message, forbiddenCharMessage());
                        flags[std::size_t(end + i)] = false;
                    }
                if (rest.size() == 1) {
                    fail(valid, message, syntaxMessage());
                    flags[std::size_t(end)] = false;
                } else if (rest.size() > 1) {
                    if (rest.front() != QLatin1Char('[')) {
                        fail(valid, message, syntaxMessage());
                        flags[std::size_t(end)] = false;
                    } else if (rest.back() != QLatin1Char(']')) {
                        fail(valid, message, syntaxMessage());
                        flags[std::size_t(n - 1)] = false;
                    }
                }
            }
        }
    }

    // 2. Characters no name may hold.
    const bool checkChars = head ? !(tableElement && valid) : !tableElement;
    if (checkChars) {
        for (int i = 0; i < n; ++i) {
            const QString c(text[i]);
            // Documents and operator files keep names in Windows-1252: a name they would give
            // back with "?" (itself forbidden) would make them unreadable.
            if (!Cp1252Holds(text[i].unicode())) {
                fail(valid, message, forbiddenCharMessage());
                flags[std::size_t(i)] = false;
                continue;
            }
            for (const QString &forbidden : t.ForbiddenNameChars)
                if (!forbidden.isEmpty() && c == forbidden) {
                    fail(valid, message, forbiddenCharMessage());
                    flags[std::size_t(i)] = false;
                    break;
                }
        }
    }

    // 3. "i" and "j" alone are the imaginary unit, in any number and case.
    const auto allOf = [&](QChar c) {
        for (QChar ch : text)
            if (ch.toLower() != c)
                return false;
        return true;
    };
    if (allOf(QLatin1Char('i')) || allOf(QLatin1Char('j'))) {
        clearAll(flags);
        fail(valid, message,
             QStringLiteral("\"i\" et \"j\" sont réservés pour le nombre complexe dont le carré "
                            "vaut -1"));
    }

    const QString name = text.section(QLatin1Char('('), 0, 0).toLower();

    // 4. Built-in names and formal variables keep their meaning.
    if (redefinition && valid) {
        for (int row = 0; row < t.BuiltInRowCount && row < t.rowCount(); ++row)
            if (t.OpStringNames[row] == name) {
                clearAll(flags);
                fail(valid, message, QStringLiteral("opérateur non redéfinissable"));
                break;
            }
        if (valid && t.FormalVariableNames.contains(name)) {
            clearAll(flags);
            fail(valid, message, QStringLiteral("variable formelle non redéfinissable"));
        }
    }

    // 5. A number piece would be read as a number.
    if (valid) {
        for (const QString &piece : NumberAlphabetPieces())
            if (piece == name) {
                clearAll(flags);
                fail(valid, message, syntaxMessage());
                break;
            }
    }

    // 6. A name never starts with a digit.
    if (valid && n > 0 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) {
        flags[0] = false;
        fail(valid, message, QStringLiteral("chiffre non autorisé ici"));
    }
}

} // namespace jorvane
