/*
 * Checks the rules for naming an operator and the lexer that splits an entry into names, numbers
 * and signs. CheckOperatorName reports through three arguments the caller prepares: a flag per
 * character, a validity and a message, so the tests set the flags and the validity before a call.
 * LexCharacters returns the cleaned text with a code and an original position for its characters,
 * and the matches helper folds these into readable pieces. The number tests change the imaginary
 * unit in the shared evalState(), which the number alphabet follows, and reset it at the end so
 * that a later test starts from "i".
 */
#include "language/optable/namecheck.h"
#include "language/engine/lexer.h"
#include "values/evalstate.h"

#include "tablefixture.h"

namespace jorvane {
namespace {

class NameCheckTest : public OperatorTableTest {};

// One call of CheckOperatorName and its expected outcome. The two booleans are its last two
// arguments and can change the verdict: "sin(x)" is refused when redefinition is true and accepted
// when it is false.
struct NameCase {
    const char *text;
    bool head;
    bool redefinition;
    const char *message; // nullptr: accepted
};

TEST_F(NameCheckTest, AcceptsAndRefusesNamesWithTheirMessages)
{
    const NameCase cases[] = {
        {"foo(x;y)", true, true, nullptr},
        {"f(x;y)", true, false, nullptr},
        {"ij", false, true, nullptr},
        {"II", false, true, "\"i\" et \"j\" sont réservés pour le nombre complexe dont le carré vaut -1"},
        {"jjj", false, true, "\"i\" et \"j\" sont réservés pour le nombre complexe dont le carré vaut -1"},
        {"", false, false, "\"i\" et \"j\" sont réservés pour le nombre complexe dont le carré vaut -1"},
        {"sin(x)", true, true, "opérateur non redéfinissable"},
        {"pi", true, true, "opérateur non redéfinissable"},
        {"sin(x)", true, false, nullptr},
        {"x(t)", true, true, "variable formelle non redéfinissable"},
        {"e", true, true, "erreur de syntaxe"},
        {"2", true, true, "erreur de syntaxe"},
        {"2f", true, true, "chiffre non autorisé ici"},
        {"f+g", true, true, "caractère(s) non autorisé(s) dans la définition d'un opérateur"},
        {"tab[1]", true, true, "caractère(s) non autorisé(s) dans la définition d'un opérateur"},
    };
    for (const NameCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // Sized from the decoded QString, not from the UTF-8 bytes, so that flag k belongs to
        // character k. The empty name gives an empty array and must still be refused with a
        // message.
        TBoolArray flags(std::size_t(text.size()), true);
        bool valid = true;
        QString message;
        CheckOperatorName(text, flags, valid, message, c.head, c.redefinition);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(valid, c.message == nullptr);
        // An accepted name must leave the message empty, so a text left behind by a check that did
        // not refuse the name fails here.
        EXPECT_EQ(message, c.message ? QString::fromUtf8(c.message) : QString());
    }
}

TEST_F(NameCheckTest, ClearsOnlyTheFlagsOfTheRejectedCharacters)
{
    TBoolArray flags(5, true);
    bool valid = true;
    QString message;
    CheckOperatorName(QStringLiteral("a+b*c"), flags, valid, message, true, true);
    // The signs at positions 1 and 3 lose their flags, while the letters at 0, 2 and 4 keep
    // theirs.
    EXPECT_EQ(flags, TBoolArray({true, false, true, false, true}));

    // Flags and validity are set afresh because CheckOperatorName reports into them; the second
    // name has two characters, so the array shrinks from 5 to 2.
    flags.assign(2, true);
    valid = true;
    CheckOperatorName(QStringLiteral("2f"), flags, valid, message, true, true);
    EXPECT_EQ(flags, TBoolArray({false, true}));
}

TEST_F(NameCheckTest, ElementOfAStoredTableIsCheckedAsAnIndex)
{
    TOperatorRowText row;
    row.Name = QStringLiteral("tab");
    row.Code = NextUserCode(5);
    row.Kind = 1;
    row.MaxArgs = 1;
    row.MinArgs = 1;
    row.Result = QStringLiteral("t");
    AppendOperatorRow(row, TOpFunction::user(1));
    // Done after the row is appended, so that the names by length are built from a table that
    // already holds "tab".
    BuildOperatorNamesByLength();
    // The appended row is the last one. The cases below rest on its being of class 9, so a wrong
    // class stops the test here.
    ASSERT_EQ(OperatorClassOfRow(t.rowCount() - 1), 9);

    const struct {
        const char *text;
        bool valid;
        const char *message;
    } cases[] = {
        {"tab[1;2]", true, ""},
        {"tab[1]x", false, "erreur de syntaxe"}, // the last failed check speaks
        {"tab[1x]", false, "caractère(s) non autorisé(s) dans la définition d'un opérateur"},
        {"tab[1", false, "erreur de syntaxe"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        TBoolArray flags(std::size_t(text.size()), true);
        bool valid = true;
        QString message;
        // Here head is false and "tab" is stored, so the brackets are read as an index; with head
        // true the first test expects "tab[1]" to be refused for its characters.
        CheckOperatorName(text, flags, valid, message, false, true);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
}

// The token texts a lexed entry falls into, one per match ("" for an unrecognised character).
QStringList matches(const QString &entry)
{
    // Cleaned and Codes run in parallel. A character whose code has Start set opens a piece and
    // one without it extends the last piece: in "2e+3" the "+" extends "e", giving "2", "e+", "3".
    // The first recognised character must therefore have Start set, or out.back() would be called
    // on an empty list.
    const TLexedCharacters lexed = LexCharacters(entry, 0, false);
    QStringList out;
    for (int i = 0; i < lexed.Cleaned.size(); ++i) {
        const TLexCode &c = lexed.Codes[std::size_t(i)];
        if (c.Kind == TLexCode::lcNone)
            out << QString();
        else if (c.Start)
            out << QString(lexed.Cleaned[i]);
        else
            out.back() += lexed.Cleaned[i];
    }
    return out;
}

TEST_F(NameCheckTest, LexerMatchesTheLongestNameAtEveryPosition)
{
    // Blanks go before matching, so "s in(1)" still yields "sin". The longest match wins: "2ei"
    // gives the name "ei" and not "e" then "i". A quoted text is one piece that keeps its capitals
    // and its blank.
    const struct {
        const char *entry;
        const char *pieces; // matches joined by " "
    } cases[] = {
        {"sinx", "sin x"},
        {"SIN X", "sin x"},
        {"s in(1)", "sin ( 1 )"},
        {"na", "na"},
        {"2ei", "2 ei"},
        {"2e+3", "2 e+ 3"},
        {"pi x", "pi x"},
        {"1,5", "1 , 5"},
        {"exp(x)", "exp ( x )"},
        {"\"Ab c\"+x", "\"Ab c\" + x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        // Outside quotes the cleaned text has no blanks, so a blank in the joined string marks a
        // boundary between two matches.
        EXPECT_EQ(matches(QString::fromUtf8(c.entry)).join(QLatin1Char(' ')),
                  QString::fromUtf8(c.pieces));
    }
}

TEST_F(NameCheckTest, LexerDropsAnUnclosedQuotationMarkAndReportsUnknownCharacters)
{
    const TLexedCharacters lexed = LexCharacters(QString::fromUtf8("«x+1"), 0, false);
    EXPECT_EQ(lexed.Cleaned, QStringLiteral("x+1"));
    // Origin gives, for a cleaned character, its index in the entry. The dropped mark stood at 0,
    // so "x" comes from 1.
    EXPECT_EQ(lexed.Origin, std::vector<int>({1, 2, 3}));
    EXPECT_TRUE(lexed.allRecognised());

    EXPECT_FALSE(LexCharacters(QStringLiteral("x$1"), 0, false).allRecognised());

    // Lower case outside quoted texts, the letters next to A..Z and a..z untouched, accented
    // capitals lowered too; blanks dropped.
    const TLexedCharacters cleaned =
        LexCharacters(QString::fromUtf8("@AZ[`az{\u00C9\u00C0 \"Q\""), 0, false);
    EXPECT_EQ(cleaned.Cleaned, QString::fromUtf8("@az[`az{\u00E9\u00E0\"Q\""));
    // The blank at index 10 is the one position skipped; the quoted "Q" that follows it comes from
    // 12.
    EXPECT_EQ(cleaned.Origin, std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}));
}

TEST_F(NameCheckTest, NumberAlphabetFollowsTheImaginaryUnit)
{
    evalState().reset();
    // "e+" and "e-" stand before "e". The ten digits and the six pieces before them make the 16
    // pieces counted below, with the unit at index 5.
    EXPECT_EQ(BuildNumberAlphabet(), QStringLiteral("|e+|e-|e|.|,|i|0|1|2|3|4|5|6|7|8|9|"));
    evalState().ComplexNumberString = QStringLiteral("j");
    // The new unit must show on the next call, without any explicit rebuild by the caller.
    EXPECT_EQ(NumberAlphabetPieces().at(5), QStringLiteral("j"));
    EXPECT_EQ(NumberAlphabetPieces().size(), 16);
    evalState().reset();
    EXPECT_EQ(NumberAlphabetPieces().at(5), QStringLiteral("i"));
}

// A text is read as one number when the whole lexer reads it as one run of number pieces: with
// each unit, the names of the built-in constants that end in digits are no numbers (the lexer
// reads them as names), nor is any built-in row's name ("ei" is made of the pieces e and i).
TEST_F(NameCheckTest, OneNumberIsWhatTheLexerReadsAsOneRunOfNumberPieces)
{
    const struct {
        const char *Text;
        bool Number;
    } cases[] = {{"8.8541878176204E-12", true}, {"2@", true}, {"@", true}, {"@3", true}, {"1e+5", true},
                 {"0.5", true}, {"epsilon0", false}, {"mu0", false}, {"a0", false}, {"2pi", false},
                 {"3-4@", false}, {"x2", false}, {"", false}}; // @: the unit
    const TOperatorTable &t = operatorTable();
    for (const char *unit : {"i", "j"}) {
        evalState().ComplexNumberString = QString::fromLatin1(unit);
        // Fetched inside the loop, after the unit is set, because the pieces depend on it.
        const QStringList &pieces = NumberAlphabetPieces();
        const auto oneRun = [](const QString &text) {
            const TLexedCharacters lexed = LexCharacters(text, 0, false);
            // Starting from "not empty" makes the empty text no number; the loop alone would
            // accept it.
            bool number = !lexed.Codes.empty();
            for (size_t k = 0; k < lexed.Codes.size(); ++k)
                number = number && lexed.Codes[k].Kind == TLexCode::lcNumber;
            return number;
        };
        for (const auto &c : cases) {
            const QString text = QString::fromLatin1(c.Text).replace(QLatin1Char('@'), QLatin1String(unit));
            EXPECT_EQ(oneRun(text), c.Number) << text.toStdString();
            // The shortcut gets the raw text, capitals included, and must agree with the full
            // lexer: the "E" of "8.8541878176204E-12" has to count as "e" here too.
            EXPECT_EQ(LexesAsOneNumber(text, pieces), c.Number) << text.toStdString();
        }
        // The second bound keeps the index inside the table if it holds fewer rows than the
        // built-in count.
        for (int row = 0; row < t.BuiltInRowCount && row < t.rowCount(); ++row) {
            const QString &name = t.OpStringNames[row];
            EXPECT_FALSE(oneRun(name)) << name.toStdString();
            EXPECT_FALSE(LexesAsOneNumber(name, pieces)) << name.toStdString();
            // Before a number as much as alone.
            EXPECT_FALSE(LexesAsOneNumber(name + QStringLiteral("2"), pieces)) << name.toStdString();
        }
    }
    evalState().reset();
}

} // namespace
} // namespace jorvane
