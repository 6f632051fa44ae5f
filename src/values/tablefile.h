#pragma once
// The table-file (".jtb") form of a table, also embedded where compiled functions and
// documents keep a table: the nodes in pre-order (a node, then each of its children), each
// node 20 bytes: Int32 child count, Double real part, Double imaginary part. No header.
//
// TDynVarArray::SaveToFile writes that form (a failed write throws BinaryFieldError).
// TDynVarArray::LoadFromFile reads one table into the node; the caller sets NodeCount to 0
// first. OK false means the table was refused: more than MaxNodes nodes (the size warning was
// shown and ErrorText is "tableau non créé"), or nested deeper than
// MaxTableFileDepth; the node is then empty and the reader stands after the table's last
// record, so that what follows is read from its place. A file that ends before the table
// does (children announced by a count and missing included) throws EndOfFileReached, and a
// negative count BinaryFieldError (BadSize): neither is a table the program writes.
#include "common/files/binaryfields.h"
#include "values/dynvararray.h"

namespace jorvane {

// Bytes of one node record.
inline constexpr int TableFileNodeSize = 20;
// Deepest nesting a table file may hold; deeper files are refused, so that no later walk of
// the table can run out of stack.
inline constexpr int MaxTableFileDepth = 1000;
// The most elements a table read from a table file or a text file has, counting every node:
// its values, its rows, its blocks and the table itself. Each takes some 56 bytes once made,
// 2^21 of them about 120 MB. Every table the program computes is well within it (a transform
// of 2^16 samples has 196,611 elements, the value table of a surface of 100,000 nodes some
// 600,000); a file beyond it is refused with TableTooLargeText before any of its table is
// made, and the table-file writers do not write one without saying so.
inline constexpr std::int64_t MaxTableFileElements = std::int64_t(1) << 21;

// The most nodes the bytes left to Reader can hold: the bound of a table read from a file
// (a ".jtb" file, a table kept in a stored definition). Whatever table the program wrote
// there, however large (a Fourier transform of 2^16 samples, tables of such), is within it,
// and a count the bytes cannot hold is refused before anything is allocated.
std::int64_t TableNodesBytesHold(const BinaryReader &reader);

// Whether the table file form of Table can be read back: it is nested no deeper than
// MaxTableFileDepth allows. WriteTableFile writes no other.
bool TableFileHolds(const TDynVarArray &table);

// The reason a table nested deeper than a table file holds is not written: "tableau de trop
// grande taille (plus de 999 niveaux imbriqués)".
QString TableTooDeepText();
// The reason a table of more elements than a table file holds is not read or written:
// "tableau de trop grande taille (plus de 2097152 éléments)".
QString TableTooLargeText();

// Whether a ".jtb" file of Table opens again: nested no deeper than TableFileHolds allows and
// of at most MaxTableFileElements elements. When not, *Why (when asked) is the reason,
// TableTooDeepText or TableTooLargeText. The walk stops at the first element beyond the bound.
bool TableFileTakes(const TDynVarArray &table, QString *why = nullptr);

// Thrown by the writers of stored definitions (operator files, documents) given a table its
// reader would refuse (TableFileHolds), before the file is written: the save is given up with
// TableTooDeepText rather than leave a file that does not open again.
class TableTooDeepToWrite : public BinaryFieldError {
public:
    TableTooDeepToWrite() : BinaryFieldError(Kind::WriteFailed) {}
};

class EndOfFileReached : public BinaryFieldError {
public:
    EndOfFileReached() : BinaryFieldError(Kind::EndOfData) {}
    const char *what() const noexcept override { return "End of file reached!"; }
    // The text reported to the user.
    static QString text() { return QStringLiteral("End of file reached!"); }
};

// A whole ".jtb" file: the one table it holds. False, with Table emptied, when the path is
// not a regular file or cannot be opened, ends too early or after the table's tree (bytes
// left over), or is refused; a table without elements counts as a failure too. The file's
// records are walked first, their counts alone read: a file of more elements than
// MaxTableFileElements (its size tells it before a byte is read) or nested deeper than
// MaxTableFileDepth is refused with its reason in ErrorText (TableTooLargeText,
// TableTooDeepText), and a damaged one (a negative count, children announced and missing,
// bytes after the tree) without a message, both before any node of the table is made.
bool ReadTableFile(const QString &path, TDynVarArray &table);
// Writes Table as a ".jtb" file through the save helper (common/files/fileaccess.h); false, with
// the target untouched and the failure text in *error when asked, when any write fails or the
// table is one its reader would refuse (TableFileTakes: the reason is then in *error), then
// before anything is written.
bool WriteTableFile(const QString &path, const TDynVarArray &table, QString *error = nullptr);

} // namespace jorvane
