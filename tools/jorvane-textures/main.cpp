// The stock textures: twelve small pictures drawn from our own formulas, every one of them
// seamless (its right edge meets its left one, its bottom its top) so that a fill can tile it.
// Noise is value noise on a lattice that wraps around the picture, summed over octaves whose
// periods divide the picture's size.
//
//     QT_QPA_PLATFORM=offscreen jorvane-textures data/textures
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "common/files/fileaccess.h"

using namespace jorvane;

namespace {

constexpr double Pi = 3.14159265358979323846;

// A small deterministic generator (xorshift), so that every run draws the same pictures.
struct Random {
    // The state must not be zero: the shifts and xors below turn zero into zero, so the sequence
    // would stay there for good. A seed of 0 is therefore replaced by 1.
    uint32_t state;
    explicit Random(uint32_t seed) : state(seed ? seed : 1u) {}
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Takes the low 24 bits over 2^24, which a double holds exactly, so the largest result is
    // 0xFFFFFF / 0x1000000, just under 1.
    double Unit() { return double(Next() & 0xFFFFFF) / double(0x1000000); } // [0, 1)
};

// Value noise with a lattice of period cells per side, wrapping around.
class TiledNoise {
public:
    // Fills period x period lattice values from the seed alone. The period must be positive, since
    // Value takes remainders by it.
    TiledNoise(int period, uint32_t seed) : m_period(period), m_values(size_t(period * period))
    {
        Random random(seed);
        for (double &v : m_values)
            v = random.Unit();
    }
    // u, v in [0, 1): one turn of the tile.
    double At(double u, double v) const
    {
        // For u just under 1, x0 is period - 1 and x0 + 1 is period, which Value wraps back to
        // column 0. The last cell thus blends towards the first one, and this is what hides the
        // seam.
        const double x = u * m_period, y = v * m_period;
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const double fx = Smooth(x - x0), fy = Smooth(y - y0);
        const double a = Value(x0, y0), b = Value(x0 + 1, y0);
        const double c = Value(x0, y0 + 1), d = Value(x0 + 1, y0 + 1);
        // Blends along x on both lattice rows, then between the rows along y. The weights lie in
        // [0, 1], so the result stays within the range of the lattice values.
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
    }

private:
    // Eases the blend: the slope is zero at t = 0 and t = 1, so no crease shows along the lattice
    // lines. For example 0.25 gives 0.15625 and 0.5 stays 0.5.
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    double Value(int x, int y) const
    {
        const int p = m_period;
        // The remainder keeps the sign of x in C++, so p is added before the second one: with p =
        // 4, -1 gives -1, then 3.
        x = ((x % p) + p) % p;
        y = ((y % p) + p) % p;
        return m_values[size_t(y * p + x)];
    }
    int m_period;
    std::vector<double> m_values;
};

// Octaves of tiled noise, periods base, 2 base, 4 base…, amplitudes halving; about [0, 1].
class Fractal {
public:
    // Each octave gets a seed of its own, in unsigned arithmetic that may wrap. At least one
    // octave is needed, or At would divide zero by zero.
    Fractal(int basePeriod, int octaves, uint32_t seed)
    {
        for (int o = 0; o < octaves; ++o)
            m_layers.emplace_back(basePeriod << o, seed * 7919u + uint32_t(o) * 104729u);
    }
    double At(double u, double v) const
    {
        double sum = 0, amplitude = 1, total = 0;
        for (const TiledNoise &layer : m_layers) {
            sum += amplitude * layer.At(u, v);
            total += amplitude;
            amplitude *= 0.5;
        }
        // Dividing by the summed amplitudes (1.75 for three octaves) brings the sum back to the
        // range of a single layer.
        return sum / total;
    }

private:
    std::vector<TiledNoise> m_layers;
};

// Blends each channel from a (t = 0) to b (t = 1). The clamp matters: several callers pass sums
// that go slightly beyond [0, 1].
QRgb Mix(QRgb a, QRgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return qRgb(m(qRed(a), qRed(b)), m(qGreen(a), qGreen(b)), m(qBlue(a), qBlue(b)));
}

// Calls pixel row by row, left to right. Noise, Sand and Granite draw from a running generator in
// it, so another order would change their pictures. u and v stop at 1 - 1/size, one step before
// the next tile's 0.
QImage Draw(int size, const std::function<QRgb(double u, double v, int x, int y)> &pixel)
{
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size; ++x)
            row[x] = pixel(double(x) / size, double(y) / size, x, y);
    }
    return image;
}

QImage Wood()
{
    const Fractal grain(4, 4, 11);
    return Draw(128, [&](double u, double v, int, int) {
        // Rings across the tile (whole turns of the sine), bent by the noise.
        const double ring = std::sin(2 * Pi * (6 * u + 1.5 * grain.At(u, v)));
        // Swapping u and v reuses the same noise transposed, which still wraps both ways.
        const double fibre = 0.15 * std::sin(2 * Pi * 48 * u) * grain.At(v, u);
        return Mix(qRgb(112, 66, 32), qRgb(196, 140, 84), 0.5 + 0.4 * ring + fibre);
    });
}

QImage Bricks()
{
    const Fractal stain(8, 3, 23);
    return Draw(128, [&](double u, double v, int x, int y) {
        // Odd rows move by half a brick. The tile holds 8 rows, an even number, so the alternation
        // carries on across the bottom edge.
        const int row = y / 16, shift = (row % 2) * 16;
        const int bx = (x + shift) % 32, by = y % 16;
        const bool mortar = bx < 2 || by < 2;
        const double n = stain.At(u, v);
        if (mortar)
            return Mix(qRgb(170, 165, 150), qRgb(210, 205, 190), n);
        // In odd rows the brick cut by the side edge has index 0 on the left and 4 on the right; 4
        // * 3 is a multiple of 4, so both halves get the same shade.
        const int brick = (row * 5 + (x + shift) / 32 * 3) % 4; // each brick its own shade
        return Mix(qRgb(150 + 12 * brick, 52, 36), qRgb(196, 96, 70), n);
    });
}

QImage Noise()
{
    Random random(31);
    return Draw(64, [&](double, double, int, int) {
        const int g = 96 + int(random.Next() % 96);
        return qRgb(g, g, g + 8);
    });
}

QImage Checks()
{
    return Draw(64, [](double, double, int x, int y) {
        return ((x / 16 + y / 16) % 2) ? qRgb(40, 60, 120) : qRgb(235, 230, 210);
    });
}

QImage Marble()
{
    const Fractal turbulence(4, 5, 41);
    return Draw(128, [&](double u, double v, int, int) {
        // Two turns along u and one along v keep the tile seamless. The absolute value dips to
        // zero at each crossing of the sine, and the power below 1 in the next line narrows those
        // dips into thin dark veins: 0.1 becomes about 0.45.
        const double vein = std::abs(std::sin(2 * Pi * (2 * u + v + 2.0 * turbulence.At(u, v))));
        return Mix(qRgb(90, 90, 100), qRgb(240, 238, 232), std::pow(vein, 0.35));
    });
}

QImage Fabric()
{
    const Fractal fuzz(16, 2, 53);
    return Draw(64, [&](double u, double v, int x, int y) {
        // Threads of 4 pixels passing over and under each other.
        const bool over = ((x / 4) + (y / 4)) % 2 == 0;
        // The half pixel samples the thread symmetrically: about 0.38, 0.92, 0.92, 0.38 over its 4
        // pixels, dark at both sides.
        const double across = std::sin(Pi * ((over ? y : x) % 4 + 0.5) / 4);
        const QRgb thread = over ? qRgb(150, 40, 60) : qRgb(120, 30, 50);
        return Mix(qRgb(50, 10, 20), thread, across * (0.8 + 0.4 * fuzz.At(u, v)));
    });
}

QImage Tiles()
{
    const Fractal glaze(8, 3, 67);
    return Draw(128, [&](double u, double v, int x, int y) {
        const int tx = x % 32, ty = y % 32;
        if (tx < 2 || ty < 2)
            return qRgb(200, 200, 195);
        // Light from the top left on each tile's rim.
        double shade = 0;
        // The light rim is tested first, so it wins at the top right and bottom left corners,
        // where both conditions hold.
        if (tx < 5 || ty < 5)
            shade = 0.25;
        else if (tx > 28 || ty > 28)
            shade = -0.25;
        const QRgb base = Mix(qRgb(30, 110, 120), qRgb(60, 150, 150), glaze.At(u, v));
        return shade > 0 ? Mix(base, qRgb(255, 255, 255), shade) : Mix(base, qRgb(0, 0, 0), -shade);
    });
}

QImage Clouds()
{
    const Fractal sky(4, 5, 79);
    return Draw(128, [&](double u, double v, int, int) {
        // Noise up to 0.42 gives plain blue and from about 0.80 full white, with a soft edge
        // between.
        const double c = std::clamp((sky.At(u, v) - 0.42) * 2.6, 0.0, 1.0);
        return Mix(qRgb(70, 130, 210), qRgb(250, 250, 252), c);
    });
}

QImage Sand()
{
    const Fractal dunes(4, 2, 83);
    Random random(89);
    return Draw(64, [&](double u, double v, int, int) {
        const double speck = (random.Next() % 100) / 100.0;
        return Mix(qRgb(196, 170, 120), qRgb(232, 212, 160), 0.6 * dunes.At(u, v) + 0.4 * speck);
    });
}

QImage Grass()
{
    const Fractal patches(4, 3, 97), bend(4, 2, 98);
    return Draw(128, [&](double u, double v, int, int) {
        // Thin blades up and down (whole turns across the tile), bent and shaded by the noise.
        const double blade = 0.5 + 0.5 * std::sin(2 * Pi * (24 * u + 3 * bend.At(u, v)));
        return Mix(qRgb(30, 90, 20), qRgb(120, 190, 60), 0.55 * patches.At(u, v) + 0.45 * blade);
    });
}

QImage Stripes()
{
    return Draw(64, [](double, double, int x, int y) {
        const int d = (x + y) % 16; // diagonal bands that wrap with the tile
        return d < 8 ? qRgb(240, 200, 40) : qRgb(40, 40, 40);
    });
}

QImage Granite()
{
    const Fractal body(8, 3, 101);
    Random random(103);
    return Draw(128, [&](double u, double v, int, int) {
        // One draw per pixel decides: 0 to 39 (4 %) a dark grain, 40 to 59 (2 %) a light one,
        // otherwise the body colour.
        const uint32_t r = random.Next() % 1000;
        if (r < 40)
            return qRgb(20, 20, 24);
        if (r < 60)
            return qRgb(235, 225, 225);
        return Mix(qRgb(130, 100, 100), qRgb(190, 160, 150), body.At(u, v));
    });
}

struct Texture {
    const char *file;
    const char *format;
    QImage (*draw)();
};

} // namespace

int main(int argc, char **argv)
{
    // Built before the argument count is checked, because Qt removes the options it recognises
    // from argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: jorvane-textures FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    // Each function seeds its own generators, so the order of the rows has no effect on the
    // pictures.
    const Texture textures[] = {
        {"bois.jpg", "JPEG", Wood},       {"briques.jpg", "JPEG", Bricks},
        {"bruit.bmp", "BMP", Noise},      {"damier.bmp", "BMP", Checks},
        {"marbre.jpg", "JPEG", Marble},   {"tissu.bmp", "BMP", Fabric},
        {"carreaux.jpg", "JPEG", Tiles},  {"nuages.jpg", "JPEG", Clouds},
        {"sable.bmp", "BMP", Sand},       {"herbe.jpg", "JPEG", Grass},
        {"rayures.bmp", "BMP", Stripes},  {"granit.jpg", "JPEG", Granite},
    };
    for (const Texture &t : textures) {
        const QImage image = t.draw();
        const QString path = folder + QLatin1Char('/') + QLatin1String(t.file);
        QString error;
        const char *format = t.format;
        // The format is passed explicitly because a device has no file extension to deduce it
        // from. The first failure ends the run, leaving the pictures already written in place.
        if (!SaveFile(path, [&](QIODevice &device) { return image.save(&device, format, 90); }, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    std::printf("%d textures in %s\n", int(std::size(textures)), qPrintable(folder));
    return 0;
}
