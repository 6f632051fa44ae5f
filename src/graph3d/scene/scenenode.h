#pragma once
// The nodes of the 3D scene. Every node has a position, a direction and an up vector that
// make its frame (local z along the direction, local y along the up vector, local x = up ×
// direction), a scale along each local axis and a visibility; its children are placed in
// that frame, in order. A hidden node hides its children. The kinds: plain nodes that only
// group and place, lines through nodes, grids of lines, flat texts drawn as textured quads
// and surfaces (meshes built on the CPU).
#include "graph3d/scene/scenevector.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace jorvane {

enum class TSceneNodeKind : std::uint8_t { Dummy, Lines, Grid, FlatText, Surface };

class TSceneNode {
public:
    explicit TSceneNode(QString name = {});
    virtual ~TSceneNode();
    TSceneNode(const TSceneNode &) = delete;
    TSceneNode &operator=(const TSceneNode &) = delete;

    virtual TSceneNodeKind Kind() const { return TSceneNodeKind::Dummy; }

    QString Name;
    int Tag = 0;
    bool Visible = true;
    // Three short lines along the node's own axes (the view's target while it is moved).
    bool ShowAxes = false;
    TSceneVector Position{0.0f, 0.0f, 0.0f};
    TSceneVector Scale{1.0f, 1.0f, 1.0f};
    const TSceneVector &Direction() const { return direction_; }
    const TSceneVector &Up() const { return up_; }
    // Stored as given; the frame is made orthonormal when the node is drawn, the direction
    // kept.
    void SetDirection(const TSceneVector &v) { direction_ = v; }
    void SetUp(const TSceneVector &v) { up_ = v; }
    // This node and every ancestor visible.
    bool ShownInScene() const;

    // ---- Children, in drawing order.
    int Count() const { return int(children_.size()); }
    TSceneNode *Child(int k) const { return children_[std::size_t(k)].get(); }
    TSceneNode *Parent() const { return parent_; }
    // A new child of class T as the last child.
    template <class T> T *AddNewChild(QString name = {})
    {
        auto child = std::make_unique<T>();
        child->Name = std::move(name);
        T *raw = child.get();
        AddChild(std::move(child));
        return raw;
    }
    TSceneNode *AddChild(std::unique_ptr<TSceneNode> child);
    // The child leaves this node (null when it is not one of its children).
    std::unique_ptr<TSceneNode> TakeChild(TSceneNode *child);
    void DeleteChildren();
    int IndexOfChild(const TSceneNode *child) const;
    // Moves the child at `from` to position `to` (both within range).
    void MoveChild(int from, int to);
    // The first node of that name below this one, depth first.
    TSceneNode *FindNode(const QString &name) const;

    // ---- Frames.
    // The orthonormal axes of the node (x, y, z), unscaled.
    void FrameAxes(TSceneVector &x, TSceneVector &y, TSceneVector &z) const;
    TSceneMatrix LocalMatrix() const;
    TSceneMatrix AbsoluteMatrix() const;
    TSceneVector AbsolutePosition() const;

private:
    TSceneVector direction_{0.0f, 0.0f, 1.0f};
    TSceneVector up_{0.0f, 1.0f, 0.0f};
    TSceneNode *parent_ = nullptr;
    std::vector<std::unique_ptr<TSceneNode>> children_;
};

// A line through its nodes (drawn as one strip).
class TSceneLines : public TSceneNode {
public:
    TSceneNodeKind Kind() const override { return TSceneNodeKind::Lines; }
    std::vector<TSceneVector> Nodes;
    TSceneColor LineColor{1.0f, 1.0f, 1.0f, 1.0f};
    float LineWidth = 1.0f;
    bool AntiAliased = false;
    void AddNode(float x, float y, float z) { Nodes.push_back({x, y, z}); }
};

// The sampling of a grid along one axis.
struct TSceneSamplingScale {
    float Min = -1.0f, Max = 1.0f, Step = 0.1f;
    bool operator==(const TSceneSamplingScale &) const = default;
};

// Lines parallel to the axes of its plane, at every sample of the other axis of the plane.
class TSceneXYZGrid : public TSceneNode {
public:
    enum TParts : std::uint8_t { gpXY, gpYZ, gpXZ };
    TSceneNodeKind Kind() const override { return TSceneNodeKind::Grid; }
    TParts Parts = gpXY;
    TSceneSamplingScale XSamplingScale, YSamplingScale, ZSamplingScale;
    TSceneColor LineColor{1.0f, 1.0f, 1.0f, 1.0f};
    float LineWidth = 1.0f;
    bool AntiAliased = false;
    // The samples of one scale: Min, Min + Step, ... up to Max (a little beyond for rounding);
    // none for a step that is not a positive finite number or a range that gives more than
    // MaxGridLines samples.
    static std::vector<float> Samples(const TSceneSamplingScale &s);
    static constexpr int MaxGridLines = 10000;
};

// The font of flat texts; several texts share one. Sizes are pixels of the raster.
struct TSceneBitmapFont {
    QString Name = QStringLiteral("Microsoft Sans Serif");
    int Style = 1;          // bits: 1 bold, 2 italic, 4 underline, 8 strike-out
    int Charset = 1;        // kept for the records; the raster ignores it
    int PixelHeight = 43;
    // The size in points the scales are computed from: 43-pixel fonts count as 32 points
    // whatever the screen, so that a picture does not change with the screen's resolution.
    static constexpr int PointSize = 32;
};

// A text drawn as a textured quad in the node's x-y plane, one scene unit per raster pixel
// before the node's scale.
class TSceneFlatText : public TSceneNode {
public:
    enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
    enum TLayout : std::uint8_t { tlTop, tlCenter, tlBottom };
    TSceneNodeKind Kind() const override { return TSceneNodeKind::FlatText; }
    const TSceneBitmapFont *BitmapFont = nullptr;
    QString Text;
    TSceneColor ModulateColor{1.0f, 1.0f, 1.0f, 1.0f};
    TAlignment Alignment = taLeftJustify;
    TLayout Layout = tlTop;
    bool TwoSided = false;
    // White glyphs on transparent pixels (ARGB32 premultiplied); null for an empty text or
    // no font. Made again when the text or the font changed.
    const QImage &Raster() const;

private:
    mutable QImage raster_;
    mutable QString rasterKey_;
};

// The texture and blending of a surface.
enum TSceneTextureMode : std::uint8_t { tmDecal, tmModulate, tmBlend, tmReplace };
enum TSceneBlendingMode : std::uint8_t { bmOpaque, bmTransparency };

struct TSceneMaterial {
    QImage TextureImage;
    bool TextureEnabled = false;
    TSceneTextureMode TextureMode = tmDecal;
    std::uint8_t MappingMode = 0; // as the functions store it; the nodes carry their points
    TSceneBlendingMode BlendingMode = bmOpaque;
    float FrontDiffuseAlpha = 1.0f;
};

} // namespace jorvane
