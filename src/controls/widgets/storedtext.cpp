/*
 * Filters the text of Qt edits down to what Windows-1252 holds and tells the user what was left
 * out. Each watched field owns one keeper object, which works from two sides: as an event filter
 * it cleans keys, pastes and input method text before they arrive, and through the change signals
 * it cleans whatever got in another way. The keeper's own edits run with a flag set, so that they
 * are not filtered again. The words about lost characters or a full field all end in
 * ShowFieldWord, which hands them to the installed shower or to a tool tip.
 */
#include "controls/widgets/storedtext.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>

#include "common/text/cp1252.h"
#include "common/text/numberformat.h"

namespace jorvane {

namespace {

// A local static is built at its first use, so a shower can be installed at start-up whatever
// order the other statics are built in.
TKeptOutWordShower &wordShower()
{
    static TKeptOutWordShower shower;
    return shower;
}

// What a text document holds besides characters: paragraph and line breaks, frame marks and
// the places of pictures. They never reach a file as such.
constexpr char16_t DocumentMarks[] = u"\u2028\u2029\uFDD0\uFDD1\uFFFC";

// Four hex digits up to U+FFFF and six beyond: 0x200B gives "U+200B", 0x1F600 starts at shift 20
// and gives "U+01F600".
QString codeName(char32_t code)
{
    static const char digits[] = "0123456789ABCDEF";
    QString hex;
    for (int shift = code > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4)
        hex.append(QLatin1Char(digits[(code >> shift) & 0xF]));
    return QStringLiteral("U+") + hex;
}

// A character as the word names it: itself, an accent on a dotted circle, or its code when
// nothing of it would show.
QString shownName(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return QStringLiteral("\u25CC") + QString::fromUcs4(&code, 1);
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    // Half of a pair that KeptOutWord could not join arrives here alone and has nothing to show.
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned: return codeName(code);
    default: return QString::fromUcs4(&code, 1);
    }
}

// Child of the field it watches, so it goes away with it. With typedOnly_ set the paste key is
// left to the field and no change signals are connected.
class TStoredTextKeeper : public QObject {
public:
    TStoredTextKeeper(QWidget *field, bool typedOnly, int maxLength = 0)
        : QObject(field), field_(field), typedOnly_(typedOnly), maxLength_(maxLength)
    {
        // keeperOf finds the keeper by this name; without it a second call would install a second
        // filter.
        setObjectName(QStringLiteral("StoredTextKeeper"));
        field->installEventFilter(this);
    }

    // A line edit's text, whatever changed it.
    void FixLine(QLineEdit *edit, const QString &text)
    {
        // The setText below emits textChanged again, and fixing_ ends that inner call at once.
        if (fixing_ || Cp1252HoldsAll(text))
            return;
        const std::vector<TCp1252Change> changes = Cp1252Changes(text);
        QString keptOut;
        const QString kept = ApplyCp1252Changes(text, changes, &keptOut);
        // The caret stays after the same characters.
        const qsizetype caret = edit->cursorPosition();
        // Each change before the caret takes away its length and gives back one place when a
        // replacement stands in for it. With the caret at 5, a change of two units at 1 moves it
        // to 3 when dropped and to 4 when replaced.
        qsizetype newCaret = caret;
        for (const TCp1252Change &c : changes) {
            // The early exit counts on the changes being in text order. In a change that straddles
            // the caret only the part before it is subtracted.
            if (c.Start >= caret)
                break;
            newCaret -= std::min(c.Start + c.Length, caret) - c.Start;
            newCaret += c.Replacement.isNull() ? 0 : 1;
        }
        fixing_ = true;
        edit->setText(kept);
        edit->setCursorPosition(int(newCaret));
        fixing_ = false;
        ShowKeptOutWord(field_, keptOut);
    }

    // The part of a text document that has just changed.
    void NoteDocumentChange(int from, int added)
    {
        // Only records the range, in positions valid after the change; FixDocument does the
        // editing when the document says it has finished changing. A pure removal gives an empty
        // range, which is dropped there.
        if (fixing_)
            return;
        changeFrom_ = from;
        changeEnd_ = from + added;
    }

    // Cleans the range last noted, and only that, so a keystroke in a long document does not
    // reread the whole text. A negative changeFrom_ means that nothing is waiting.
    void FixDocument(QTextDocument *document)
    {
        if (fixing_ || changeFrom_ < 0)
            return;
        const int from = changeFrom_;
        // characterCount includes the closing paragraph mark, which a cursor cannot pass: "abc"
        // counts 4 and the last position is 3.
        const int end = std::min(changeEnd_, document->characterCount() - 1);
        changeFrom_ = changeEnd_ = -1;
        if (end <= from)
            return;
        QTextCursor range(document);
        range.setPosition(from);
        range.setPosition(end, QTextCursor::KeepAnchor);
        // The selection has one unit per document position, so offsets in text plus from are
        // document positions. Its paragraph breaks come as U+2029, which is why the changes are
        // looked for with the document's marks set aside and may turn out to be none.
        const QString text = range.selectedText();
        if (Cp1252HoldsAll(text))
            return;
        const std::vector<TCp1252Change> changes = Cp1252Changes(text, DocumentMarks);
        if (changes.empty())
            return;
        QString keptOut;
        // Only keptOut is wanted here. The document is edited change by change instead of being
        // refilled, so the text around keeps its formats.
        ApplyCp1252Changes(text, changes, &keptOut);
        fixing_ = true;
        QTextCursor edit(document);
        // Undone with the change that brought the characters.
        edit.joinPreviousEditBlock();
        // From the last change to the first, so that the offsets still to come stay right:
        // dropping one character at 2 first would move a change at 7 to 6.
        for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
            edit.setPosition(from + int(c->Start));
            edit.setPosition(from + int(c->Start + c->Length), QTextCursor::KeepAnchor);
            if (c->Replacement.isNull())
                edit.removeSelectedText();
            else
                edit.insertText(QString(c->Replacement));
        }
        // The document reports the block when it ends, so fixing_ has to stay set until after this
        // call.
        edit.endEditBlock();
        fixing_ = false;
        ShowKeptOutWord(field_, keptOut);
    }

protected:
    // Returning true swallows the event, false lets the field handle it as usual. While fixing_ is
    // set everything passes, which is how the cleaned input method event gets through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != field_ || fixing_)
            return false;
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (readOnly())
                return false;
            if (!typedOnly_ && key->matches(QKeySequence::Paste))
                return pasteKept();
            const QString typed = key->text();
            // Arrows, shift and the like bring no text.
            if (typed.isEmpty())
                return false;
            if (Cp1252HoldsAll(typed)) {
                // Backspace and Enter bring control characters; they add nothing to a line, so
                // they must not raise the word about the limit.
                if (typed.front().isPrint())
                    noteLimit(typed.size());
                return false;
            }
            insertKept(typed);
            return true;
        }
        if (event->type() == QEvent::InputMethod) {
            auto *input = static_cast<QInputMethodEvent *>(event);
            // Only the committed string is checked; text still being composed may hold anything
            // until then.
            if (Cp1252HoldsAll(input->commitString()))
                return false;
            QString keptOut;
            const QString kept = KeepCp1252(input->commitString(), &keptOut);
            // The event is sent again with a cleaned commit string and the same composition and
            // replacement range, and the first one is swallowed, so the input method's state in
            // the field stays consistent.
            QInputMethodEvent fixed(input->preeditString(), input->attributes());
            fixed.setCommitString(kept, input->replacementStart(), input->replacementLength());
            fixing_ = true;
            QCoreApplication::sendEvent(field_, &fixed);
            fixing_ = false;
            ShowKeptOutWord(field_, keptOut);
            return true;
        }
        return false;
    }

private:
    bool readOnly() const
    {
        if (auto *line = qobject_cast<QLineEdit *>(field_))
            return line->isReadOnly();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(field_))
            return plain->isReadOnly();
        if (auto *rich = qobject_cast<QTextEdit *>(field_))
            return rich->isReadOnly();
        // A field of another kind counts as read-only: its keys pass untouched and insertKept puts
        // nothing into it.
        return true;
    }

    // What is typed or pasted goes in without the characters a file cannot hold, as one edit
    // (undone at once).
    void insertKept(const QString &text)
    {
        // Works for a key and for a paste alike. The insertion replaces the selection, as the
        // field's own would.
        QString keptOut;
        const QString kept = KeepCp1252(text, &keptOut);
        // Measured before the insertion, while the selection to be replaced is still there. When
        // characters are kept out, that word is shown and the limit is not mentioned.
        if (keptOut.isEmpty())
            noteLimit(kept.size());
        if (!readOnly() && !kept.isEmpty()) {
            fixing_ = true;
            if (auto *line = qobject_cast<QLineEdit *>(field_))
                line->insert(kept);
            else if (auto *plain = qobject_cast<QPlainTextEdit *>(field_))
                plain->insertPlainText(kept);
            else if (auto *rich = qobject_cast<QTextEdit *>(field_))
                rich->insertPlainText(kept);
            fixing_ = false;
        }
        ShowKeptOutWord(field_, keptOut);
    }

    // A line edit that holds as much as its file's field says so when more would come in.
    void noteLimit(qsizetype adding)
    {
        auto *line = qobject_cast<QLineEdit *>(field_);
        if (!line || maxLength_ <= 0)
            return;
        // Selected text is about to be replaced and does not count. With a maximum of 10, a full
        // edit and 3 characters selected, pasting 3 gives 10 and stays silent, pasting 4 gives 11
        // and shows the word.
        if (line->text().size() - line->selectedText().size() + adding > maxLength_)
            ShowFieldWord(field_, TextLimitWord(maxLength_));
    }

    // The paste key: the field pastes as usual unless the clipboard holds characters a file
    // cannot.
    bool pasteKept()
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        // False hands the key back to the field, which decides what to do with a clipboard without
        // text.
        if (readOnly() || !data || !data->hasText())
            return false;
        const QString text = data->text();
        if (Cp1252HoldsAll(text)) {
            noteLimit(text.size());
            return false;
        }
        insertKept(text);
        return true;
    }

    QWidget *field_;
    bool typedOnly_;
    int maxLength_;
    bool fixing_ = false;
    // Range noted by NoteDocumentChange, end excluded; -1 when none is waiting.
    int changeFrom_ = -1, changeEnd_ = -1;
};

// Direct children only: a keeper on an edit inside a compound widget does not count as the
// widget's own.
TStoredTextKeeper *keeperOf(const QWidget *field)
{
    return field ? field->findChild<TStoredTextKeeper *>(QStringLiteral("StoredTextKeeper"),
                                                         Qt::FindDirectChildrenOnly)
                 : nullptr;
}

template <typename Edit>
void keepDocument(Edit *edit)
{
    if (!edit || keeperOf(edit))
        return;
    auto *keeper = new TStoredTextKeeper(edit, false);
    QTextDocument *document = edit->document();
    // Qt gives contentsChange first, with the place, then contentsChanged, when the text may be
    // edited. Both are needed, in this pairing.
    QObject::connect(document, &QTextDocument::contentsChange, keeper,
                     [keeper](int from, int, int added) { keeper->NoteDocumentChange(from, added); });
    QObject::connect(document, &QTextDocument::contentsChanged, keeper,
                     [keeper, document] { keeper->FixDocument(document); });
    // The text already there is treated as one change covering the whole document.
    keeper->NoteDocumentChange(0, document->characterCount() - 1);
    keeper->FixDocument(document);
}

} // namespace

void KeepStoredText(QLineEdit *edit, int maxLength)
{
    // A field already kept is left as it is; a second call does not change its maximum length
    // either.
    if (!edit || keeperOf(edit))
        return;
    auto *keeper = new TStoredTextKeeper(edit, false, maxLength);
    // Cuts a text that is too long before the signal is connected, so FixLine below sees what
    // remains. With 0 the edit keeps the limit it has.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    QObject::connect(edit, &QLineEdit::textChanged, keeper,
                     [keeper, edit](const QString &text) { keeper->FixLine(edit, text); });
    keeper->FixLine(edit, edit->text());
}

void KeepStoredText(QComboBox *combo)
{
    // A combo box that is not editable has a null edit, which the call below ignores.
    if (combo)
        KeepStoredText(combo->lineEdit());
}

void KeepStoredText(QPlainTextEdit *edit)
{
    keepDocument(edit);
}

void KeepStoredText(QTextEdit *edit)
{
    keepDocument(edit);
}

void KeepTypedStoredText(QWidget *field)
{
    if (field && !keeperOf(field))
        new TStoredTextKeeper(field, true);
}

bool KeepsStoredText(const QWidget *field)
{
    if (auto *combo = qobject_cast<const QComboBox *>(field))
        field = combo->lineEdit();
    return keeperOf(field) != nullptr;
}

QString KeepStoredTextFor(QWidget *field, const QString &text)
{
    if (Cp1252HoldsAll(text))
        return text;
    QString keptOut;
    const QString kept = KeepCp1252(text, &keptOut);
    ShowKeptOutWord(field, keptOut);
    return kept;
}

QString KeptOutWord(const QString &keptOut)
{
    // Each character once, in the order met; past the ones named, only whether there are more
    // counts (a paste of thousands of characters looks at a few of them each).
    constexpr qsizetype MaxNamed = 6;
    QList<char32_t> seen;
    // Stops at the seventh different character, which is enough to know that the list needs its
    // ellipsis. "≈≠≈" gives two names and the plural wording.
    for (qsizetype i = 0; i < keptOut.size() && seen.size() <= MaxNamed; ++i) {
        char32_t code = keptOut[i].unicode();
        if (keptOut[i].isHighSurrogate() && i + 1 < keptOut.size() && keptOut[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(keptOut[i], keptOut[i + 1]);
            ++i;
        }
        if (!seen.contains(code))
            seen.append(code);
    }
    QStringList names;
    for (qsizetype i = 0; i < seen.size() && i < MaxNamed; ++i)
        names << QStringLiteral("« ") + shownName(seen[i]) + QStringLiteral(" »");
    QString list = names.join(QLatin1Char(' '));
    if (seen.size() > MaxNamed)
        list += QStringLiteral(" …");
    if (seen.size() == 1)
        return QStringLiteral("Caractère ") + list +
               QStringLiteral(" non retenu : il ne peut pas être enregistré dans un fichier.");
    return QStringLiteral("Caractères ") + list +
           QStringLiteral(" non retenus : ils ne peuvent pas être enregistrés dans un fichier.");
}

void SetKeptOutWordShower(TKeptOutWordShower shower)
{
    // An empty function brings the tool tip back.
    wordShower() = std::move(shower);
}

const TKeptOutWordShower &KeptOutWordShower()
{
    return wordShower();
}

QString TextLimitWord(int maxLength)
{
    return QStringLiteral("Texte limité à ") + FormatInteger(maxLength) +
           QStringLiteral(" caractères : un fichier n'en garde pas davantage.");
}

void ShowKeptOutWord(QWidget *field, const QString &keptOut)
{
    if (!keptOut.isEmpty())
        ShowFieldWord(field, KeptOutWord(keptOut));
}

void ShowFieldWord(QWidget *field, const QString &word)
{
    if (!field || word.isEmpty())
        return;
    if (wordShower()) {
        wordShower()(field, word);
        return;
    }
    // The caret rectangle is in the field's coordinates while the tool tip wants screen ones.
    const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QToolTip::showText(field->mapToGlobal(caret.bottomLeft()), word, field);
}

} // namespace jorvane
