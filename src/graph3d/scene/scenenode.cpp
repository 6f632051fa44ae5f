/*
 * Implements the scene's node tree, its frames and the CPU side of grids and flat texts. Parents
 * own their children, and each child keeps a bare pointer back, which visibility and absolute
 * placement follow up to the root. Matrices are worked out from position, direction, up and scale
 * at every call, so a changed field needs no invalidation. Only the text raster is cached, under a
 * key made of its inputs.
 */
#include "graph3d/scene/scenenode.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace jorvane {

// Column-major product a · b: element (row, col) is at col * 4 + row, and the result applies b
// first, then a.
TSceneMatrix SceneMultiply(const TSceneMatrix &a, const TSceneMatrix &b)
{
    TSceneMatrix r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += a[std::size_t(k * 4 + row)] * b[std::size_t(col * 4 + k)];
            r[std::size_t(col * 4 + row)] = s;
        }
    return r;
}

// Treats p as a point with w = 1, so the translation in m[12] to m[14] applies; there is no
// division by w.
TSceneVector SceneTransform(const TSceneMatrix &m, const TSceneVector &p)
{
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12],
            m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
}

// ---------------------------------------------------------------- nodes

TSceneNode::TSceneNode(QString name) : Name(std::move(name)) {}

TSceneNode::~TSceneNode() = default;

bool TSceneNode::ShownInScene() const
{
    for (const TSceneNode *n = this; n; n = n->parent_)
        if (!n->Visible)
            return false;
    return true;
}

// The child must not be null. The returned pointer survives later growth of the vector, since only
// the owning pointers move.
TSceneNode *TSceneNode::AddChild(std::unique_ptr<TSceneNode> child)
{
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

std::unique_ptr<TSceneNode> TSceneNode::TakeChild(TSceneNode *child)
{
    const int k = IndexOfChild(child);
    if (k < 0)
        return nullptr;
    std::unique_ptr<TSceneNode> taken = std::move(children_[std::size_t(k)]);
    children_.erase(children_.begin() + k);
    taken->parent_ = nullptr;
    return taken;
}

// Destroys the whole subtrees, so bare pointers kept to any node in them dangle afterwards.
void TSceneNode::DeleteChildren() { children_.clear(); }

int TSceneNode::IndexOfChild(const TSceneNode *child) const
{
    for (std::size_t k = 0; k < children_.size(); ++k)
        if (children_[k].get() == child)
            return int(k);
    return -1;
}

// Rotates only the span between the two places, keeping the others in order: in A B C D, 1 to 3
// gives A C D B and 3 to 1 gives A D B C.
void TSceneNode::MoveChild(int from, int to)
{
    if (from == to)
        return;
    auto first = children_.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

TSceneNode *TSceneNode::FindNode(const QString &name) const
{
    for (const auto &c : children_) {
        if (c->Name == name)
            return c.get();
        if (TSceneNode *found = c->FindNode(name))
            return found;
    }
    return nullptr;
}

void TSceneNode::FrameAxes(TSceneVector &x, TSceneVector &y, TSceneVector &z) const
{
    z = direction_;
    if (!SceneNormalize(z))
        z = {0.0f, 0.0f, 1.0f};
    x = SceneCross(up_, z);
    // The 0.9 test picks a helper axis well away from z, so this second cross product cannot
    // vanish.
    if (!SceneNormalize(x)) {
        // An up vector along the direction tells no roll: any axis across the direction.
        x = SceneCross(std::fabs(z[0]) < 0.9f ? TSceneVector{1.0f, 0.0f, 0.0f}
                                              : TSceneVector{0.0f, 1.0f, 0.0f},
                       z);
        SceneNormalize(x);
    }
    y = SceneCross(z, x);
}

TSceneMatrix TSceneNode::LocalMatrix() const
{
    TSceneVector x, y, z;
    FrameAxes(x, y, z);
    x = x * Scale[0];
    y = y * Scale[1];
    z = z * Scale[2];
    return {x[0], x[1], x[2], 0.0f, y[0], y[1], y[2], 0.0f,
            z[0], z[1], z[2], 0.0f, Position[0], Position[1], Position[2], 1.0f};
}

TSceneMatrix TSceneNode::AbsoluteMatrix() const
{
    TSceneMatrix m = LocalMatrix();
    // Each ancestor multiplies from the left, giving root · … · parent · local.
    for (const TSceneNode *p = parent_; p; p = p->parent_)
        m = SceneMultiply(p->LocalMatrix(), m);
    return m;
}

TSceneVector TSceneNode::AbsolutePosition() const
{
    const TSceneMatrix m = AbsoluteMatrix();
    return {m[12], m[13], m[14]};
}

// ---------------------------------------------------------------- grids

std::vector<float> TSceneXYZGrid::Samples(const TSceneSamplingScale &s)
{
    std::vector<float> out;
    if (!(s.Step > 0.0f) || !std::isfinite(s.Step) || !std::isfinite(s.Min) || !std::isfinite(s.Max)
        || s.Max < s.Min)
        return out;
    // The 1e-4 makes up for rounding: -1 to 1 by 0.1f gives about 19.9999997, which would floor to
    // 19 and lose the line at 1. With it the count is 20, hence 21 samples.
    const double count = std::floor((double(s.Max) - s.Min) / s.Step + 1e-4);
    // Tested before the conversion to int, which a huge quotient would overflow.
    if (!(count < MaxGridLines))
        return out;
    out.reserve(std::size_t(count) + 1);
    // Each sample is computed from Min rather than from the previous one, so rounding errors don't
    // add up.
    for (int k = 0; k <= int(count); ++k)
        out.push_back(float(double(s.Min) + k * double(s.Step)));
    return out;
}

// ---------------------------------------------------------------- flat texts

const QImage &TSceneFlatText::Raster() const
{
    if (!BitmapFont || Text.isEmpty()) {
        raster_ = QImage();
        rasterKey_.clear();
        return raster_;
    }
    const TSceneBitmapFont &f = *BitmapFont;
    // Null characters separate the parts, so that a text and font name running together can't
    // match another pair.
    const QString key = Text + QChar(0) + f.Name + QChar(0) + QString::number(f.Style)
                        + QChar(0) + QString::number(f.PixelHeight);
    if (key == rasterKey_ && !raster_.isNull())
        return raster_;
    QFont font(f.Name);
    font.setPixelSize(std::max(1, f.PixelHeight));
    font.setBold((f.Style & 1) != 0);
    font.setItalic((f.Style & 2) != 0);
    font.setUnderline((f.Style & 4) != 0);
    font.setStrikeOut((f.Style & 8) != 0);
    const QFontMetrics metrics(font);
    const int w = std::max(1, metrics.horizontalAdvance(Text));
    const int h = std::max(1, metrics.height());
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is shared with raster_.
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::white);
        // drawText takes the baseline, so the ascent puts the top of the font at row 0.
        p.drawText(0, metrics.ascent(), Text);
    }
    raster_ = image;
    rasterKey_ = key;
    return raster_;
}

} // namespace jorvane
