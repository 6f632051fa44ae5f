#pragma once
// The lines of a table of cases that a test reads from a file of its data folder: fields
// between tabs, each line with its number for the failure messages.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <vector>

struct DataLine {
    int Number = 0; // counted from 1, empty lines among them
    QStringList Fields;
};

// The lines of the file that hold something, each split at its tabs; none where it cannot be
// read (the test then finds no cases).
inline std::vector<DataLine> ReadDataLines(const QString &path)
{
    std::vector<DataLine> lines;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    int number = 0;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        ++number;
        if (!raw.isEmpty())
            lines.push_back({number, QString::fromUtf8(raw).split(u'\t')});
    }
    return lines;
}
