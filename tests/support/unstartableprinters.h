#pragma once
// The states of the program's printer in which no print can start, with what the program says
// of each, and the printer's output put back as it was once a test is done with them.
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QString>
#include <QTemporaryDir>

#include <vector>

#include "platform/richprint.h"

struct UnstartablePrinter {
    QString Output; // the PDF file the printer writes to (empty: no printer)
    QString Text;   // what the program says
};

// No printer (without one Qt prints to a PDF file, which has no name until one is chosen), and
// a file in a folder that cannot be made (a regular file of dir stands in its place).
inline std::vector<UnstartablePrinter> UnstartablePrinters(const QTemporaryDir &dir)
{
    const QString blocker = dir.filePath(QStringLiteral("fichier"));
    QFile f(blocker);
    if (!f.exists() && f.open(QIODevice::WriteOnly))
        f.close();
    const QString unwritable = blocker + QStringLiteral("/sortie.pdf");
    return {{QString(), QStringLiteral("Impression impossible : aucune imprimante n'est installée.")},
            {unwritable, QStringLiteral("Impression impossible : le fichier « ") + QDir::toNativeSeparators(unwritable) +
                             QStringLiteral(" » ne peut pas être écrit.")}};
}

// Points the program's printer at a state of UnstartablePrinters; its output is put back when
// the scope ends.
class UnstartablePrinterScope {
public:
    UnstartablePrinterScope()
        : format_(jorvane::CurrentPrinter().outputFormat()), output_(jorvane::CurrentPrinter().outputFileName())
    {
    }
    ~UnstartablePrinterScope()
    {
        jorvane::CurrentPrinter().setOutputFormat(format_);
        jorvane::CurrentPrinter().setOutputFileName(output_);
    }
    UnstartablePrinterScope(const UnstartablePrinterScope &) = delete;
    UnstartablePrinterScope &operator=(const UnstartablePrinterScope &) = delete;
    static void Use(const UnstartablePrinter &p)
    {
        jorvane::CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
        jorvane::CurrentPrinter().setOutputFileName(p.Output);
    }

private:
    QPrinter::OutputFormat format_;
    QString output_;
};
