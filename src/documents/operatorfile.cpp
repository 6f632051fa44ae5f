#include "documents/operatorfile.h"

#include "documents/documentfile.h"
#include "values/tablefile.h"
#include "documents/documentmessages.h"

#include "common/text/cp1252.h"
#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "common/text/texthelpers.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/storedcalls.h"
#include "language/optable/combolist.h"
#include "language/optable/helptables.h"
#include "language/entry/memorise.h"
#include "language/optable/namecheck.h"
#include "language/optable/operatorlisthooks.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatormemory.h"
#include "language/optable/operatorrename.h"
#include "language/optable/operatorstore.h"
#include "operators/tablehost.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <new>
#include <numeric>
#include <optional>

namespace jorvane {

namespace {

constexpr std::array<const char *, 8> AcceptedHeaders = {
    "operatorsJorvane2.1.1", "operatorsJorvane2.1",   "operatorsJorvane2.0.2",
    "operatorsJorvane2.0.1", "operatorsJorvane2.0",   "operatorsJorvane1.1.1",
    "operatorsJorvane1.1",   "operatorsJorvane1.0"};
// The longest header, its 0 byte included: a longer text is no header.
constexpr int MaxHeaderBytes = 32;
// Head, definition, two Int32 and three bytes: the least one record takes.
constexpr qint64 MinRecordSize = 1 + 1 + 4 + 4 + 1 + 1 + 1;
// The largest argument count, priority and operand kind a stored operator's row may have.
constexpr int MaxStoredArgumentCount = 1000;
constexpr int MaxStoredPriority = 999;
constexpr int MaxStoredKind = 9;
// The most an operator file may weigh: 2,000 definitions of generous size.
constexpr qint64 MaxOperatorsFileBytes = qint64(512) * 1024 * 1024;

QString cannotOpenCaption()
{
    return QStringLiteral("Impossible d'ouvrir le fichier d'opérateurs spécifié!");
}

QString cannotOpenText(const QString &fileName)
{
    return QStringLiteral("Le fichier") + QLatin1Char(' ') + fileName + QLatin1Char('\r')
           + QStringLiteral("ne peut être ouvert ou n'a pas la structure des fichiers "
                            "d'opérateurs.");
}

void refuse() { throw BinaryFieldError(BinaryFieldError::Kind::BadValue); }

void writeInt16(BinaryWriter &f, int value)
{
    const auto v = std::uint16_t(value & 0xFFFF);
    const char bytes[2] = {char(v & 0xFF), char(v >> 8)};
    f.writeBytes(bytes, 2);
}

int readInt16(BinaryReader &f)
{
    unsigned char bytes[2];
    f.readBytes(reinterpret_cast<char *>(bytes), 2);
    return int(std::int16_t(std::uint16_t(bytes[0] | (bytes[1] << 8))));
}

void writeByte(BinaryWriter &f, int value)
{
    const char b = char(value & 0xFF);
    f.writeBytes(&b, 1);
}

int readByte(BinaryReader &f)
{
    char b = 0;
    f.readBytes(&b, 1);
    return int(static_cast<unsigned char>(b));
}

int resultClassOf(TObjetRes r)
{
    switch (r) {
    case or_Cons: return 1;
    case or_Tab: return 2;
    case or_Op: return 3;
    case or_Graph: return 4;
    default: return 0;
    }
}

QString resultLetter(int resultClass)
{
    static const char *const letters[] = {"0", "c", "t", "o", "g"};
    return QString::fromLatin1(letters[std::clamp(resultClass, 0, 4)]);
}

// The highest code of the rows in block Block, below the user rows (the built-in ones).
int highestBuiltInCode(int block)
{
    const TOperatorTable &t = operatorTable();
    const auto [low, high] = t.OpCodeRanges[std::size_t(block)];
    int highest = low - 1;
    for (int row = 0; row < t.BuiltInRowCount && row < t.rowCount(); ++row) {
        const int code = t.OpPos[std::size_t(row)];
        if (code >= low && code <= high)
            highest = std::max(highest, code);
    }
    return highest;
}

// The code a stored body gets for a row of class FileClass replacing one of class TableClass
// (0 when there is none); -1 keeps the existing code.
int codeFor(int tableClass, int fileClass, int fileCode)
{
    if (tableClass == 0)
        return fileClass == 7 ? NextUserCode(0) : NextUserCode(5);
    if (tableClass == fileClass)
        return -1;
    if (tableClass == 7 && (fileClass == 8 || fileClass == 9))
        return NextUserCode(5);
    if ((tableClass == 8 || tableClass == 9) && fileClass == 7)
        return NextUserCode(0);
    return fileCode;
}

// A file code kept as it is must lie in the user part of its block.
bool codeInUserPart(int code, int fileClass)
{
    const int block = fileClass == 7 ? 0 : 5;
    const int high = fileClass == 7 ? MaxStoredFunctionCode
                                    : operatorTable().OpCodeRanges[std::size_t(block)].second;
    return code > highestBuiltInCode(block) && code <= high;
}

// A head a stored operator may have: a name no built-in operator bears, then for a function
// its formal arguments in round brackets.
bool acceptableHead(const QString &head)
{
    const QString name = NameOfHead(head);
    if (name.isEmpty())
        return false;
    TBoolArray flags;
    bool valid = true;
    QString message;
    CheckOperatorName(name, flags, valid, message, false, true);
    if (!valid)
        return false;
    const int row = SearchOperatorIndexWhole(name);
    if (row >= 0 && row < operatorTable().BuiltInRowCount)
        return false;
    const QString rest = head.mid(name.size());
    if (rest.isEmpty())
        return true;
    if (!rest.startsWith(QLatin1Char('(')) || !rest.endsWith(QLatin1Char(')')))
        return false;
    for (const QString &arg : rest.mid(1, rest.size() - 2).split(QLatin1Char(';'))) {
        if (arg.isEmpty())
            continue;
        TBoolArray argFlags;
        bool argValid = true;
        CheckOperatorName(arg, argFlags, argValid, message, false, false);
        if (!argValid)
            return false;
    }
    return true;
}

// The positions in the order their bodies come: by creation order, first position among
// equals. Sorted rather than counted through every creation order, which a file may make huge.
std::vector<int> bodyOrder(const std::vector<std::int32_t> &creationOrders)
{
    std::vector<int> order(creationOrders.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return creationOrders[std::size_t(a)] < creationOrders[std::size_t(b)];
    });
    return order;
}

// First entry of a help list by key: key -> its text.
QHash<QString, QString> helpByKey(const QStringList &list)
{
    QHash<QString, QString> entries;
    entries.reserve(list.size());
    for (const QString &entry : list) {
        const QString key = HelpEntryKey(entry);
        if (!entries.contains(key))
            entries.insert(key, entry);
    }
    return entries;
}

} // namespace

bool IsOperatorsHeader(const QString &header)
{
    return std::any_of(AcceptedHeaders.begin(), AcceptedHeaders.end(),
                       [&](const char *h) { return header == QLatin1StringView(h); });
}

void WriteOperatorAttributes(BinaryWriter &f, const TOperatorAttributes &a)
{
    writeInt16(f, a.Priority);
    writeInt16(f, a.Kind);
    writeInt16(f, a.MaxArgs);
    writeInt16(f, a.MinArgs);
    writeInt16(f, a.ExprArgs);
    writeInt16(f, a.TabArgs);
    writeInt16(f, a.Reserved);
    writeByte(f, a.ResultClass);
    writeByte(f, 0);
    writeInt16(f, a.Code);
    f.writeZeros(2);
    WriteInt32(f, 0);
    writeByte(f, a.RowClass);
    f.writeZeros(3);
}

void ReadOperatorAttributes(BinaryReader &f, TOperatorAttributes &a)
{
    TOperatorAttributes r;
    r.Priority = readInt16(f);
    r.Kind = readInt16(f);
    r.MaxArgs = readInt16(f);
    r.MinArgs = readInt16(f);
    r.ExprArgs = readInt16(f);
    r.TabArgs = readInt16(f);
    r.Reserved = readInt16(f);
    r.ResultClass = readByte(f) & 0x7F;
    f.skip(1);
    r.Code = readInt16(f);
    f.skip(2 + 4);
    r.RowClass = readByte(f);
    f.skip(3);
    if (r.ResultClass > 4 || r.RowClass < 7 || r.RowClass > 9)
        refuse();
    // The class written is the row's, which for a row of the constants' block is its result's:
    // a constant's 8, a table's 9 (any other result makes a class no file holds). A record
    // whose class names another result than its own was damaged: once stored, its row would
    // be of another class than the file says.
    if ((r.RowClass == 8 && r.ResultClass != resultClassOf(or_Cons))
        || (r.RowClass == 9 && r.ResultClass != resultClassOf(or_Tab)))
        refuse();
    // A stored operator takes at most 500 arguments (a table as many indices as its file may
    // nest); counts beyond that, or negative ones, come from a damaged file.
    const auto inRange = [](int v, int high) { return v >= 0 && v <= high; };
    if (r.Priority < -MaxStoredPriority || r.Priority > MaxStoredPriority
        || !inRange(r.Kind, MaxStoredKind)
        || !inRange(r.MinArgs, MaxStoredArgumentCount) || !inRange(r.MaxArgs, MaxStoredArgumentCount)
        || r.MinArgs > r.MaxArgs || !inRange(r.ExprArgs, MaxStoredArgumentCount)
        || !inRange(r.TabArgs, MaxStoredArgumentCount)
        || !inRange(r.Reserved, MaxStoredArgumentCount))
        refuse();
    a = r;
}

void WriteOperatorToFile(BinaryWriter &f, int row, const std::optional<TBodyPlace> &writtenPlace)
{
    const TOperatorTable &t = operatorTable();
    WriteInt32(f, writtenPlace ? writtenPlace->Row : row);
    const bool userRow = row >= t.BuiltInRowCount && row < t.rowCount()
                         && std::size_t(row) < t.OpFunctions.size();
    const TOpFunction fn = userRow ? t.OpFunctions[std::size_t(row)] : TOpFunction();
    CFcomposite *definition =
        fn.Kind == TOpFunction::ofUser && fn.Index >= 1 && fn.Index <= FCompositeTableSize
            ? definitionStore().FCompositeTable[std::size_t(fn.Index)].get()
            : nullptr;
    if (!definition) {
        // A stored operator without its compiled function cannot be written: the file would
        // not read back. The save fails instead of writing a body of slot -1.
        ShowMessageReset(QStringLiteral("erreur interne WriteOperatorToFile"));
        throw BinaryFieldError(BinaryFieldError::Kind::WriteFailed);
    }
    const auto r = std::size_t(row);
    WriteInt32(f, writtenPlace ? writtenPlace->Slot : fn.Index - 1);
    definition->SaveToFile(f);
    TOperatorAttributes a;
    a.Priority = t.OpPriority[r];
    a.Kind = t.OpKind[r];
    a.MaxArgs = t.OpMaxArgs[r];
    a.MinArgs = t.OpMinArgs[r];
    a.ExprArgs = t.OpExprArgs[r];
    a.TabArgs = t.OpTabArgs[r];
    a.Reserved = t.OpReserved[r];
    a.ResultClass = resultClassOf(t.OpResult[r]);
    a.Code = writtenPlace ? writtenPlace->Code : t.OpPos[r];
    a.RowClass = OperatorClassOfRow(row);
    WriteOperatorAttributes(f, a);
    WriteZString(f, t.OpStringNames[r]);
}

void ReadOperatorBody(BinaryReader &f, const QString &header, TOperatorBody &body)
{
    std::int32_t row = 0, slot = 0;
    ReadInt32(f, row);
    ReadInt32(f, slot); // where it was when written: meaningless here
    CFcompositePtr definition(new CFcomposite());
    definition->LoadFromFile(f, header);
    // No window changes the domains of a stored operator.
    if (definition->DomainChangedByUser)
        refuse();
    TOperatorAttributes a;
    ReadOperatorAttributes(f, a);
    // The program writes a stored operator's own code, which lies in the user part of its
    // block. Files of older headers come from tables with other built-in rows, whose user
    // part began elsewhere: their codes are given anew when stored, as before.
    if ((header == QLatin1StringView(OperatorsFileHeader) || header == CurrentDocumentHeader())
        && !codeInUserPart(a.Code, a.RowClass))
        refuse();
    body.Name = ReadTerminatedString(f);
    body.Attributes = a;
    body.Definition = std::move(definition);
}

int StoreOperatorBody(TOperatorBody &body, int index, bool keepCode)
{
    TDefinitionStore &store = definitionStore();
    const int slot = index + 1;
    body.Definition->Name = body.Name;
    store.FCompositeTable[std::size_t(slot)] = std::move(body.Definition);
    const TOperatorAttributes &a = body.Attributes;
    const int existing = FirstUserRow(body.Name);
    const int code = keepCode && existing < 0
                         ? a.Code
                         : codeFor(existing < 0 ? 0 : OperatorClassOfRow(existing), a.RowClass, a.Code);
    const QString number = QString::number(a.MaxArgs);
    const QString maxText = a.MaxArgs > 0 ? QLatin1Char('+') + number : number;
    if (existing >= 0) {
        const auto bar = [](const QString &s) { return QLatin1Char('|') + s; };
        ReplaceOperateur(body.Name, bar(QString::number(a.Priority)), slot,
                         bar(QString::number(code)), bar(resultLetter(a.ResultClass)),
                         bar(QString::number(a.Reserved)), bar(QString::number(a.TabArgs)),
                         bar(QString::number(a.ExprArgs)), bar(QString::number(a.MinArgs)),
                         bar(maxText), bar(QString::number(a.Kind)));
        return existing;
    }
    AddOperateur(body.Name, QString::number(a.Priority), slot, QString::number(code),
                 resultLetter(a.ResultClass), QString::number(a.Reserved),
                 QString::number(a.TabArgs), QString::number(a.ExprArgs),
                 QString::number(a.MinArgs), maxText, QString::number(a.Kind));
    return operatorTable().rowCount() - 1;
}

void LoadOperatorFromFile(BinaryReader &f, const QString &header, bool skip, int &row,
                          bool &failed, int index)
{
    try {
        TOperatorBody body;
        ReadOperatorBody(f, header, body);
        if (skip)
            return;
        if (index < 0 || index >= FCompositeTableSize)
            index = definitionStore().DefinitionCount - 1;
        if (index < 0 || index >= FCompositeTableSize) {
            failed = true;
            return;
        }
        row = StoreOperatorBody(body, index);
    } catch (const BinaryFieldError &) {
        failed = true;
    } catch (const std::bad_alloc &) {
        failed = true;
    }
}

OperatorFileState &operatorFileState()
{
    static OperatorFileState state;
    return state;
}

QString OperatorClashText(const QString &name, const QString &loaded, const QString &stored)
{
    return QStringLiteral("Le fichier que vous chargez contient un opérateur nommé ")
           + QLatin1Char('"') + name + QStringLiteral("\",\r") + QStringLiteral("défini par ")
           + loaded + QStringLiteral(".\r") + QStringLiteral("Un opérateur défini par ") + stored
           + QStringLiteral(" est déjà mémorisé sous le même nom.\r")
           + QStringLiteral(
               "L'opérateur chargé redéfinira l'opérateur déjà mémorisé si vous acceptez.\r\r")
           + QStringLiteral("Voulez-vous vraiment redéfinir l'opérateur déjà mémorisé ?");
}

std::function<QString(const QString &)> &OperatorClashTextFit()
{
    static std::function<QString(const QString &)> fit;
    return fit;
}

QString ReadTerminatedString(BinaryReader &f)
{
    QString text;
    ReadZString(f, text);
    return text;
}

QString NameOfHead(const QString &head)
{
    return StrBeforeEitherChar(head, QLatin1Char('('), QLatin1Char('['));
}

namespace {

std::vector<std::int32_t> storeCreationOrders(int count)
{
    const TDefinitionStore &store = definitionStore();
    std::vector<std::int32_t> creation(std::size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        const auto u = std::size_t(i);
        creation[u] = u < store.DefinitionCreationOrder.size() ? store.DefinitionCreationOrder[u]
                                                               : i;
    }
    return creation;
}

} // namespace

void WriteDefinitionRecords(BinaryWriter &f, int count, bool lowerCase, bool asLoaded)
{
    const TDefinitionStore &store = definitionStore();
    const QHash<QString, QString> argHelp = helpByKey(helpLists().ArgHelpList);
    const QHash<QString, QString> shortHelp = helpByKey(helpLists().ShortHelpList);
    const std::vector<std::int32_t> creation = storeCreationOrders(count);
    std::vector<int> order(std::size_t(std::max(count, 0)));
    if (asLoaded)
        order = bodyOrder(creation);
    else
        std::iota(order.begin(), order.end(), 0);
    for (int i : order) {
        const auto u = std::size_t(i);
        const QString &head = store.DefinitionHeads[i];
        const QString text = store.DefinitionTexts.value(i);
        WriteZString(f, lowerCase ? head.toLower() : head);
        WriteZString(f, lowerCase ? text.toLower() : text);
        WriteInt32(f, creation[u]);
        WriteInt32(f, u < store.DefinitionListOrder.size() ? store.DefinitionListOrder[u] : i);
        writeByte(f, u < store.DefinitionFlags.size() && store.DefinitionFlags[u] ? 1 : 0);
        const QString key = NameOfHead(head).toLower();
        for (const QHash<QString, QString> *help : {&argHelp, &shortHelp}) {
            const auto found = help->constFind(key);
            writeByte(f, found != help->constEnd() ? 1 : 0);
            if (found != help->constEnd())
                WriteZString(f, found.value());
        }
    }
}

void WriteDefinitionBodies(BinaryWriter &f, int count, bool asLoaded)
{
    const TDefinitionStore &store = definitionStore();
    // Loading into an empty store appends each body's row and slot, and gives it the next code
    // of its block.
    TBodyPlace loaded{operatorTable().BuiltInRowCount, 0, 0};
    int nextFunctionCode = highestBuiltInCode(0) + 1, nextConstantCode = highestBuiltInCode(5) + 1;
    for (int i : bodyOrder(storeCreationOrders(count))) {
        const QString &head = store.DefinitionHeads[i];
        const int row = FirstUserRow(NameOfHead(head));
        if (row < 0) {
            // A definition without its row would leave a count that promises a body never
            // written: the save fails instead.
            ShowMessageReset(QStringLiteral("erreur interne! Text=") + head);
            throw BinaryFieldError(BinaryFieldError::Kind::WriteFailed);
        }
        if (!asLoaded) {
            WriteOperatorToFile(f, row);
            continue;
        }
        loaded.Code = OperatorClassOfRow(row) == 7 ? nextFunctionCode++ : nextConstantCode++;
        WriteOperatorToFile(f, row, loaded);
        ++loaded.Row;
        ++loaded.Slot;
    }
}

std::vector<int> DefinitionBodyOrder(const std::vector<TOperatorRecord> &records)
{
    std::vector<std::int32_t> creation(records.size(), 0);
    for (std::size_t k = 0; k < records.size(); ++k)
        creation[k] = records[k].CreationOrder;
    return bodyOrder(creation);
}

void ReadDefinitionRecords(BinaryReader &f, int count, std::vector<TOperatorRecord> &records)
{
    if (count < 0 || count > FCompositeTableSize || qint64(count) * MinRecordSize > f.bytesLeft())
        throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    std::vector<TOperatorRecord> read(static_cast<std::size_t>(count));
    for (TOperatorRecord &r : read) {
        r.Head = ReadTerminatedString(f);
        r.Text = ReadTerminatedString(f);
        ReadInt32(f, r.CreationOrder);
        ReadInt32(f, r.ListOrder);
        // The flag and the two help marks are written 0 or 1; any other byte is damage (a
        // help text taken for the next field, a flag that saves back as another byte).
        ReadBool8(f, r.Flag);
        ReadBool8(f, r.HasArgHelp);
        if (r.HasArgHelp)
            r.ArgHelp = ReadTerminatedString(f);
        ReadBool8(f, r.HasShortHelp);
        if (r.HasShortHelp)
            r.ShortHelp = ReadTerminatedString(f);
        if (!acceptableHead(r.Head))
            refuse();
        // The help texts written are those found under the operator's name: a text whose key
        // names another operator would be filed under it, and the record saved without it.
        const QString key = NameOfHead(r.Head).toLower();
        if ((r.HasArgHelp && !HelpEntryHasKey(r.ArgHelp, key))
            || (r.HasShortHelp && !HelpEntryHasKey(r.ShortHelp, key)))
            refuse();
    }
    records = std::move(read);
}

namespace {

// The used and used-by lists of a stored function, as the program writes them: names of
// stored operators, each once, none empty. Every stored operator is written with the others,
// so each name is one of the file's. Nested functions are checked as well: their lists are
// written the same way (the reader bounds how deep they nest).
bool soundNameLists(const CFcomposite &g, const QSet<QString> &names)
{
    for (const TStringArray *list : {&g.UsedBy, &g.Uses}) {
        QSet<QString> seen;
        seen.reserve(list->size());
        for (const QString &name : *list) {
            if (name.isEmpty() || !names.contains(name) || seen.contains(name))
                return false;
            seen.insert(name);
        }
    }
    for (int slot = 1; slot <= g.NestedCount && slot <= MaxNestedFunctions; ++slot)
        if (const CFcomposite *nested = g.Nested[std::size_t(slot)].get();
            nested && !soundNameLists(*nested, names))
            return false;
    return true;
}

} // namespace

void ReadDefinitionBodies(BinaryReader &f, const QString &header,
                          const std::vector<TOperatorRecord> &records,
                          std::vector<TOperatorBody> &bodies)
{
    std::vector<TOperatorBody> read(records.size());
    for (int k : DefinitionBodyOrder(records)) {
        TOperatorBody &b = read[std::size_t(k)];
        ReadOperatorBody(f, header, b);
        if (b.Name != NameOfHead(records[std::size_t(k)].Head))
            refuse();
        // A stored constant's or table's value is held to the text of its definition.
        CheckStoredValue(*b.Definition, records[std::size_t(k)].Text);
    }
    QSet<QString> names;
    names.reserve(qsizetype(read.size()));
    for (const TOperatorBody &b : read)
        names.insert(b.Name);
    for (const TOperatorBody &b : read)
        if (b.Definition && !soundNameLists(*b.Definition, names))
            refuse();
    bodies = std::move(read);
}

void CheckDefinitionsFitEmptyStore(const std::vector<TOperatorRecord> &records,
                                   const std::vector<TOperatorBody> &bodies)
{
    QSet<QString> names;
    int functions = 0, constants = 0;
    for (std::size_t k = 0; k < records.size() && k < bodies.size(); ++k) {
        const QString name = NameOfHead(records[k].Head);
        if (names.contains(name))
            refuse();
        names.insert(name);
        (bodies[k].Attributes.RowClass == 7 ? functions : constants) += 1;
    }
    if (highestBuiltInCode(0) + functions > MaxStoredFunctionCode
        || highestBuiltInCode(5) + constants > operatorTable().OpCodeRanges[5].second)
        throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
}

TStoredCallForms CallFormsOfDefinitions(const std::vector<TOperatorBody> &bodies)
{
    TStoredCallForms forms;
    for (const TOperatorBody &b : bodies) {
        const TOperatorAttributes &a = b.Attributes;
        forms.insert(b.Name, StoredCallForm(a.MaxArgs, a.MinArgs, a.ExprArgs, a.TabArgs, a.Reserved));
    }
    return forms;
}

void CheckCallsBetweenDefinitions(const std::vector<TOperatorBody> &bodies)
{
    const TStoredCallForms forms = CallFormsOfDefinitions(bodies);
    for (const TOperatorBody &b : bodies)
        if (b.Definition)
            CheckStoredCalls(*b.Definition, forms);
}

void CheckNaturesBetweenDefinitions(const std::vector<TOperatorBody> &bodies)
{
    QHash<QString, const CFcomposite *> byName;
    for (const TOperatorBody &b : bodies)
        if (b.Definition)
            byName.insert(b.Name, b.Definition.get());
    for (const TOperatorBody &b : bodies) {
        if (!b.Definition)
            continue;
        // The operator it follows holds its own nature, checked in its turn (a chain of calls
        // ends at a definition whose tokens decide, or loops, where the natures are equal).
        const CFcomposite *decides = byName.value(NatureDecidingCall(*b.Definition), nullptr);
        if (decides && decides->Nature != b.Definition->Nature)
            throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
    }
}

void FinishLoadedDefinitions(const std::vector<std::pair<int, int>> &loaded,
                             const std::vector<TOperatorRecord> &records)
{
    TDefinitionStore &store = definitionStore();
    // Definitions may call each other: each is bound by name once all are in.
    for (const auto &l : loaded)
        if (CFcomposite *d = store.FCompositeTable[std::size_t(l.first) + 1].get())
            d->ResolveReferences();
    for (const auto &l : loaded)
        if (CFcomposite *d = store.FCompositeTable[std::size_t(l.first) + 1].get()) {
            d->CollectUses();
            d->RegisterDependances();
        }
    TOperatorTable &t = operatorTable();
    for (const auto &l : loaded) {
        const TOperatorRecord &r = records[std::size_t(l.second)];
        if (r.ArgHelp.isEmpty() && r.ShortHelp.isEmpty()) {
            UpdateOperatorHelp(l.first);
            continue;
        }
        if (r.HasArgHelp)
            PutArgHelpEntry(r.ArgHelp, false);
        if (r.HasShortHelp)
            PutShortHelpEntry(r.ShortHelp, false);
        const QString name = NameOfHead(r.Head);
        if (TMyComboList *words = t.OperatorCompletionList.get(); words && !words->Contains(name))
            words->AddSorted(name);
        t.CompletionMaxNameLength = std::max(t.CompletionMaxNameLength, int(name.size()));
    }
    SortArgHelpNamesByLength();
    SortHelpNamesByLength();
    BuildOperatorNamesByLength();
}

bool SaveOperatorsFile(const QString &fileName)
{
    const TDefinitionStore &store = definitionStore();
    const int count = std::min(store.DefinitionCount, int(store.DefinitionHeads.size()));
    bool tooDeep = false;
    const auto produce = [&](QIODevice &device) {
        try {
            BinaryWriter f(&device);
            WriteZString(f, QString::fromLatin1(OperatorsFileHeader));
            WriteInt32(f, count);
            // Loading stores the definitions in the order of their bodies, which is not the
            // store's after a redefinition (it makes its operator the newest): written as they
            // will be loaded, they come back as written and the file saves again as it was read.
            WriteDefinitionRecords(f, count, false, true);
            WriteDefinitionBodies(f, count, true);
            return true;
        } catch (const TableTooDeepToWrite &) {
            tooDeep = true;
            return false;
        } catch (const BinaryFieldError &) {
            return false;
        }
    };
    bool ok = false;
    try {
        ok = SaveFile(fileName, produce);
    } catch (const std::bad_alloc &) {
        ok = false;
    }
    if (!ok) {
        tableHost().ClearSaveAnimationWindow();
        dialogs().ShowMessage(tooDeep ? StoredTableTooDeepText(fileName) : CannotWriteFileText(fileName),
                              QStringLiteral("Enregistrement impossible!"));
        return false;
    }
    operatorFileState().CurrentOperatorFileName =
        ChangeFileExt(fileName, QStringLiteral(".jop"));
    AuMoinsUneFonctionMemorisee();
    tableHost().StartSaveAnimation();
    return true;
}

bool LoadOperatorsFile(QIODevice &file, const QString &fileName, bool askOnClash)
{
    BusyGuard busy;
    QByteArray bytes;
    bool read = false;
    if (auto *qfile = qobject_cast<QFile *>(&file)) {
        read = ReadOpenFile(*qfile, MaxOperatorsFileBytes, bytes);
    } else {
        read = ReadOpenDevice(file, MaxOperatorsFileBytes, bytes);
    }
    // A file not loaded shows no animation, and the window chosen for it is forgotten.
    const auto cannotOpen = [&] {
        tableHost().ClearOpenAnimationWindow();
        busy.release();
        dialogs().ShowMessage(cannotOpenText(fileName), cannotOpenCaption());
        return false;
    };
    if (!read)
        return cannotOpen();
    BinaryReader f(bytes);
    QString header;
    ReadZStringMax(f, MaxHeaderBytes, header);
    if (!IsOperatorsHeader(header)) {
        tableHost().ClearOpenAnimationWindow();
        busy.release();
        dialogs().ShowMessage(
            QStringLiteral("Le fichier %1 n'est pas un fichier d'opérateurs Jorvane valide.")
                    .arg(fileName)
                + QStringLiteral("\r\rOuverture abandonnée..."),
            QStringLiteral("Abandon!"));
        return false;
    }
    OperatorFileLoadingScope loadingFlag;

    // The whole file is read and checked before anything is merged.
    std::vector<TOperatorRecord> records;
    std::vector<TOperatorBody> bodies;
    std::vector<int> order;
    TDefinitionStore &store = definitionStore();
    // The stored definitions by name (the last of a name, as FindStoredDefinition finds it),
    // so that each record finds its clash at once.
    QHash<QString, int> storedByName;
    const auto indexStored = [&] {
        storedByName.clear();
        const int count = std::min(store.DefinitionCount, int(store.DefinitionHeads.size()));
        for (int i = 0; i < count; ++i)
            storedByName.insert(StrBeforeChar(store.DefinitionHeads[i], QLatin1Char('(')), i);
    };
    const auto storedIndex = [&](const QString &name) {
        return storedByName.value(StrBeforeChar(name, QLatin1Char('(')), -1);
    };
    indexStored();
    try {
        std::int32_t count = 0;
        ReadInt32(f, count);
        ReadDefinitionRecords(f, count, records);
        ReadDefinitionBodies(f, header, records, bodies);
        // The bodies end the file: bytes left over mean its parts were read from the wrong
        // places, whatever they made of them.
        if (!f.atEnd())
            throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
        CheckCallsBetweenDefinitions(bodies);
        if (header == QLatin1StringView(OperatorsFileHeader))
            CheckNaturesBetweenDefinitions(bodies);
        order = DefinitionBodyOrder(records);
        // What the store can take: 2,000 definitions, function codes up to 1,000, constant and
        // table codes to the end of their block; codes kept from the file in the user part.
        QSet<QString> newNames;
        int newFunctions = 0, newConstants = 0;
        for (std::size_t k = 0; k < records.size(); ++k) {
            const QString name = NameOfHead(records[k].Head);
            const TOperatorAttributes &a = bodies[k].Attributes;
            const int row = FirstUserRow(name);
            const int tableClass = row < 0 ? 0 : OperatorClassOfRow(row);
            if (tableClass != 0 && tableClass != a.RowClass
                && codeFor(tableClass, a.RowClass, a.Code) == a.Code
                && !codeInUserPart(a.Code, a.RowClass))
                refuse();
            if (storedIndex(name) >= 0 || newNames.contains(name))
                continue;
            newNames.insert(name);
            (a.RowClass == 7 ? newFunctions : newConstants) += 1;
        }
        if (store.DefinitionCount + int(newNames.size()) > FCompositeTableSize
            || NextUserCode(0) - 1 + newFunctions > MaxStoredFunctionCode
            || NextUserCode(5) - 1 + newConstants > operatorTable().OpCodeRanges[5].second)
            throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    } catch (const BinaryFieldError &) {
        return cannotOpen();
    } catch (const std::bad_alloc &) {
        return cannotOpen();
    }

    // Merging, in the order of the bodies.
    std::int32_t fileMinList = 0;
    for (std::size_t k = 0; k < records.size(); ++k)
        fileMinList = k == 0 ? records[k].ListOrder : std::min(fileMinList, records[k].ListOrder);
    std::int32_t largestList = -1;
    for (int i = 0; i < store.DefinitionCount && std::size_t(i) < store.DefinitionListOrder.size();
         ++i)
        largestList = std::max(largestList, store.DefinitionListOrder[std::size_t(i)]);
    const qint64 listShift = qint64(largestList) - fileMinList + 1;

    struct Loaded { int Index; int Record; };
    std::vector<Loaded> loaded;
    bool ask = askOnClash;
    // A file that redefines a stored operator shows the open animation only once one was
    // redefined; one that adds operators only, at its end.
    bool clashed = false;
    const auto clashFit = [](const QString &text) {
        const auto &fit = OperatorClashTextFit();
        return fit ? fit(text) : text;
    };
    // The rows replaced are written into the operator table's texts together at the end.
    std::optional<TOperatorRowBatch> rowBatch(std::in_place);
    for (int k : order) {
        const TOperatorRecord &r = records[std::size_t(k)];
        const QString name = NameOfHead(r.Head);
        const int clash = storedIndex(name);
        int answer = mrYes;
        if (clash >= 0 && ask) {
            busy.release();
            answer = dialogs().MessageDlgDSA(
                -1,
                OperatorClashText(name, clashFit(r.Head + QLatin1Char('=') + r.Text),
                                  clashFit(store.DefinitionHeads[clash] + QLatin1Char('=')
                                           + store.DefinitionTexts.value(clash))),
                QStringLiteral("Chargement d'opérateurs..."), TMsgDlgType::mtConfirmation,
                mbYes | mbNo | mbCancel | mbAll);
            busy.raise();
        }
        if (clash >= 0)
            clashed = true;
        if (answer == mrNo)
            continue;
        if (answer != mrYes && answer != mrAll)
            break; // Cancel: what was loaded stays
        if (answer == mrAll)
            ask = false;
        if (clash >= 0)
            tableHost().StartOpenAnimation();
        int index = clash;
        if (clash >= 0) {
            store.DefinitionHeads.set(clash, r.Head);
            store.DefinitionTexts.set(clash, r.Text);
            store.DefinitionFlags[std::size_t(clash)] = r.Flag;
            if (StrBeforeChar(r.Head, QLatin1Char('(')) != StrBeforeChar(name, QLatin1Char('(')))
                indexStored(); // the head no longer answers to the name
        } else {
            index = store.DefinitionCount;
            const auto u = std::size_t(index);
            while (store.DefinitionHeads.size() <= index)
                store.DefinitionHeads << QString();
            while (store.DefinitionTexts.size() <= index)
                store.DefinitionTexts << QString();
            store.DefinitionCreationOrder.resize(std::max(store.DefinitionCreationOrder.size(), u + 1));
            store.DefinitionListOrder.resize(std::max(store.DefinitionListOrder.size(), u + 1));
            store.DefinitionFlags.resize(std::max(store.DefinitionFlags.size(), u + 1));
            store.DefinitionHeads.set(index, r.Head);
            store.DefinitionTexts.set(index, r.Text);
            store.DefinitionFlags[u] = r.Flag;
            store.DefinitionCreationOrder[u] = index;
            store.DefinitionListOrder[u] =
                std::int32_t(std::clamp<qint64>(r.ListOrder + listShift, 0, INT32_MAX));
            store.DefinitionCount = index + 1;
            storedByName.insert(StrBeforeChar(r.Head, QLatin1Char('(')), index);
        }
        const int row = StoreOperatorBody(bodies[std::size_t(k)], index);
        // The list hears of each one as it comes, so that a category it fills holds only
        // what it was told of.
        if (IOperatorListHooks *list = operatorListHooks()) {
            if (clash >= 0)
                list->UpdateItem(row, r.Head);
            else
                list->InsertNewItem(row, r.Head);
        }
        loaded.push_back({index, k});
    }
    rowBatch.reset();

    if (!loaded.empty()) {
        IStoredOperatorWindows &windows = storedOperatorWindows();
        windows.DocumentModified();
        AuMoinsUneFonctionMemorisee();
        windows.StoredOperatorListsChanged();
        CompactListOrder();
        CompactCreationOrder();
        std::vector<std::pair<int, int>> pairs;
        pairs.reserve(loaded.size());
        for (const Loaded &l : loaded)
            pairs.emplace_back(l.Index, l.Record);
        FinishLoadedDefinitions(pairs, records);
    }
    operatorFileState().CurrentOperatorFileName = fileName;
    if (clashed)
        tableHost().ClearOpenAnimationWindow();
    else
        tableHost().StartOpenAnimation();
    return true;
}

} // namespace jorvane
