// The drawing objects' geometry from the command line, one subcommand per call:
//
//   jorvane-objects outline KIND LEFT TOP RIGHT BOTTOM ANGLE CX CY [PARAM [PARAMSUP]]
//
// runs the outline routine of the shape kind (its name, as botPentaStar) on the pixel box, the
// angle (radians) and the rotation centre, with no canvas, and prints "x y" per outline point
// (three decimals), then "param P" and "paramsup S" as the routine left them, "h1 X Y" and
// "h2 X Y" (the handles).
//
//   jorvane-objects resave IN OUT [--size W H] [--world XMIN XMAX YMIN YMAX]
//   jorvane-objects render IN OUT.png [--size W H] [--world XMIN XMAX YMIN YMAX]
//
// read the objects block of a 2D document held alone in IN (object count, tagged objects,
// zone count, zones) for a graph picture of W x H pixels (501 x 501) showing the world window
// (-10 10 -10 10), then write it back to OUT, or draw the objects by depth on white and write
// the picture as PNG. Bad input: a French message on stderr and exit code 1.
#include "drawing/shapes/shapes.h"

#include "common/files/fileaccess.h"
#include "common/maths/planegeometry.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/records/objectblock.h"
#include "drawing/objects/plaindrawinghost.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QIODevice>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace jorvane;

namespace {

// The one usage text, naming the three commands; code is the exit code.
int usage(int code = 2)
{
    std::fputs("Utilisation :\n"
               "  jorvane-objects outline FORME GAUCHE HAUT DROITE BAS ANGLE CX CY "
               "[PARAM [PARAMSUP]]\n"
               "  jorvane-objects resave ENTRÉE SORTIE [--size L H] "
               "[--world XMIN XMAX YMIN YMAX]\n"
               "  jorvane-objects render ENTRÉE SORTIE.png [--size L H] "
               "[--world XMIN XMAX YMIN YMAX]\n",
               stderr);
    return code;
}

// A number as strtod reads it ("inf" and "nan" included); false for anything else.
bool number(const char *text, double &value)
{
    char *end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == 0;
}

// Prints a number with three decimals, without a minus sign on zero.
void printNumber(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    if (s == "-0.000")
        s = "0.000";
    std::fputs(s.c_str(), stdout);
}

int outline(int argc, char **argv)
{
    if (argc < 10 || argc > 12)
        return usage();
    TBitMapObjectType kind;
    if (!ShapeKindFromName(argv[2], kind)) {
        std::fprintf(stderr, "jorvane-objects : forme inconnue : %s\n", argv[2]);
        return 2;
    }
    double v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 3; i < argc; ++i)
        if (!number(argv[i], v[i - 3])) {
            std::fprintf(stderr, "jorvane-objects : %s n'est pas un nombre.\n", argv[i]);
            return 2;
        }
    TShapeRequest r;
    r.Box = MakeDRect(v[0], v[1], v[2], v[3]);
    r.Angle = v[4];
    r.Centre = {v[5], v[6]};
    r.Param = v[7];
    r.ParamSup = v[8];
    RunShapeRoutine(kind, r);
    for (const TDPoint &p : r.Outline) {
        printNumber(p.X);
        std::fputc(' ', stdout);
        printNumber(p.Y);
        std::fputc('\n', stdout);
    }
    std::fputs("param ", stdout);
    printNumber(r.Param);
    std::fputs("\nparamsup ", stdout);
    printNumber(r.ParamSup);
    std::printf("\nh1 %d %d\nh2 %d %d\n", r.ParamPoint.X, r.ParamPoint.Y, r.ParamSupPoint.X,
                r.ParamSupPoint.Y);
    return 0;
}

// ---- resave and render

int fail(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    return 1;
}

struct BlockOptions {
    int Width = 501, Height = 501;
    TObjectWorldWindow World{-10, 10, -10, 10};
};

// The options after IN and OUT; false with the message to show.
bool blockOptions(int argc, char **argv, BlockOptions &o, QString &message)
{
    for (int i = 4; i < argc;) {
        const std::string name = argv[i];
        if (name == "--size" && i + 2 < argc) {
            double w = 0, h = 0;
            if (!number(argv[i + 1], w) || !number(argv[i + 2], h) || w < 2 || h < 2 ||
                w > 16384 || h > 16384 || w != std::floor(w) || h != std::floor(h)) {
                message = QStringLiteral("Taille incorrecte : de 2 à 16384 pixels de côté.");
                return false;
            }
            o.Width = int(w);
            o.Height = int(h);
            i += 3;
        } else if (name == "--world" && i + 4 < argc) {
            double v[4];
            for (int k = 0; k < 4; ++k)
                if (!number(argv[i + 1 + k], v[k]) || !std::isfinite(v[k])) {
                    message = QStringLiteral("Fenêtre du graphique incorrecte : %1 n'est pas un "
                                             "nombre.").arg(QString::fromLocal8Bit(argv[i + 1 + k]));
                    return false;
                }
            if (!(v[1] > v[0]) || !(v[3] > v[2])) {
                message = QStringLiteral("Fenêtre du graphique incorrecte : il faut XMIN < XMAX "
                                         "et YMIN < YMAX.");
                return false;
            }
            o.World = {v[0], v[1], v[2], v[3]};
            i += 5;
        } else {
            message = QStringLiteral("Option inconnue ou incomplète : %1")
                          .arg(QString::fromLocal8Bit(argv[i]));
            return false;
        }
    }
    return true;
}

// The largest objects file read: far more than any graph's objects take.
constexpr qint64 MaxObjectsFile = qint64(256) * 1024 * 1024;

int objectsBlock(int argc, char **argv, bool render)
{
    if (argc < 4)
        return usage(1);
    const QString in = QString::fromLocal8Bit(argv[2]);
    const QString out = QString::fromLocal8Bit(argv[3]);
    BlockOptions o;
    QString message;
    if (!blockOptions(argc, argv, o, message))
        return fail(message);
    QByteArray bytes;
    if (!ReadRegularFile(in, MaxObjectsFile, bytes))
        return fail(QStringLiteral("Le fichier %1 ne peut être lu.").arg(in));
    TPlainDrawingHost host(o.Width, o.Height);
    try {
        BinaryReader r(bytes);
        ReadObjectBlock(r, in, host, o.World);
        if (!r.atEnd())
            throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    } catch (const BinaryFieldError &e) {
        return fail(QStringLiteral("Les objets du fichier %1 sont endommagés : %2")
                        .arg(in, e.message()));
    }
    QString error;
    if (!render) {
        const bool saved = SaveFile(
            out,
            [&](QIODevice &device) {
                try {
                    BinaryWriter w(&device);
                    WriteObjectBlock(w, out, host.Tables);
                    return true;
                } catch (const BinaryFieldError &) {
                    return false;
                }
            },
            &error);
        return saved ? 0 : fail(error.isEmpty() ? CannotWriteFileText(out) : error);
    }
    // Fill zones as the window paints them: bounded by the lines, under the other objects.
    if (!host.Tables.FillZoneObjects.empty()) {
        for (const auto &line : host.Tables.ArrowObjects)
            line->DrawToBitmap(&host.Bitmap, true, 1);
        host.Tables.FillZoneRefill = true;
        for (const auto &zone : host.Tables.FillZoneObjects)
            zone->DrawOnOwner();
        host.Tables.FillZoneRefill = false;
    }
    for (TBaseGraphObject *object : ObjectsByDepth(host.Tables))
        if (const TObjectBlockKind *kind = ObjectBlockKindOfType(object->GraphObjectType))
            kind->Draw(*object);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !host.Bitmap.save(&buffer, "PNG"))
        return fail(QStringLiteral("L'image des objets ne peut être faite."));
    if (!SaveBytesToFile(out, png, &error))
        return fail(error.isEmpty() ? CannotWriteFileText(out) : error);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::string(argv[1]) == "outline")
        return outline(argc, argv);
    if (argc >= 2 && (std::string(argv[1]) == "resave" || std::string(argv[1]) == "render")) {
        // Texts and fonts need the application object; no screen is needed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return objectsBlock(argc, argv, std::string(argv[1]) == "render");
    }
    return usage();
}
