#pragma once
// The text fields whose text a file keeps (documents, operator files). Files keep text in
// Windows-1252, one byte per character: such a field keeps out every character that set cannot
// hold, whether typed, pasted, dropped or put in by the program, and says which in a word beside
// the field, so that what the user sees is what is saved.
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace jorvane {

// The field keeps its text to what a file holds from now on (its present text too). A maxLength
// above 0 is the most characters the file's field holds (a fixed text field of a record): the
// edit takes no more, and says so when a key or a paste meets the limit.
void KeepStoredText(QLineEdit *edit, int maxLength = 0);
// An editable combo box: its edit.
void KeepStoredText(QComboBox *combo);
void KeepStoredText(QPlainTextEdit *edit);
void KeepStoredText(QTextEdit *edit);
// A field that keeps what is pasted or dropped into it itself (through KeepStoredTextFor, as
// the entry edits do): only what is typed is watched.
void KeepTypedStoredText(QWidget *field);
// True when the field (a combo box: its edit) keeps its text so.
bool KeepsStoredText(const QWidget *field);

// The text kept to what a file holds; when anything was left out, the field says which.
QString KeepStoredTextFor(QWidget *field, const QString &text);

// The word for characters left out ("Caractère « ≈ » non retenu : ..."); each character is
// named once, an invisible one or an accent alone by its code.
QString KeptOutWord(const QString &keptOut);

// The word for a key or a paste that meets the length a file's field holds.
QString TextLimitWord(int maxLength);

// How the word reaches the user: the program shows it in its hint bubble at the field's caret
// (installed at start-up). Unset, a plain tool tip shows it.
using TKeptOutWordShower = std::function<void(QWidget *field, const QString &word)>;
void SetKeptOutWordShower(TKeptOutWordShower shower);
const TKeptOutWordShower &KeptOutWordShower();
// The word for keptOut shown at field (nothing when keptOut is empty).
void ShowKeptOutWord(QWidget *field, const QString &keptOut);
// A word shown at field the same way.
void ShowFieldWord(QWidget *field, const QString &word);

} // namespace jorvane
