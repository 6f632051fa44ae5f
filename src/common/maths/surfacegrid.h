#pragma once
// The nodes of the cached sample grids of 3D surfaces. They are stored in documents, so their
// field order and sizes are fixed (see binaryfields.h for their byte form).
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "common/maths/numberutils.h"

namespace jorvane {

// Node of an explicit surface z = f(x, y); 16 bytes in files.
struct TFuncData3D {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    uint8_t Invalid = 0; // 1 = not computed or not drawable, 0 = valid
};

// Node of a parametric surface; 16 bytes in files.
struct TParamFuncData3D {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    uint8_t Invalid = 0;
};

// Node of a surface drawn from a table: the point and its two error values; 24 bytes in files.
struct TDataFuncData3D {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    float E1 = 0.0f;
    float E2 = 0.0f;
    uint8_t Flag = 0; // as given by the caller; 0 = a point to draw
};

// Most nodes a sample grid may hold: the total the domain dialogs allow. Step counts read
// from files are kept whatever they are; whoever sizes a grid from two counts asks
// SurfaceGridFits first, so that no stored count can make it allocate beyond this.
inline constexpr int64_t MaxSurfaceGridNodes = 100000;

// True when a grid of rows × columns nodes may be made: both counts non-negative and their
// product, taken in 64 bits, within MaxSurfaceGridNodes.
constexpr bool SurfaceGridFits(int64_t rows, int64_t columns)
{
    return rows >= 0 && columns >= 0 && (rows == 0 || columns <= MaxSurfaceGridNodes / rows);
}

// A step count the program could have stored for a domain whose first coordinates run from low
// to high: at most the points a surface may hold, except along a domain without extent (equal
// bounds as the domain dialog compares them), where the dialog takes any count and the sampling
// walks no step. A larger count comes from damaged bytes: the sampling would make a grid of
// millions of points along it.
inline bool SoundStepCount(double low, double high, int32_t steps)
{
    if (steps < 0)
        return false;
    if (steps <= MaxSurfaceGridNodes)
        return true;
    // Bounds beyond a single's range (or not numbers) are none the dialog takes.
    const auto single = [](double v) { return std::fabs(v) <= double(std::numeric_limits<float>::max()); };
    return single(low) && single(high) && SameValueRel(float(low), float(high));
}

// The colour of a surface node: red, green, blue and alpha, each 0 to 1; alpha 0 marks a node
// that is missing (not drawn).
using TVector4f = std::array<float, 4>;

// The texture coordinates of a surface node.
struct TTexPoint {
    float S = 0.0f;
    float T = 0.0f;
};

// Grids are rows of nodes, indexed [row][column]; rows may differ in length.
using TFuncData3DArray = std::vector<TFuncData3D>;
using TFuncData3DArrayArray = std::vector<TFuncData3DArray>;
using TParamFuncData3DArray = std::vector<TParamFuncData3D>;
using TParamFuncData3DArrayArray = std::vector<TParamFuncData3DArray>;
using TDataFuncData3DArray = std::vector<TDataFuncData3D>;
using TDataFuncData3DArrayArray = std::vector<TDataFuncData3DArray>;

// The values of a grid's nodes in double, node for node beside the singles the grids keep for
// drawing: z of an explicit surface, x, y, z of a parametric one; NaN where the node is missing.
using TFuncValues3DArrayArray = std::vector<std::vector<double>>;
using TParamValues3D = std::array<double, 3>;
using TParamValues3DArrayArray = std::vector<std::vector<TParamValues3D>>;

// True when the values hold a value for every node of the grid: the same rows of the same
// lengths.
template <typename Grid, typename Values> bool SameGridShape(const Grid &grid, const Values &values)
{
    if (grid.size() != values.size())
        return false;
    for (std::size_t r = 0; r < grid.size(); ++r)
        if (grid[r].size() != values[r].size())
            return false;
    return true;
}

} // namespace jorvane
