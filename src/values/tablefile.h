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
// left over), or is refused (a message of the reader may be in ErrorText); a table without
// elements counts as a failure too.
bool ReadTableFile(const QString &path, TDynVarArray &table);
// Writes Table as a ".jtb" file through the save helper (common/files/fileaccess.h); false, with
// the target untouched and the failure text in *error when asked, when any write fails or the
// table is one its reader would refuse (TableFileHolds), then before anything is written.
bool WriteTableFile(const QString &path, const TDynVarArray &table, QString *error = nullptr);

} // namespace jorvane
