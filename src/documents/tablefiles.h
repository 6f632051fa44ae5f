#pragma once
// Table files: a table read from or written to a ".jtb" file (values/tablefile.h), a text file
// or an Excel workbook, chosen by the file's extension (".jtb", ".xls", anything else text;
// compared exactly).
//
// Text comes in two forms. The column form: one row per line, values separated by runs of
// blanks (space, tab, no-break space); a line of one value is a leaf row, of n values a row of
// n values; blank lines between rows start a new block, and a file of blocks is a table of
// blocks. The nested form, chosen when the first line starts with "[": "[" elements separated
// by ";" "]", all blanks removed first; the result is made rectangular, missing elements 0.
// Values are read as the table writers write them, whatever the number settings (numbertext.h,
// StrToTableValue: infinities and no-numbers included). A text file's table is bounded by its
// bytes, as a table file's is: it holds what its characters hold (at most 64 MB of them), and
// the nested form is refused when the rectangular table would have more nodes than the text
// has characters. It is bounded as well by what the program holds: at most
// MaxTableFileElements elements (values/tablefile.h), nested no deeper than a table file, each
// value at most MaxTableValueChars characters of those a number's text has. All are measured
// by a first reading of the text that makes nothing, so that a text beyond them is refused
// before its table is made, in time and memory in proportion to its characters. A message that
// quotes a value of the text gives its place and its first few dozen characters, never more.
// A workbook's table holds at most 50,000 values (the size warning otherwise).
//
// Excel workbooks are converted to and from tab-separated text by `soffice --headless` found on
// PATH; without it the Excel kind fails as a file that cannot be opened or written.
#include "values/dynvararray.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace jorvane {

// The silenceable questions and the refusal of the Excel kind.
inline constexpr int ExcelLoadDialogId = 25;
inline constexpr int ExcelSaveDialogId = 26;
inline constexpr int ExcelDepthDialogId = 27;

// The questions before an Excel load (dialog 25) and an Excel save (dialog 26), asked while
// busy (the busy cursor is off while they are on screen): true for Yes.
bool AskExcelLoad();
bool AskExcelSave();

// A value of a text table is at most this many characters, its blanks left out: every number
// the writers write takes fewer than 50, and the longest exact text of a double (the smallest
// one written out in fixed notation, 1,076 characters; 1,384 for the largest one with as many
// decimals) stays well within, twice over for the two parts of a complex value. A longer
// value is no number's text, refused as soon as it is met, before the table is made.
inline constexpr qsizetype MaxTableValueChars = 4096;

// The column form (which hands over to the nested form when line 1 starts with "["), as a
// text file holds it. False with Result empty when the text holds no value, a value that does
// not convert (the message is in ErrorText), a nested table larger than the text, or a table
// beyond what a text table holds (its message in ErrorText).
bool ReadTextTable(const QString &text, TDynVarArray &result);
// The nested form. False with Result empty as above, and when text stands outside the brackets
// of the table (after the one that closes it; the message is in ErrorText).
bool ReadNestedTextTable(const QString &text, TDynVarArray &result);
// The text a text table file holds for Table, as WriteTableToFile writes it: the tab form for
// 1 to 3 dimensions, the nested form beyond, then a line end (the line end alone for a single
// value).
QString TableFileText(const TDynVarArray &table);
// Whether openfile_tab reads Text back from a text file: within the bytes a text file may hold
// and taken by its reader (no message shown, ErrorText left as it was), every value read but no
// table made. When not, *Why is the reader's message or "fichier texte de trop grande taille
// (plus de 64 Mo)" (empty when the reader gave none).
bool TableTextReadsBack(const QString &text, QString *why = nullptr);
// Whether a workbook made of the tab-separated Text holds no more values than a workbook's
// reader takes (50,000); the size warning otherwise.
bool ExcelTextFits(const QString &text);
// The bytes of a text file as text: UTF-8 when they are, Windows-1252 otherwise.
QString DecodeTableText(const QByteArray &bytes);
// At least as many elements as the table a text file's Bytes make (its values, rows, blocks and
// the table), counted on the bytes before they are decoded.
qint64 TextTableElementsAtLeast(const QByteArray &bytes);

// The spreadsheet conversions through soffice: a workbook to tab-separated text, tab-separated
// text to a workbook. False when soffice is missing or fails; the target is written (through
// the save helper) only from a good conversion.
bool ExcelToText(const QString &source, const QString &target);
bool TextToExcel(const QString &source, const QString &target);

// The file dialogs of the table commands, installed by the windows; without them a command
// given no name fails.
struct TableFileDialogs {
    // The open dialog ("Chargement d'un tableau..."); empty when cancelled.
    std::function<QString()> AskOpenName;
    // The save dialog ("Enregistrement d'un tableau...") proposing Proposed; ExcelAllowed
    // offers the Excel kind. Empty when cancelled.
    std::function<QString(const QString &proposed, bool excelAllowed)> AskSaveName;
};
TableFileDialogs &tableFileDialogs();

// Reads and writes table files for one command; Table holds what the last load read.
class TFOpenTableFile {
public:
    TDynVarArray Table;
    // The file last read or written with success, or the name of a failure reported.
    QString FileName;

    // Reads the file Name (or one the user chooses when Name is empty).
    bool ChargerUnTableau(const QString &name);
    // Replaces Table by the table of file Name, of the kind its extension gives.
    bool ReadTableFile(const QString &name);
    // Writes Table to file Name (or one the user chooses when Name is empty).
    bool EcrireUnTableau(const TDynVarArray &table, const QString &name);
    // Writes Table to Name in the kind its extension gives.
    bool WriteTableToFile(const QString &name, const TDynVarArray &table);

private:
    void reportCannotOpen(const QString &name);
    // The bytes of the text file Path, at most the 64 MB a text table file has: false with the
    // reason in ErrorText for a larger file, with the message that Name cannot be opened for
    // one that cannot be read.
    bool readTextBytes(const QString &path, const QString &name, QByteArray &bytes);
    bool writeChecked(const QString &name, const TDynVarArray &table);
};

// The name a table is saved under: one of ".jtb", ".xls", ".txt" kept, anything else ".jtb".
QString TableFileNameToSave(const QString &name);

} // namespace jorvane
