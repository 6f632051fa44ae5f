#pragma once
// Operator files (".jop"): every stored operator (function, constant, table) with its
// definition, its help texts and its compiled function, written and merged back.
//
// Layout, little-endian, strings in Windows-1252 ended by a 0 byte:
//   header string "operatorsJorvane2.1.1";
//   Int32 count, then per definition in store order: head, definition text, Int32 creation
//   order, Int32 list order, flag byte, argument-help flag byte [and string], short-help flag
//   byte [and string];
//   the bodies, by increasing creation order (store order among equals): Int32 row, Int32 slot,
//   the compiled function, a 28-byte attribute block (TOperatorAttributes), the row's name.
//
// A file is checked whole before anything is merged: a file that is cut, holds counts or
// strings beyond its bytes, more definitions than the store can take, names no operator may
// bear, or codes outside the user part of their block is refused and the store stays as it was.
#include "common/files/binaryfields.h"
#include "language/compiled/storedcalls.h"
#include "language/optable/operatortable.h"

#include <QString>

#include <functional>
#include <optional>

#include <utility>
#include <vector>

class QIODevice;

namespace jorvane {

inline constexpr const char *OperatorsFileHeader = "operatorsJorvane2.1.1";

// True for the headers of the operator files the program reads (2.1.1 back to 1.0).
bool IsOperatorsHeader(const QString &header);

// The columns of an operator row as an operator file keeps them (28 bytes).
struct TOperatorAttributes {
    int Priority = 0;
    int Kind = 0;
    int MaxArgs = 0;
    int MinArgs = 0;
    int ExprArgs = 0;    // the second argument-count column
    int TabArgs = 0;     // the third
    int Reserved = 0;    // the fourth
    int ResultClass = 0; // 0 none, 1 constant, 2 table, 3 operator, 4 graph command
    int Code = 0;
    int RowClass = 0;    // 7 function, 8 constant, 9 table
};
inline constexpr int OperatorAttributesSize = 28;
void WriteOperatorAttributes(BinaryWriter &f, const TOperatorAttributes &a);
// Throws BinaryFieldError for a class or result class the program does not know.
void ReadOperatorAttributes(BinaryReader &f, TOperatorAttributes &a);

// One body as read, not yet stored.
struct TOperatorBody {
    CFcompositePtr Definition;
    TOperatorAttributes Attributes;
    QString Name;
};

// Where a body says it was written from: its row, its slot (0-based) and its code.
struct TBodyPlace {
    int Row = 0;
    int Slot = 0;
    int Code = 0;
};
// Writes the body of user row Row. Throws BinaryFieldError when the row is no user row or has
// no stored definition (after the internal-error message). The body's row, slot and code are
// its own, or WrittenPlace.
void WriteOperatorToFile(BinaryWriter &f, int row, const std::optional<TBodyPlace> &writtenPlace = std::nullopt);
// Reads one body; throws BinaryFieldError when it cannot be read whole.
void ReadOperatorBody(BinaryReader &f, const QString &header, TOperatorBody &body);
// Stores a body read as definition Index (0-based; its slot is Index + 1): the slot takes the
// compiled function and the row of that name is replaced, or appended, with the code rules of
// operator files. Returns the row.
// KeepCode: a new row takes the body's code (already checked to lie in the user part).
int StoreOperatorBody(TOperatorBody &body, int index, bool keepCode = false);
// Reads one body (ReadOperatorBody) and, unless Skip, stores it as definition Index (an index
// outside 0..1999 means the last definition). Failed becomes true when the body cannot be read.
void LoadOperatorFromFile(BinaryReader &f, const QString &header, bool skip, int &row,
                          bool &failed, int index);

// One definition record of an operator file or of a document, as read.
struct TOperatorRecord {
    QString Head, Text, ArgHelp, ShortHelp;
    std::int32_t CreationOrder = 0, ListOrder = 0;
    bool Flag = false;
    bool HasArgHelp = false, HasShortHelp = false;
};

// A string with its 0 byte; throws BinaryFieldError when the data ends before the 0 byte.
QString ReadTerminatedString(BinaryReader &f);

// The name part of a head: before "(" or "[".
QString NameOfHead(const QString &head);

// Writes the first Count definitions of the store as records (heads and texts lower-cased
// when LowerCase), then their bodies by increasing creation order. A definition whose row
// cannot be found fails the write (BinaryFieldError) after the internal-error message.
// AsLoaded (operator files): the records by increasing creation order too, and each body's
// row, slot and code those it takes when the file is loaded into an empty store, which stores
// the bodies in the order they come; otherwise the records in the store's order and the
// bodies' own places.
void WriteDefinitionRecords(BinaryWriter &f, int count, bool lowerCase, bool asLoaded);
void WriteDefinitionBodies(BinaryWriter &f, int count, bool asLoaded);

// Reads Count records (after checking Count against the store's size and the bytes left);
// every head must name no built-in operator. Then, separately, their bodies in body order,
// each body's name checked against its head. Both throw BinaryFieldError for anything
// damaged; nothing of the program's state changes.
void ReadDefinitionRecords(BinaryReader &f, int count, std::vector<TOperatorRecord> &records);
void ReadDefinitionBodies(BinaryReader &f, const QString &header,
                          const std::vector<TOperatorRecord> &records,
                          std::vector<TOperatorBody> &bodies);

// The positions of records in the order their bodies come: by creation order, record order
// among equals.
std::vector<int> DefinitionBodyOrder(const std::vector<TOperatorRecord> &records);

// The definitions of a document, read into an empty store: no name twice, and codes enough
// for the functions, constants and tables beside the built-in operators. Throws
// BinaryFieldError otherwise.
void CheckDefinitionsFitEmptyStore(const std::vector<TOperatorRecord> &records,
                                   const std::vector<TOperatorBody> &bodies);

// The forms of the calls of the operators the bodies define, by name.
TStoredCallForms CallFormsOfDefinitions(const std::vector<TOperatorBody> &bodies);

// The calls that the bodies make of operators defined among them have the counts a call of
// that definition gets (CheckStoredCalls of language/compiled/storedcalls.h). Throws
// BinaryFieldError otherwise.
void CheckCallsBetweenDefinitions(const std::vector<TOperatorBody> &bodies);

// In a file of the current header: a definition whose nature a call of another of the bodies
// decides (NatureDecidingCall) holds that one's nature, as the program writes it. Throws
// BinaryFieldError otherwise. Older headers knew fewer natures and are left as read.
void CheckNaturesBetweenDefinitions(const std::vector<TOperatorBody> &bodies);

// After definitions were stored (Loaded: pairs of store index and record position): binds
// their compiled functions by name, registers their uses, and puts their help entries (built
// from the definition when the record brings none) and names where the lexer and the help
// look for them.
void FinishLoadedDefinitions(const std::vector<std::pair<int, int>> &loaded,
                             const std::vector<TOperatorRecord> &records);

// The name of the operator file last saved or loaded.
struct OperatorFileState {
    QString CurrentOperatorFileName;
    void reset() { *this = OperatorFileState(); }
};
OperatorFileState &operatorFileState();

// Writes every stored operator to FileName through the save helper. False, after the
// "Enregistrement impossible!" message and with the target untouched, when anything fails.
bool SaveOperatorsFile(const QString &fileName);
// Reads the operator file open in File and merges it into the store; AskOnClash asks about
// each name already stored (Yes, No, Cancel, All). False after the message when the file is
// refused (nothing merged) or nothing could be read.
bool LoadOperatorsFile(QIODevice &file, const QString &fileName, bool askOnClash);

// The clash question's text for a record (name, head=definition) and the stored definition.
QString OperatorClashText(const QString &name, const QString &loaded, const QString &stored);
// How the clash question cuts the two definitions it quotes (unset: whole). A window that
// loads sets it for the time of its load, fitting them to its screen.
std::function<QString(const QString &)> &OperatorClashTextFit();

} // namespace jorvane
