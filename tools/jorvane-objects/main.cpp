// The drawing objects' geometry from the command line, one subcommand per call:
//
//   jorvane-objects outline KIND LEFT TOP RIGHT BOTTOM ANGLE CX CY [PARAM [PARAMSUP]]
//
// runs the outline routine of the shape kind (its name, as botPentaStar) on the pixel box, the
// angle (radians) and the rotation centre, with no canvas, and prints "x y" per outline point
// (three decimals), then "param P" and "paramsup S" as the routine left them, "h1 X Y" and
// "h2 X Y" (the handles).
#include "drawing/shapes.h"

#include "common/planegeometry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace jorvane;

namespace {

int usage()
{
    std::fputs("usage: jorvane-objects outline KIND LEFT TOP RIGHT BOTTOM ANGLE CX CY "
               "[PARAM [PARAMSUP]]\n",
               stderr);
    return 2;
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
        std::fprintf(stderr, "jorvane-objects: unknown kind %s\n", argv[2]);
        return 2;
    }
    double v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 3; i < argc; ++i)
        if (!number(argv[i], v[i - 3])) {
            std::fprintf(stderr, "jorvane-objects: not a number: %s\n", argv[i]);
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

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::string(argv[1]) == "outline")
        return outline(argc, argv);
    return usage();
}
