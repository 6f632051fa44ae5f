#pragma once
// A table read from a text table file against the numbers the file writes, read apart by the C
// library: the table's values without elements (its leaves), in order, are the file's numbers in
// order, each the very double its text stands for ("INF", "-INF" and "NAN" as the number formats
// write them; a complex value "a+bi" or "a-bj" with its two parts).
#include "common/program/dialogs.h"
#include "documents/tablefiles.h"
#include "graphwidgets/tables/tabsaveformat.h"
#include "values/dynvararray.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace jorvane {

inline bool TextPartValue(std::string s, double &value)
{
    if (s == "INF" || s == "-INF") {
        value = s[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (s == "NAN") {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (!s.empty() && s[0] == '+')
        s.erase(0, 1);
    if (s.empty() || s == "-") {
        value = s.empty() ? 1.0 : -1.0; // a unit alone
        return true;
    }
    char *end = nullptr;
    value = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

inline bool TextValue(const std::string &token, double &re, double &im)
{
    std::size_t split = std::string::npos;
    for (std::size_t p = 1; p < token.size() && split == std::string::npos; ++p)
        if ((token[p] == '+' || token[p] == '-') && token[p - 1] != 'E' && token[p - 1] != 'e')
            split = p;
    re = im = 0.0;
    for (const std::string &piece : {token.substr(0, split), split == std::string::npos ? std::string() : token.substr(split)}) {
        if (piece.empty())
            continue;
        const bool imaginary = piece.back() == 'i' || piece.back() == 'j';
        if (!TextPartValue(imaginary ? piece.substr(0, piece.size() - 1) : piece, imaginary ? im : re))
            return false;
    }
    return true;
}

inline bool SameDouble(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// The first difference between the table's leaves and the file's numbers ("" when none).
inline QString TableTextFaults(const TDynVarArray &table, const QByteArray &file)
{
    std::vector<std::string> tokens;
    std::string token;
    for (char c : file + ' ') {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!token.empty())
                tokens.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    std::vector<const TDynVarArray *> leaves, stack = {&table};
    while (!stack.empty()) {
        const TDynVarArray *node = stack.back();
        stack.pop_back();
        if (node->Count() == 0 && node != &table)
            leaves.push_back(node);
        for (int k = node->Count() - 1; k >= 0; --k)
            stack.push_back(node->GetChild(k));
    }
    if (leaves.size() != tokens.size())
        return QStringLiteral("%1 values read, %2 in the file").arg(leaves.size()).arg(tokens.size());
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        double re = 0, im = 0;
        if (!TextValue(tokens[k], re, im))
            return QStringLiteral("no number: ") + QString::fromStdString(tokens[k]);
        if (!SameDouble(leaves[k]->Value.Real, re) || !SameDouble(leaves[k]->Value.Imaginary, im))
            return QStringLiteral("value %1 read as %2, %3 where the file writes %4")
                .arg(k)
                .arg(leaves[k]->Value.Real, 0, 'g', 17)
                .arg(leaves[k]->Value.Imaginary, 0, 'g', 17)
                .arg(QString::fromStdString(tokens[k]));
    }
    return QString();
}

// The layouts of the value-table text exports, and whether openfile_tab reads their files back:
// the own layout, the general one bare, with the function's text, with the count line (a row
// of its own among the values), with the column description.
struct TExportLayout {
    bool Own, Name, Number, Description, ReadsBack;
};
inline constexpr TExportLayout ExportLayouts[] = {{true, false, false, false, true},
                                                  {false, false, false, false, true},
                                                  {false, true, false, false, false},
                                                  {false, false, true, false, true},
                                                  {false, false, false, true, false}};

// Every layout with every number type (general, fixed, scientific): Save writes the export of
// the options it is given to the path (false when it wrote nothing), the dialogs answering No to
// a question. A file openfile_tab reads back is written without a question and read as it
// writes its numbers, infinities and no-numbers among them; any other is not written before the
// user, told so, still wants it.
inline void CheckEveryExportLayout(const std::function<bool(const TTabSaveFormat &, const QString &)> &save,
                                   const QString &folder, SilentDialogs &dialogs)
{
    int run = 0;
    for (const TExportLayout &l : ExportLayouts)
        for (int type = 0; type < 3; ++type) {
            TTabSaveFormat o;
            o.BTabSaveJFormat = l.Own;
            o.BTabSaveName = l.Name, o.BTabSaveNumber = l.Number, o.BTabSaveDescription = l.Description;
            o.BTabSaveGeneral = type == 0, o.BTabSaveFixe = type == 1, o.BTabSaveScientifique = type == 2;
            const QString path = folder + QStringLiteral("/e%1.txt").arg(++run);
            const int before = dialogs.MessageCount;
            dialogs.Answer = mrNo;
            const bool saved = save(o, path);
            dialogs.Answer = mrNone;
            if (!l.ReadsBack) {
                EXPECT_FALSE(saved) << run;
                EXPECT_FALSE(QFile::exists(path)) << run;
                EXPECT_EQ(dialogs.MessageCount, before + 1) << run;
                EXPECT_TRUE(dialogs.LastText.startsWith(QStringLiteral(
                    "Le fichier ne pourra pas être rechargé sous forme de tableau (échec de conversion")))
                    << dialogs.LastText.toStdString();
                EXPECT_TRUE(save(o, path)) << run;
                EXPECT_TRUE(QFile::exists(path)) << run;
                continue;
            }
            ASSERT_TRUE(saved) << run;
            EXPECT_EQ(dialogs.MessageCount, before) << run << " " << dialogs.LastText.toStdString();
            TFOpenTableFile reader;
            ASSERT_TRUE(reader.ChargerUnTableau(path)) << run;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            ASSERT_TRUE(bytes.contains("INF") && bytes.contains("NAN")) << run;
            EXPECT_EQ(TableTextFaults(reader.Table, bytes), QString()) << run;
        }
}

} // namespace jorvane
