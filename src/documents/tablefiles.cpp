#include "documents/tablefiles.h"

#include "common/text/cp1252.h"
#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "values/evalstate.h"
#include "values/numbertext.h"
#include "values/tablefile.h"
#include "values/tablelisting.h"
#include "values/tablesizeguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>

namespace jorvane {

namespace {

// The largest table text file read: a text file's table is bounded by the characters it holds.
constexpr qint64 MaxTableTextBytes = qint64(64) * 1024 * 1024;
// "fichier texte de trop grande taille (plus de 64 Mo)".
QString TextFileTooLargeText()
{
    return QStringLiteral("fichier texte de trop grande taille (plus de %1 Mo)").arg(MaxTableTextBytes / (1024 * 1024));
}
// A workbook's table holds at most this many values, as the Excel text it goes through: the
// workbook format holds 65,536 rows.
constexpr qint64 MaxExcelValues = MaxTableElements;
// A spreadsheet conversion that takes longer than this has hung.
constexpr int ConversionTimeoutMs = 120000;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xA0);
}

// Blanks of a blank line: these, carriage return and line feed.
bool isBlankLine(QStringView line)
{
    return std::all_of(line.begin(), line.end(), [](QChar c) {
        return isBlank(c) || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    });
}

// A message quotes at most this many characters of a file's text.
constexpr int MaxQuotedChars = 40;

// The characters of Text a message quotes: at most MaxQuotedChars, those the nested form leaves
// out skipped when Nested, "..." at the end of a longer text. Linear in what it quotes.
QString quotedText(QStringView text, bool nested = false);

QString conversionFailureText(int line, QStringView token)
{
    return QStringLiteral("échec de conversion d'une valeur numérique du fichier source (ligne "
                          "%1, texte source de l'échec='%2')")
        .arg(line)
        .arg(quotedText(token));
}

QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')),
                                     name.lastIndexOf(QLatin1Char('\\')));
    return dot > slash ? name.mid(dot) : QString();
}

QString withExtension(const QString &name, const QString &extension)
{
    const QString current = extensionOf(name);
    return name.left(name.size() - current.size()) + extension;
}

// Runs soffice with Arguments in Folder; true when it ended well.
bool runSoffice(const QStringList &arguments, const QString &folder)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    if (!process.waitForFinished(ConversionTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Converts Source into Folder with the filter Format; the converted file's path, or empty.
QString convertInto(const QString &source, const QString &folder, const QString &format,
                    const QString &extension, const QStringList &extra = {})
{
    QStringList arguments{QStringLiteral("--headless")};
    arguments << extra << QStringLiteral("--convert-to") << format << QStringLiteral("--outdir")
              << folder << QFileInfo(source).absoluteFilePath();
    if (!runSoffice(arguments, folder))
        return QString();
    const QString converted =
        QDir(folder).filePath(QFileInfo(source).completeBaseName() + extension);
    return QFileInfo(converted).isFile() ? converted : QString();
}

// Tab-separated, double quotes around texts, UTF-8.
const QString TabTextFilter = QStringLiteral("Text - txt - csv (StarCalc):9,34,76");

// Copies the converted file over Target through the save helper.
bool replaceWith(const QString &converted, const QString &target, qint64 maxBytes)
{
    QByteArray bytes;
    return !converted.isEmpty() && ReadRegularFile(converted, maxBytes, bytes)
           && SaveBytesToFile(target, bytes);
}

// The values a text form of Table holds: one for each element without elements of its own.
qint64 textValueCountOfTable(const TDynVarArray &table)
{
    qint64 values = 0;
    std::vector<const TDynVarArray *> stack = {&table};
    while (!stack.empty()) {
        const TDynVarArray *node = stack.back();
        stack.pop_back();
        if (node->Count() == 0)
            ++values;
        for (int k = 0; k < node->Count(); ++k)
            if (const TDynVarArray *child = node->GetChild(k))
                stack.push_back(child);
    }
    return values;
}

} // namespace

QString DecodeTableText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Cp1252ToString(bytes);
}

namespace {

// Characters the nested form leaves out wherever they are: blanks, line ends and NUL.
bool isNestedSkipped(QChar c)
{
    return c == QChar(0) || c == QLatin1Char('\t') || c == QLatin1Char('\n')
           || c == QLatin1Char('\r') || c == QLatin1Char(' ') || c == QChar(0xA0);
}

// The nested form's shape as its brackets give it: each value's place (its index at each
// level) and each level's size, the largest index it reaches plus one.
struct NestedShape {
    std::vector<int> Sizes{0}, Indexes{0};
    int Largest = 0;
    qint64 Values = 0;
};

// Whether Text may be a value of a text table, the characters the nested form leaves out
// skipped when Nested: at most MaxTableValueChars characters, each one a number's text may
// hold. A value that is not is refused as the text is measured, before its table is made.
bool mayBeTableValue(QStringView text, bool nested)
{
    qsizetype kept = 0;
    for (QChar c : text) {
        if (nested && isNestedSkipped(c))
            continue;
        if (++kept > MaxTableValueChars || !IsTableValueChar(c))
            return false;
    }
    return true;
}

QString quotedText(QStringView text, bool nested)
{
    QString quoted;
    for (QChar c : text) {
        if (nested && isNestedSkipped(c))
            continue;
        if (quoted.size() == MaxQuotedChars)
            return quoted.left(MaxQuotedChars - 3) + QStringLiteral("...");
        quoted += c;
    }
    return quoted;
}

// Where Position lies in Source, for a message: "ligne L, caractère C", both counted from 1.
QString placeText(const QString &source, qsizetype position)
{
    qsizetype line = 1, lineStart = 0;
    for (qsizetype p = 0; p < position; ++p)
        if (source[p] == QLatin1Char('\n')) {
            ++line;
            lineStart = p + 1;
        }
    return QStringLiteral("ligne %1, caractère %2").arg(line).arg(position - lineStart + 1);
}

// A value of the nested form that does not convert, from Begin in Source to End.
QString nestedConversionFailureText(const QString &source, qsizetype begin, qsizetype end)
{
    while (begin < end && isNestedSkipped(source[begin]))
        ++begin;
    return QStringLiteral("échec de conversion d'une valeur numérique du fichier source (%1, texte "
                          "source de l'échec='%2')")
        .arg(placeText(source, begin), quotedText(QStringView(source).mid(begin, end - begin), true));
}

// Walks the nested form of Source, the characters left out skipped: Visit(Depth, Indexes,
// Begin, End) sees each value, its text the characters from Begin to End less those left out,
// and stops the walk by giving false, as a nesting deeper than a table holds does (false,
// with TableTooDeepText) and text outside the table's brackets (false, with a message that
// quotes it when it follows the bracket that closes the table). The walk allocates nothing for
// a value: a first walk measures the table before any of it is made, a second one fills it.
template <typename Visit>
bool walkNestedText(const QString &source, NestedShape &shape, Visit &&visit)
{
    std::vector<int> &sizes = shape.Sizes, &indexes = shape.Indexes;
    int &largest = shape.Largest;
    int depth = 0;
    const qsizetype n = source.size();
    const auto next = [&](qsizetype p) {
        while (p < n && isNestedSkipped(source[p]))
            ++p;
        return p;
    };
    // A "]" back to a level above the deepest one starts the levels below it again: each
    // deeper level but the deepest at -1, the deepest at 0. The levels between are set as the
    // walk enters them again (resetFrom up to resetTo), so that a "]" costs the same at any
    // depth.
    int resetFrom = std::numeric_limits<int>::max(), resetTo = 0;
    const auto closeBracket = [&] {
        --depth;
        if (depth >= 1 && depth < largest) {
            resetFrom = depth + 1;
            resetTo = largest;
            indexes[std::size_t(largest)] = 0;
        }
    };
    bool opened = false;
    qsizetype i = next(0);
    while (i < n) {
        const QChar c = source[i];
        // The table is the text's first "[" and what follows it up to its "]": what stands
        // outside it would be read at no place of the table (below its first level).
        if (depth == 0) {
            if (opened)
                evalState().ErrorText =
                    QStringLiteral("texte après le crochet fermant du tableau (%1, texte source='%2')")
                        .arg(placeText(source, i), quotedText(QStringView(source).mid(i), true));
            if (opened || c != QLatin1Char('['))
                return false;
            opened = true;
        }
        if (c == QLatin1Char('[')) {
            if (depth > 0 && depth < largest) {
                int &index = indexes[std::size_t(depth)];
                ++index;
                sizes[std::size_t(depth)] = std::max(sizes[std::size_t(depth)], index + 1);
            }
            ++depth;
            // As deep as a table file holds, and no deeper: a deeper table is none the program
            // keeps, and its levels would cost memory without values.
            if (depth >= MaxTableFileDepth) {
                evalState().ErrorText = TableTooDeepText();
                return false;
            }
            if (std::size_t(depth) >= sizes.size()) {
                sizes.push_back(1);
                indexes.push_back(0);
            }
            largest = std::max(largest, depth);
            if (depth >= resetFrom) {
                if (depth < resetTo)
                    indexes[std::size_t(depth)] = -1;
                resetFrom = depth + 1;
            }
            i = next(i + 1);
        } else if (c == QLatin1Char(']')) {
            closeBracket();
            i = next(i + 1);
        } else if (c == QLatin1Char(';')) {
            i = next(i + 1);
        } else {
            // A run of values up to the "]" that ends it.
            for (;;) {
                qsizetype end = i;
                while (end < n && source[end] != QLatin1Char(';') && source[end] != QLatin1Char(']'))
                    ++end;
                ++shape.Values;
                if (!visit(depth, indexes, i, end))
                    return false;
                if (end < n && source[end] == QLatin1Char(';')) {
                    if (depth >= 1) {
                        int &index = indexes[std::size_t(depth)];
                        ++index;
                        sizes[std::size_t(depth)] = std::max(sizes[std::size_t(depth)], index + 1);
                    }
                    i = end + 1;
                    continue;
                }
                i = end;
                break;
            }
        }
    }
    return true;
}

QString withoutNestedSkipped(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (!isNestedSkipped(c))
            kept += c;
    return kept;
}

// The nested form with at most MaxValues values (and nodes); a text file's table is further
// bounded by its characters and by the elements a text table holds, both measured before the
// table is made. A null Result only checks the text: every value read, no table made.
bool readNestedTextTable(const QString &source, TDynVarArray *result, qint64 maxValues)
{
    if (result)
        *result = TDynVarArray();
    qsizetype kept = 0;
    QChar last;
    for (QChar c : source)
        if (!isNestedSkipped(c)) {
            ++kept;
            last = c;
        }
    if (kept <= 1 || last != QLatin1Char(']'))
        return false;
    // First the shape alone, the values counted, not read; a value that cannot be a number's
    // text (too long, or with a character no number has) is refused as it is met.
    NestedShape shape;
    if (!walkNestedText(source, shape, [&](int, const std::vector<int> &, qsizetype begin, qsizetype end) {
            if (!mayBeTableValue(QStringView(source).mid(begin, end - begin), true)) {
                evalState().ErrorText = nestedConversionFailureText(source, begin, end);
                return false;
            }
            return shape.Values <= maxValues || TableSizeGuard(shape.Values);
        }))
        return false;
    if (shape.Values == 0)
        return false;
    // The rectangular table has the product of the level sizes as its last level: guard it
    // before it is made. Its writer writes at least a character for each node (a value, or the
    // brackets of a row), so that a table of more nodes than the text has characters is none
    // it wrote: refused, the memory it takes staying in proportion to the text.
    const qint64 bound = std::min<qint64>(maxValues, kept);
    qint64 nodes = 0, product = 1;
    for (int level = 1; level <= shape.Largest; ++level) {
        product = std::min<qint64>(product * shape.Sizes[std::size_t(level)], bound + 1);
        nodes = std::min<qint64>(nodes + product, bound + 1);
    }
    if (nodes > bound && (nodes <= maxValues || !TableSizeGuard(nodes)))
        return false;
    if (nodes + 1 > MaxTableFileElements) {
        evalState().ErrorText = TableTooLargeText();
        return false;
    }
    // Made level by level from the deepest (the bounds above, not the size of a table built,
    // limit it): each node of a level is a copy of the one below, made once.
    TDynVarArray table;
    for (int level = result ? shape.Largest : 0; level >= 1; --level) {
        TDynVarArray node;
        const int size = shape.Sizes[std::size_t(level)];
        node.Children().reserve(std::size_t(size));
        for (int k = 0; k < size; ++k)
            node.Children().push_back(std::make_unique<TDynVarArray>(table));
        table = std::move(node);
    }
    // Then the values, each put in its place as it is read.
    NestedShape filled;
    std::vector<int> path;
    if (!walkNestedText(source, filled,
                        [&](int depth, const std::vector<int> &indexes, qsizetype begin, qsizetype end) {
                            // Blanks around a value are left out without a copy of it.
                            while (begin < end && isNestedSkipped(source[begin]))
                                ++begin;
                            while (end > begin && isNestedSkipped(source[end - 1]))
                                --end;
                            const QStringView token = QStringView(source).mid(begin, end - begin);
                            bool ok = false;
                            const TComplexData value = std::any_of(token.begin(), token.end(), isNestedSkipped)
                                                           ? StrToTableValue(withoutNestedSkipped(token), ok)
                                                           : StrToTableValue(QString::fromRawData(token.data(), token.size()), ok);
                            if (!ok) {
                                evalState().ErrorText = nestedConversionFailureText(source, begin, end);
                                return false;
                            }
                            if (result) {
                                path.assign(indexes.begin() + 1, indexes.begin() + 1 + std::max(depth, 0));
                                SetTableItemValue(&table, path, value);
                            }
                            return true;
                        }))
        return false;
    // The table has the first level's size of children, at least one once a "[" was read.
    if (!result)
        return shape.Largest >= 1;
    if (table.Count() == 0)
        return false;
    *result = std::move(table);
    return true;
}

// The column form's shape: the rows of each block, and whether the text is in the nested form
// instead (line 1 starting with "[").
struct ColumnShape {
    bool Nested = false;
    bool Blocks = false;
    std::vector<int> BlockRows;
};

// Walks the lines of the column form: Row(LineNumber, Line) for each line that makes a row
// (one holding a value), NewBlock() before the first row of each block after the first.
// False as soon as one of them gives false.
template <typename Row, typename NewBlock>
bool walkColumnText(const QString &text, Row &&row, NewBlock &&newBlock)
{
    int blankLines = 0, rows = 0;
    int lineNumber = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = n;
        const QStringView line = QStringView(text).mid(start, end - start);
        start = end + 1;
        ++lineNumber;
        const bool blank = isBlankLine(line);
        if (rows > 0 && blank) {
            ++blankLines;
            continue;
        }
        if (blank)
            continue;
        if (blankLines > 0) {
            blankLines = 0;
            if (!newBlock())
                return false;
        }
        ++rows;
        if (!row(lineNumber, line))
            return false;
    }
    return true;
}

// The start and end of the value at or after I in Line (Begin == Line's size when none).
void nextColumnToken(QStringView line, qsizetype i, qsizetype &begin, qsizetype &end)
{
    const qsizetype m = line.size();
    while (i < m && (isBlank(line[i]) || line[i] == QLatin1Char('\r')))
        ++i;
    begin = end = i;
    while (end < m && !isBlank(line[end]) && line[end] != QLatin1Char('\r'))
        ++end;
}

qint64 columnTokenCount(QStringView line)
{
    qint64 count = 0;
    for (qsizetype begin = 0, end = 0; nextColumnToken(line, end, begin, end), begin < line.size();)
        ++count;
    return count;
}

// The column form with at most MaxValues values, and at most the elements a text table holds:
// both counted before the table is made. A null Result only checks the text, as above.
bool readTextTable(const QString &text, TDynVarArray *result, qint64 maxValues)
{
    if (result)
        *result = TDynVarArray();
    // First the shape: the values and rows counted, none read.
    ColumnShape shape;
    shape.BlockRows.push_back(0);
    qint64 values = 0, nodes = 1;
    bool fits = walkColumnText(
        text,
        [&](int lineNumber, QStringView line) {
            qsizetype begin = 0, end = 0;
            nextColumnToken(line, 0, begin, end);
            if (lineNumber == 1 && line[begin] == QLatin1Char('[')) {
                shape.Nested = true;
                return false;
            }
            qint64 count = 0;
            for (qsizetype b = 0, e = 0; nextColumnToken(line, e, b, e), b < line.size(); ++count)
                if (!mayBeTableValue(line.mid(b, e - b), false)) {
                    evalState().ErrorText = conversionFailureText(lineNumber, line.mid(b, e - b));
                    return false;
                }
            values += count;
            // A row of one value is a leaf of its block, a longer one a node of its own.
            nodes += count == 1 ? 1 : count + 1;
            ++shape.BlockRows.back();
            if (values > maxValues && !TableSizeGuard(maxValues + 1))
                return false;
            if (nodes + (shape.Blocks ? qint64(shape.BlockRows.size()) : 0) > MaxTableFileElements) {
                evalState().ErrorText = TableTooLargeText();
                return false;
            }
            return true;
        },
        [&] {
            shape.Blocks = true;
            shape.BlockRows.push_back(0);
            return true;
        });
    if (shape.Nested)
        return readNestedTextTable(text, result, maxValues);
    if (!fits || values == 0)
        return false;
    // Then the table, every list of children made to its size at once (the values alone read
    // when only the text is checked).
    const bool build = result != nullptr;
    TDynVarArray tables, *block = &tables;
    std::size_t blockIndex = 0;
    const auto startBlock = [&] {
        if (!build)
            return true;
        block = &tables.AppendChild();
        block->Children().reserve(std::size_t(shape.BlockRows[blockIndex++]));
        return true;
    };
    if (build && shape.Blocks) {
        tables.Children().reserve(shape.BlockRows.size());
        startBlock();
    } else if (build) {
        tables.Children().reserve(std::size_t(shape.BlockRows.front()));
    }
    if (!walkColumnText(
            text,
            [&](int lineNumber, QStringView line) {
                TDynVarArray *row = block;
                if (build) {
                    const qint64 count = columnTokenCount(line);
                    if (count > 1) {
                        row = &block->AppendChild();
                        row->Children().reserve(std::size_t(count));
                    }
                }
                for (qsizetype begin = 0, end = 0; nextColumnToken(line, end, begin, end), begin < line.size();) {
                    bool ok = false;
                    const TComplexData value =
                        StrToTableValue(QString::fromRawData(line.data() + begin, end - begin), ok);
                    if (!ok) {
                        evalState().ErrorText = conversionFailureText(lineNumber, line.mid(begin, end - begin));
                        return false;
                    }
                    if (build)
                        row->AppendChild(TDynVarArray(value));
                }
                return true;
            },
            startBlock))
        return false;
    if (!build)
        return true;
    *result = std::move(tables);
    return result->Count() > 0;
}

// The bytes of Text in UTF-8, as a text table is written.
qint64 utf8Size(QStringView text)
{
    qint64 bytes = 0;
    for (QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 || c.isSurrogate() ? 2 : 3;
    return bytes;
}

// Whether openfile_tab reads Text back from a file of its kind, and why not: its reader's
// checks, without the table made.
bool textReadsBack(const QString &text, qint64 maxValues, QString *reason)
{
    QString why;
    if (utf8Size(text) > MaxTableTextBytes) {
        why = TextFileTooLargeText();
    } else {
        const QString errorBefore = evalState().ErrorText;
        evalState().ErrorText.clear();
        const bool ok = readTextTable(text, nullptr, maxValues);
        why = evalState().ErrorText;
        evalState().ErrorText = errorBefore;
        if (ok)
            return true;
    }
    if (reason)
        *reason = why;
    return false;
}

} // namespace

bool ReadNestedTextTable(const QString &text, TDynVarArray &result)
{
    return readNestedTextTable(text, &result, std::numeric_limits<qint64>::max());
}

bool ReadTextTable(const QString &text, TDynVarArray &result)
{
    return readTextTable(text, &result, std::numeric_limits<qint64>::max());
}

QString TableFileText(const TDynVarArray &table)
{
    const int depth = table.Depth();
    QString text;
    if (depth >= 1 && depth <= 3)
        text = TableToTabText(&table);
    else if (depth > 3)
        text = TableToNestedText(&table);
    return text + QStringLiteral("\r\n");
}

bool TableTextReadsBack(const QString &text, QString *why)
{
    return textReadsBack(text, std::numeric_limits<qint64>::max(), why);
}

bool ExcelTextFits(const QString &text)
{
    qint64 values = 0;
    bool inValue = false;
    for (QChar c : text) {
        const bool blank = isBlank(c) || c == QLatin1Char('\r') || c == QLatin1Char('\n');
        values += !blank && !inValue;
        inValue = !blank;
    }
    return values <= MaxExcelValues || TableSizeGuard(values);
}

bool ExcelToText(const QString &source, const QString &target)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    return replaceWith(convertInto(source, folder.path(), QStringLiteral("txt:") + TabTextFilter,
                                   QStringLiteral(".txt")),
                       target, MaxTableTextBytes);
}

bool TextToExcel(const QString &source, const QString &target)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    return replaceWith(convertInto(source, folder.path(), QStringLiteral("xls:MS Excel 97"),
                                   QStringLiteral(".xls"),
                                   {QStringLiteral("--infilter=") + TabTextFilter}),
                       target, MaxTableTextBytes * 4);
}

// The busy cursor is off while the question is on screen; the answer given is the one kept
// when the user silences the question.
namespace {
bool askYesNo(int id, const QString &text, const QString &caption)
{
    const BusyPause pause;
    return dialogs().MessageDlgDSA(id, text, caption, TMsgDlgType::mtConfirmation,
                                   mbYes | mbNo) == mrYes;
}
} // namespace

bool AskExcelLoad()
{
    return askYesNo(ExcelLoadDialogId,
                    QStringLiteral("Vous êtes sur le point d'essayer de charger un tableau à "
                                   "partir d'un fichier au format Excel.\n\r"
                                   "Ceci nécessite la présence du tableur LibreOffice Calc sur "
                                   "votre système.\n\r"
                                   "En cas de succès le tableau sera construit à partir de la "
                                   "feuille active du classeur.\n\r\r"
                                   "Êtes-vous sûr de vouloir continuer?"),
                    QStringLiteral("Chargement d'un fichier au format Excel"));
}

bool AskExcelSave()
{
    return askYesNo(ExcelSaveDialogId,
                    QStringLiteral("Vous êtes sur le point d'essayer de sauvegarder un tableau "
                                   "dans un fichier au format Excel.\n\r"
                                   "Ceci nécessite la présence du tableur LibreOffice Calc sur "
                                   "votre système.\n\r\r"
                                   "Êtes-vous sûr de vouloir continuer?"),
                    QStringLiteral("Sauvegarde d'un tableau dans un fichier au format Excel"));
}

TableFileDialogs &tableFileDialogs()
{
    static TableFileDialogs d;
    return d;
}

QString TableFileNameToSave(const QString &name)
{
    const QString extension = extensionOf(name);
    if (extension == QLatin1String(".jtb") || extension == QLatin1String(".xls")
        || extension == QLatin1String(".txt"))
        return name;
    return withExtension(name, QStringLiteral(".jtb"));
}

void TFOpenTableFile::reportCannotOpen(const QString &name)
{
    const QString shown = QFileInfo(name).isAbsolute() ? name : QDir::current().filePath(name);
    dialogs().ShowMessage(QStringLiteral("Le fichier") + QLatin1Char(' ') + shown
                              + QLatin1Char('\r')
                              + QStringLiteral("ne peut être ouvert ou n'a pas la structure des "
                                               "fichiers de tableau."),
                          QStringLiteral("Impossible d'ouvrir le fichier de tableau spécifié!"));
    FileName = shown;
}

// At least as many elements as the text of Bytes makes, counted on the bytes themselves before
// they are decoded: a text of millions of values is then refused without a copy of it as
// characters (twice its bytes), let alone its table. Only ASCII counts, which both encodings of
// a text table read alike: runs of characters between ASCII blanks (each holds at least one
// value, an other blank at most splitting it) and, in the nested form, the ";" after a value;
// a run of bytes above 127 alone may be blanks and counts for nothing. The table itself adds 1.
qint64 TextTableElementsAtLeast(const QByteArray &bytes)
{
    const auto asciiBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto high = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    const qsizetype n = bytes.size();
    const char *b = bytes.constData();
    qsizetype i = 0;
    while (i < n && (b[i] == ' ' || b[i] == '\t' || b[i] == '\r'))
        ++i;
    qint64 count = 1;
    // A text that starts with other characters (a byte order mark, a no-break space) may be
    // either form: no bound is drawn from it.
    if (i < n && high(b[i]))
        return count;
    if (i < n && b[i] == '[') {
        // The nested form: a ";" after a value within brackets starts another element of its row.
        char last = 0;
        qint64 depth = 0;
        for (; i < n; ++i) {
            const char c = b[i];
            if (asciiBlank(c) || c == 0)
                continue;
            if (c == '[')
                ++depth;
            else if (c == ']')
                --depth;
            else if (c == ';' && depth >= 1 && last != 0 && last != '[' && last != ']' && last != ';' && !high(last))
                ++count;
            last = c;
        }
        return count;
    }
    bool counted = false;
    for (i = 0; i < n; ++i) {
        const char c = b[i];
        if (asciiBlank(c)) {
            counted = false;
        } else if (!counted && !high(c)) {
            ++count;
            counted = true;
        }
    }
    return count;
}

bool TFOpenTableFile::readTextBytes(const QString &path, const QString &name, QByteArray &bytes)
{
    QFile file;
    if (OpenRegularFile(file, path) && file.size() > MaxTableTextBytes) {
        evalState().ErrorText = TextFileTooLargeText();
        return false;
    }
    if (!file.isOpen() || !ReadOpenFile(file, MaxTableTextBytes, bytes)) {
        reportCannotOpen(name);
        return false;
    }
    return true;
}

bool TFOpenTableFile::ReadTableFile(const QString &name)
{
    Table = TDynVarArray();
    const BusyGuard busy;
    const QString extension = extensionOf(name);
    try {
        if (extension == QLatin1String(".jtb")) {
            QFile probe;
            if (!OpenRegularFile(probe, name)) {
                reportCannotOpen(name);
                return false;
            }
            probe.close();
            const QString errorBefore = evalState().ErrorText;
            if (jorvane::ReadTableFile(name, Table))
                return true;
            // A refused table has said why; a damaged file has not.
            if (evalState().ErrorText == errorBefore)
                reportCannotOpen(name);
            return false;
        }
        if (extension == QLatin1String(".xls")) {
            if (!AskExcelLoad())
                return false;
            QTemporaryDir folder;
            const QString temporary = folder.filePath(QStringLiteral("tempxls.txt"));
            QByteArray bytes;
            if (!folder.isValid() || !ExcelToText(name, temporary)
                || !readTextBytes(temporary, name, bytes))
                return false;
            return readTextTable(DecodeTableText(bytes), &Table, MaxExcelValues);
        }
        QByteArray bytes;
        if (!readTextBytes(name, name, bytes))
            return false;
        if (TextTableElementsAtLeast(bytes) > MaxTableFileElements) {
            evalState().ErrorText = TableTooLargeText();
            return false;
        }
        const QString text = DecodeTableText(bytes);
        bytes = QByteArray();
        return ReadTextTable(text, Table);
    } catch (const std::bad_alloc &) {
        Table = TDynVarArray();
        reportCannotOpen(name);
        return false;
    }
}

bool TFOpenTableFile::ChargerUnTableau(const QString &name)
{
    FileName.clear();
    QString chosen = name;
    if (chosen.isEmpty()) {
        if (!tableFileDialogs().AskOpenName)
            return false;
        chosen = tableFileDialogs().AskOpenName();
    } else if (!QFileInfo::exists(chosen)) {
        return false;
    }
    if (chosen.isEmpty() || chosen == QLatin1String(".jtb"))
        return false;
    if (!ReadTableFile(chosen))
        return false;
    FileName = chosen;
    return true;
}

bool TFOpenTableFile::WriteTableToFile(const QString &name, const TDynVarArray &table)
{
    const BusyGuard busy;
    const QString extension = extensionOf(name);
    const int depth = table.Depth();
    // A table its reader would refuse is not written: the file would not open again. A table
    // file holds as many elements as a text table and no deeper nesting than its reader takes;
    // a text file holds what its bytes hold, read back as its reader reads it; an Excel
    // workbook at most the values its reader takes, and the warning says so before anything is
    // written.
    if (QString why; extension == QLatin1String(".jtb") && !TableFileTakes(table, &why)) {
        evalState().ErrorText = why;
        return false;
    }
    if (extension == QLatin1String(".xls") && !TableSizeGuard(textValueCountOfTable(table)))
        return false;
    bool ok = false;
    try {
        if (extension == QLatin1String(".jtb")) {
            ok = WriteTableFile(name, table);
        } else if (extension == QLatin1String(".xls")) {
            if (!AskExcelSave())
                return false;
            QTemporaryDir folder;
            const QString temporary = folder.filePath(QStringLiteral("tempxls.txt"));
            QString text = TableToTabText(&table);
            if (depth <= 3)
                text += QStringLiteral("\r\n");
            ok = folder.isValid() && SaveBytesToFile(temporary, text.toUtf8())
                 && TextToExcel(temporary, name);
        } else {
            const QString text = TableFileText(table);
            // A single value writes its empty line, which no reader takes as a table.
            QString why;
            if (table.Count() > 0 && !TableTextReadsBack(text, &why)) {
                evalState().ErrorText =
                    QStringLiteral("tableau non enregistré: le fichier texte ne pourrait pas être relu")
                    + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')'));
                return false;
            }
            ok = SaveBytesToFile(name, text.toUtf8());
        }
    } catch (const std::bad_alloc &) {
        ok = false;
    }
    if (!ok)
        reportCannotOpen(name);
    return ok;
}

bool TFOpenTableFile::writeChecked(const QString &name, const TDynVarArray &table)
{
    if (!WriteTableToFile(name, table))
        return false;
    FileName = name;
    return true;
}

bool TFOpenTableFile::EcrireUnTableau(const TDynVarArray &table, const QString &name)
{
    const int depth = table.Depth();
    const auto refuseDeepExcel = [] {
        dialogs().MessageDlgDSA(
            ExcelDepthDialogId,
            QStringLiteral("Vous êtes sur le point d'essayer de sauvegarder un tableau dont le "
                           "nombre de\n\rdimensions est supérieur à 3 dans un fichier au format "
                           "Excel.\n\r\rImpossible!"),
            QStringLiteral("Sauvegarde du tableau dans un fichier au format Excel impossible!"),
            TMsgDlgType::mtWarning, mbOK);
    };
    if (!name.isEmpty()) {
        const QString target = TableFileNameToSave(name);
        if (depth > 3 && extensionOf(target) == QLatin1String(".xls")) {
            refuseDeepExcel();
            return false;
        }
        if (target == QLatin1String(".jtb"))
            return false;
        return writeChecked(target, table);
    }
    if (!tableFileDialogs().AskSaveName)
        return false;
    QString proposed = QStringLiteral("Tableau.jtb");
    bool excelAllowed = true;
    for (;;) {
        const QString chosen = tableFileDialogs().AskSaveName(proposed, excelAllowed);
        if (chosen.isEmpty() || chosen == QLatin1String(".jtb"))
            return false;
        if (depth > 3 && extensionOf(chosen) == QLatin1String(".xls")) {
            refuseDeepExcel();
            proposed = withExtension(chosen, QStringLiteral(".jtb"));
            excelAllowed = false;
            continue;
        }
        return writeChecked(chosen, table);
    }
}

} // namespace jorvane
