// The description pictures of the built-in operators, made at build time: for each entry of
// each category list of the description browser, the operator's call pattern in a left column
// and its description in a right column that starts where the browser's header puts its "|",
// black on white, written as <folder>/bitmaps/<w>/<w><n>.bmp (n from 1).
//
//     QT_QPA_PLATFORM=offscreen jorvane-pictures build/bin/data
#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

#include "common/files/fileaccess.h"
#include "language/optable/descriptionlists.h"
#include "language/engine/languagesetup.h"

using namespace jorvane;

namespace {

constexpr int Margin = DescriptionPictureMargin;

QImage picture(const TDescriptionTexts &texts, int columnX, int width, const QFont &font)
{
    const QFontMetrics fm(font);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QRect left(Margin, Margin, columnX - 2 * Margin, 10000);
    const QRect right(columnX + DescriptionColumnGap, Margin, DescriptionColumnWidth, 10000);
    const QRect l = fm.boundingRect(left, flags, texts.Identification);
    const QRect r = fm.boundingRect(right, flags, texts.Description);
    const int height = std::max({l.height(), r.height(), fm.height()}) + 2 * Margin;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(left, flags, texts.Identification);
    p.drawText(right, flags, texts.Description);
    p.drawLine(columnX, 0, columnX, height - 1);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: jorvane-pictures DATA_FOLDER\n");
        return 2;
    }
    SetUpLanguage();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/bitmaps/");
    int written = 0;
    for (int c = 0; c < DescriptionCategoryCount; ++c) {
        const QString word = DescriptionWord(c);
        const QString folder = root + word;
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
            return 1;
        }
        const QStringList entries = DescriptionListEntries(c);
        // The browser loads the pictures of the first 101 entries only.
        for (int i = 0; i < entries.size() && i <= 100; ++i) {
            const QImage image =
                picture(DescriptionTextsOf(entries[i]), DescriptionColumnX(c, i), DescriptionPictureWidth(c, i), font);
            const QString file = folder + QLatin1Char('/') + word + QString::number(i + 1) + QStringLiteral(".bmp");
            QString error;
            if (!SaveFile(file, [&image](QIODevice &device) { return image.save(&device, "BMP"); }, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d description pictures in %s\n", written, qPrintable(root));
    return 0;
}
