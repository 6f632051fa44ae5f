#pragma once
// The number of pages of a PDF file a test printed: its page objects, not the page tree
// (-1 when the file cannot be read).
#include <QFile>
#include <QRegularExpression>
#include <QString>

inline int pdfPages(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}
