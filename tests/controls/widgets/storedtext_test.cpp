// The text fields whose text a file keeps: whatever way a character comes in (typed, pasted with
// the key or the menu, dropped, put in by the program, given by an input method), a character
// Windows-1252 has not is kept out with a word that names it, and the characters it has stay.
// Once, "≈" typed into a text object's field was shown on the graph and saved as "?".
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>
#include <memory>

#include "../../platform/qtapp.h"
#include "../../support/keptoutcharacters.h"
#include "../../support/typedkeys.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/storedtext.h"

using namespace jorvane;

namespace {

// The words shown, each with its field.
struct ShownWords {
    ShownWords()
    {
        testApplication();
        SetKeptOutWordShower([this](QWidget *field, const QString &word) {
            Fields << field;
            Words << word;
        });
    }
    ~ShownWords() { SetKeptOutWordShower(nullptr); }
    QList<QWidget *> Fields;
    QStringList Words;
};

// What a drag from another program drops at the field's top left.
void dropText(QWidget *target, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPointF at(2, 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// A field of each kind, as one: made, its text read, written by the program, its caret put at
// the end, its context menu's "Coller", and where a drop lands.
struct Field {
    const char *Kind;
    std::function<QWidget *()> Make;
    std::function<QString(QWidget *)> Text;
    std::function<void(QWidget *, const QString &)> SetText; // empty: the program's text is its own
    std::function<void(QWidget *)> PasteCommand;
    std::function<QWidget *(QWidget *)> DropTarget;
};

template <class Edit>
QWidget *documentEdit()
{
    auto *edit = new Edit;
    KeepStoredText(edit);
    return edit;
}

std::vector<Field> fields()
{
    return {
        {"line edit",
         [] {
             auto *e = new QLineEdit;
             KeepStoredText(e);
             return e;
         },
         [](QWidget *w) { return static_cast<QLineEdit *>(w)->text(); },
         [](QWidget *w, const QString &t) { static_cast<QLineEdit *>(w)->setText(t); },
         [](QWidget *w) { static_cast<QLineEdit *>(w)->paste(); }, [](QWidget *w) { return w; }},
        {"combo box",
         [] {
             auto *c = new QComboBox;
             c->setEditable(true);
             KeepStoredText(c);
             return c;
         },
         [](QWidget *w) { return static_cast<QComboBox *>(w)->currentText(); },
         [](QWidget *w, const QString &t) { static_cast<QComboBox *>(w)->setEditText(t); },
         [](QWidget *w) { static_cast<QComboBox *>(w)->lineEdit()->paste(); },
         [](QWidget *w) { return static_cast<QComboBox *>(w)->lineEdit(); }},
        {"plain text edit", &documentEdit<QPlainTextEdit>,
         [](QWidget *w) { return static_cast<QPlainTextEdit *>(w)->toPlainText(); },
         [](QWidget *w, const QString &t) { static_cast<QPlainTextEdit *>(w)->setPlainText(t); },
         [](QWidget *w) { static_cast<QPlainTextEdit *>(w)->paste(); },
         [](QWidget *w) { return static_cast<QPlainTextEdit *>(w)->viewport(); }},
        {"text edit", &documentEdit<QTextEdit>,
         [](QWidget *w) { return static_cast<QTextEdit *>(w)->toPlainText(); },
         [](QWidget *w, const QString &t) { static_cast<QTextEdit *>(w)->setPlainText(t); },
         [](QWidget *w) { static_cast<QTextEdit *>(w)->paste(); },
         [](QWidget *w) { return static_cast<QTextEdit *>(w)->viewport(); }},
        {"entry edit", [] { return new TEntryRichEdit(QStringLiteral("entry")); },
         [](QWidget *w) { return static_cast<TEntryRichEdit *>(w)->Text(); }, nullptr,
         [](QWidget *w) { static_cast<TEntryRichEdit *>(w)->paste(); },
         [](QWidget *w) { return static_cast<TEntryRichEdit *>(w)->viewport(); }},
    };
}

enum class Route { Typed, PasteKey, PasteCommand, Dropped, SetByProgram };
const char *routeName(Route r)
{
    switch (r) {
    case Route::Typed: return "typed";
    case Route::PasteKey: return "paste key";
    case Route::PasteCommand: return "paste command";
    case Route::Dropped: return "dropped";
    case Route::SetByProgram: return "set by the program";
    }
    return "";
}

TEST(StoredText, EveryFieldKeepsOutWhatAFileCannotHoldHoweverItComes)
{
    ShownWords shown;
    for (const Field &f : fields())
        for (Route route : {Route::Typed, Route::PasteKey, Route::PasteCommand, Route::Dropped, Route::SetByProgram})
            for (const KeptOutCharacter &c : KeptOutCharacters()) {
                if (route == Route::SetByProgram && !f.SetText)
                    continue;
                const std::string where = std::string(f.Kind) + ", " + routeName(route) + ", " + c.Character.toStdString();
                std::unique_ptr<QWidget> w(f.Make());
                w->show();
                w->setFocus();
                shown.Words.clear();
                shown.Fields.clear();
                const QString before = QStringLiteral("a");
                const QString typed = route == Route::Typed ? c.Character : before + c.Character + QStringLiteral("b");
                const QString kept = route == Route::Typed ? (c.Kept ? c.Character : QString())
                                                           : before + (c.Kept ? c.Character : QString()) + QStringLiteral("b");
                QApplication::clipboard()->setText(typed);
                switch (route) {
                case Route::Typed: TypeCharacters(w.get(), c.Character); break;
                case Route::PasteKey: PressPasteKey(w.get()); break;
                case Route::PasteCommand: f.PasteCommand(w.get()); break;
                case Route::Dropped: dropText(f.DropTarget(w.get()), typed); break;
                case Route::SetByProgram: f.SetText(w.get(), typed); break;
                }
                EXPECT_EQ(f.Text(w.get()), kept) << where;
                if (c.Kept) {
                    EXPECT_TRUE(shown.Words.isEmpty()) << where;
                    continue;
                }
                EXPECT_EQ(shown.Words.size(), 1) << where;
                if (shown.Words.size() != 1)
                    continue;
                EXPECT_TRUE(shown.Words[0].contains(QStringLiteral("« ") + c.Character + QStringLiteral(" »")))
                    << where << ": " << shown.Words[0].toStdString();
                EXPECT_TRUE(shown.Fields[0] == w.get() || w->isAncestorOf(shown.Fields[0])) << where;
            }
}

TEST(StoredText, AKeptOutPasteIsOneEditForUndoAndTheCaretStaysAfterWhatWasPasted)
{
    ShownWords shown;
    QLineEdit line;
    KeepStoredText(&line);
    line.setText(QStringLiteral("12"));
    line.setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("\u2248x\u2192y"));
    PressPasteKey(&line);
    EXPECT_EQ(line.text(), QStringLiteral("1xy2"));
    EXPECT_EQ(line.cursorPosition(), 3);
    line.undo();
    EXPECT_EQ(line.text(), QStringLiteral("12"));

    // The menu's paste lands first and is mended afterwards: the caret stays after "xy".
    line.setText(QStringLiteral("12"));
    line.setCursorPosition(1);
    line.paste();
    EXPECT_EQ(line.text(), QStringLiteral("1xy2"));
    EXPECT_EQ(line.cursorPosition(), 3);

    QPlainTextEdit memo;
    KeepStoredText(&memo);
    memo.setPlainText(QStringLiteral("ligne 1\nligne 2"));
    QTextCursor c = memo.textCursor();
    c.setPosition(7);
    memo.setTextCursor(c);
    memo.paste();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("ligne 1xy\nligne 2"));
    EXPECT_EQ(memo.textCursor().position(), 9);
    // One undo takes the paste back whole, never the characters kept out.
    memo.undo();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("ligne 1\nligne 2"));
    // Pasted lines keep their breaks; a decomposed accent becomes its letter.
    QApplication::clipboard()->setText(QStringLiteral("a\u2248\nb\ne\u0301"));
    memo.clear();
    memo.paste();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("a\nb\n\u00E9"));
}

// A field a record keeps in a fixed number of characters takes no more, and says so when a key
// or a paste meets the limit.
TEST(StoredText, AFieldOfAFixedLengthTakesNoMoreAndSaysSo)
{
    ShownWords shown;
    QLineEdit line;
    KeepStoredText(&line, 5);
    line.show();
    TypeCharacters(&line, QStringLiteral("abcd"));
    EXPECT_TRUE(shown.Words.isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    PressPasteKey(&line);
    EXPECT_EQ(line.text(), QStringLiteral("abcdx"));
    EXPECT_EQ(shown.Words, QStringList{TextLimitWord(5)});
    TypeCharacters(&line, QStringLiteral("q"));
    EXPECT_EQ(line.text(), QStringLiteral("abcdx"));
    EXPECT_EQ(shown.Words.size(), 2);
    // What the file cannot hold is named; what is left is cut at the limit.
    line.setText(QStringLiteral("ab"));
    shown.Words.clear();
    QApplication::clipboard()->setText(QStringLiteral("\u2248wxyz"));
    PressPasteKey(&line);
    EXPECT_EQ(line.text(), QStringLiteral("abwxy"));
    ASSERT_EQ(shown.Words.size(), 1);
    EXPECT_TRUE(shown.Words[0].contains(QStringLiteral("\u2248")));
    EXPECT_EQ(TextLimitWord(99), QStringLiteral("Texte limité à 99 caractères : un fichier n'en garde pas davantage."));
}

TEST(StoredText, AnInputMethodCommitsOnlyWhatAFileHolds)
{
    ShownWords shown;
    QLineEdit line;
    KeepStoredText(&line);
    line.show();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u6F22x\u00E9"));
    QApplication::sendEvent(&line, &commit);
    EXPECT_EQ(line.text(), QStringLiteral("x\u00E9"));
    ASSERT_EQ(shown.Words.size(), 1);
    EXPECT_TRUE(shown.Words[0].contains(QStringLiteral("\u6F22")));
}

TEST(StoredText, TheWordNamesEachCharacterOnceAndShowsTheInvisibleByTheirCodes)
{
    EXPECT_EQ(KeptOutWord(QStringLiteral("\u2248")),
              QStringLiteral("Caractère « \u2248 » non retenu : il ne peut pas être enregistré dans un fichier."));
    EXPECT_EQ(KeptOutWord(QStringLiteral("\u2248\u2192\u2248")),
              QStringLiteral("Caractères « \u2248 » « \u2192 » non retenus : ils ne peuvent pas être enregistrés dans "
                             "un fichier."));
    EXPECT_TRUE(KeptOutWord(QString::fromUtf8("\xF0\x9F\x98\x80")).contains(QString::fromUtf8("« \xF0\x9F\x98\x80 »")));
    EXPECT_TRUE(KeptOutWord(QStringLiteral("\u200B")).contains(QStringLiteral("« U+200B »")));
    EXPECT_TRUE(KeptOutWord(QStringLiteral("\u0301")).contains(QStringLiteral("« \u25CC\u0301 »")));
    EXPECT_TRUE(KeptOutWord(QString(QChar(0xD800))).contains(QStringLiteral("« U+D800 »")));
    EXPECT_TRUE(KeptOutWord(QStringLiteral("\u2460\u2461\u2462\u2463\u2464\u2465\u2466")).endsWith(
        QStringLiteral("« \u2465 » … non retenus : ils ne peuvent pas être enregistrés dans un fichier.")));
}

} // namespace
