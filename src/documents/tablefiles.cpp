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

namespace jorvane {

namespace {

// The largest table text file read: a text file's table is bounded by the characters it holds.
constexpr qint64 MaxTableTextBytes = qint64(64) * 1024 * 1024;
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

QString conversionFailureText(int line, const QString &token)
{
    return QStringLiteral("échec de conversion d'une valeur numérique du fichier source (ligne "
                          "%1, texte source de l'échec='%2')")
        .arg(line)
        .arg(token);
}

// Counts the values read against the limit; false (after the size warning) past it.
bool countValue(qint64 &count, qint64 maxValues)
{
    ++count;
    return count <= maxValues || TableSizeGuard(count);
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

// Sizes of the nested form's levels, and each value with where it goes.
struct NestedValue {
    std::vector<int> Path;
    TComplexData Value;
};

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

// The nested form with at most MaxValues values (and nodes); a text file's table is further
// bounded by its characters.
bool readNestedTextTable(const QString &source, TDynVarArray &result, qint64 maxValues)
{
    result = TDynVarArray();
    QString text;
    text.reserve(source.size());
    for (QChar c : source)
        if (c != QChar(0) && c != QLatin1Char('\t') && c != QLatin1Char('\n')
            && c != QLatin1Char('\r') && c != QLatin1Char(' ') && c != QChar(0xA0))
            text += c;
    if (text.size() <= 1 || !text.endsWith(QLatin1Char(']')))
        return false;
    // The values are collected with their paths and the table is shaped once at the end:
    // growing it value by value would walk the whole table for every value.
    std::vector<int> sizes{0}, indexes{0};
    std::vector<NestedValue> values;
    int depth = 0, largest = 0;
    qint64 count = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto closeBracket = [&] {
        --depth;
        if (depth >= 1 && depth < largest) {
            for (int level = depth + 1; level <= largest - 1; ++level)
                indexes[std::size_t(level)] = -1;
            indexes[std::size_t(largest)] = 0;
        }
    };
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('[')) {
            if (depth > 0 && depth < largest) {
                int &index = indexes[std::size_t(depth)];
                ++index;
                sizes[std::size_t(depth)] = std::max(sizes[std::size_t(depth)], index + 1);
            }
            ++depth;
            if (std::size_t(depth) >= sizes.size()) {
                sizes.push_back(1);
                indexes.push_back(0);
            }
            largest = std::max(largest, depth);
            ++i;
        } else if (c == QLatin1Char(']')) {
            closeBracket();
            ++i;
        } else if (c == QLatin1Char(';')) {
            ++i;
        } else {
            // A run of values up to the "]" that ends it.
            for (;;) {
                qsizetype end = i;
                while (end < n && text[end] != QLatin1Char(';') && text[end] != QLatin1Char(']'))
                    ++end;
                bool ok = false;
                const TComplexData value = StrToTableValue(text.mid(i, end - i), ok);
                if (!ok) {
                    evalState().ErrorText =
                        QStringLiteral("échec de conversion d'une valeur numérique du fichier "
                                       "source (texte source de l'échec='%1')")
                            .arg(text);
                    return false;
                }
                if (!countValue(count, maxValues))
                    return false;
                values.push_back({std::vector<int>(indexes.begin() + 1,
                                                   indexes.begin() + 1 + std::max(depth, 0)),
                                  value});
                if (end < n && text[end] == QLatin1Char(';')) {
                    if (depth >= 1) {
                        int &index = indexes[std::size_t(depth)];
                        ++index;
                        sizes[std::size_t(depth)] =
                            std::max(sizes[std::size_t(depth)], index + 1);
                    }
                    i = end + 1;
                    continue;
                }
                i = end;
                break;
            }
        }
    }
    if (values.empty())
        return false;
    // The rectangular table has the product of the level sizes as its last level: guard it
    // before it is made. Its writer writes at least a character for each node (a value, or the
    // brackets of a row), so that a table of more nodes than the text has characters is none
    // it wrote: refused, the memory it takes staying in proportion to the text.
    const qint64 bound = std::min<qint64>(maxValues, text.size());
    qint64 nodes = 0, product = 1;
    for (int level = 1; level <= largest; ++level) {
        product = std::min<qint64>(product * sizes[std::size_t(level)], bound + 1);
        nodes = std::min<qint64>(nodes + product, bound + 1);
    }
    if (nodes > bound && (nodes <= maxValues || !TableSizeGuard(nodes)))
        return false;
    // Made level by level from the deepest (the bound above, not the size of a table built,
    // limits it): each node of a level is a copy of the one below.
    TDynVarArray table;
    for (int level = largest; level >= 1; --level) {
        TDynVarArray node;
        node.SetCount(sizes[std::size_t(level)]);
        for (int k = 0; k < node.Count(); ++k)
            *node.GetChild(k) = table;
        table = std::move(node);
    }
    for (const NestedValue &v : values)
        SetTableItemValue(&table, v.Path, v.Value);
    if (table.Count() == 0)
        return false;
    result = std::move(table);
    return true;
}

// The column form with at most MaxValues values.
bool readTextTable(const QString &text, TDynVarArray &result, qint64 maxValues)
{
    result = TDynVarArray();
    TDynVarArray tables, block;
    bool threeD = false;
    int blankLines = 0;
    qint64 count = 0;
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
        if (block.Count() > 0 && blank) {
            ++blankLines;
            continue;
        }
        if (!blank && blankLines > 0) {
            blankLines = 0;
            if (block.Count() > 0) {
                threeD = true;
                tables.AppendChild(std::move(block));
                block = TDynVarArray();
            }
        }
        TDynVarArray row;
        qsizetype i = 0;
        const qsizetype m = line.size();
        bool first = true;
        while (i < m) {
            while (i < m && (isBlank(line[i]) || line[i] == QLatin1Char('\r')))
                ++i;
            if (i >= m)
                break;
            qsizetype tokenEnd = i;
            while (tokenEnd < m && !isBlank(line[tokenEnd]) && line[tokenEnd] != QLatin1Char('\r'))
                ++tokenEnd;
            const QString token = line.mid(i, tokenEnd - i).toString();
            if (first && lineNumber == 1 && token.startsWith(QLatin1Char('[')))
                return readNestedTextTable(text, result, maxValues);
            first = false;
            bool ok = false;
            const TComplexData value = StrToTableValue(token, ok);
            if (!ok) {
                evalState().ErrorText = conversionFailureText(lineNumber, token);
                return false;
            }
            if (!countValue(count, maxValues))
                return false;
            row.AppendChild(TDynVarArray(value));
            i = tokenEnd;
        }
        if (row.Count() == 1)
            block.AppendChild(TDynVarArray(row.GetChild(0)->Value));
        else if (row.Count() > 1)
            block.AppendChild(std::move(row));
    }
    if (threeD) {
        if (block.Count() > 0)
            tables.AppendChild(std::move(block));
        result = std::move(tables);
    } else {
        result = std::move(block);
    }
    return result.Count() > 0;
}

// Whether openfile_tab reads Text back from a file of its kind, and why not.
bool textReadsBack(const QString &text, qint64 maxValues, QString *reason)
{
    QString why;
    if (qint64(text.toUtf8().size()) > MaxTableTextBytes) {
        why = QStringLiteral("plus de %1 Mo").arg(MaxTableTextBytes / (1024 * 1024));
    } else {
        const QString errorBefore = evalState().ErrorText;
        evalState().ErrorText.clear();
        TDynVarArray back;
        const bool ok = readTextTable(text, back, maxValues);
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
    return readNestedTextTable(text, result, std::numeric_limits<qint64>::max());
}

bool ReadTextTable(const QString &text, TDynVarArray &result)
{
    return readTextTable(text, result, std::numeric_limits<qint64>::max());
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
                || !ReadRegularFile(temporary, MaxTableTextBytes, bytes)) {
                reportCannotOpen(name);
                return false;
            }
            return readTextTable(DecodeTableText(bytes), Table, MaxExcelValues);
        }
        QByteArray bytes;
        if (!ReadRegularFile(name, MaxTableTextBytes, bytes)) {
            reportCannotOpen(name);
            return false;
        }
        return ReadTextTable(DecodeTableText(bytes), Table);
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
    // file holds any number of elements (its reader is bounded by its bytes) but no deeper
    // nesting than its reader takes; a text file holds what its bytes hold, read back as its
    // reader reads it; an Excel workbook at most the values its reader takes, and the warning
    // says so before anything is written.
    if (extension == QLatin1String(".jtb") && !TableFileHolds(table)) {
        evalState().ErrorText = TableTooDeepText();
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
