#pragma once
// A line through a list of points, as wide as its widths in world units, shaded from its
// start colour to its end colour along its length.
#include <vector>

#include "engine/render/RendererComponent.h"

namespace engine {

class LineRenderer : public RendererComponent {
public:
    LineRenderer();

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;  // else the points are in the object's local space
    bool loop = false;          // joins the last point back to the first
    // A glowing look (a beam): a wider stroke in glowColor drawn under the line itself, as
    // wide as the line's widths times glowWidth. 0 draws no glow.
    float glowWidth = 0.0f;
    Color glowColor{1, 1, 1, 0.35f};

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points are at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices log an error and change nothing (reading gives the origin).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }

    Bounds bounds() const override;
    void Collect(DrawList& list, const RenderContext& context) const override;

protected:
    Material* DefaultMaterial() const override { return Materials::DefaultLine(); }

private:
    Vector3 WorldPoint(int index) const;
    std::vector<Vector3> positions_;
};

}  // namespace engine
