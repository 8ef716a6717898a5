#pragma once
// A lightning bolt: a jagged, branching, glowing stroke from a start to an end point that
// flickers (a new shape every few hundredths of a second) and fades out over its duration.
// Each strike takes one seed from the engine's Random, so a seeded run repeats; the shape
// itself comes from the bolt's own generator and never shifts the game's draws further.
// Ages on game time. Buffers are sized once, so striking allocates nothing.
//
//   bolt->startPoint = &sky->transform();
//   bolt->Trigger(enemy->transform().position());   // from the configured start
#include <cstdint>
#include <vector>

#include "engine/render/RendererComponent.h"

namespace engine {

class LightningBolt : public RendererComponent {
public:
    LightningBolt();

    Ref<Transform> startPoint{"LightningBolt.startPoint"};  // unset: the bolt's own position
    Vector3 startOffset{0, 0, 0};
    float duration = 0.3f;          // seconds a strike shows
    float reshapeInterval = 0.04f;  // seconds between two shapes of one strike
    int generations = 5;            // halvings of the path: 2^n segments
    float chaos = 0.14f;            // sideways jitter of a midpoint, share of its segment's length
    int branchCount = 2;
    float branchLength = 0.35f;  // share of the main path's length
    float coreWidth = 0.07f;     // world units
    float glowWidth = 0.4f;
    Color coreColor = Color::White();
    Color glowColor{0.55f, 0.75f, 1.0f, 0.55f};

    // Strikes from the configured start.
    void Trigger(const Vector3& end);
    void Trigger(const Vector3& start, const Vector3& end);
    bool isStriking() const { return age_ < duration; }
    Vector3 endPoint() const { return end_; }
    // The main path's points of the current shape (the first is the start, the last the end).
    const std::vector<Vector3>& path() const { return path_; }

    void Update() override;
    Bounds bounds() const override;
    void Collect(DrawList& list, const RenderContext& context) const override;

protected:
    Material* DefaultMaterial() const override { return Materials::DefaultLine(); }

private:
    void Reshape();
    float Next();  // uniform in [-1, 1]
    void Subdivide(std::vector<Vector3>& points, const Vector3& a, const Vector3& b, int depth, float jitter);

    Vector3 start_{0, 0, 0};
    Vector3 end_{0, 0, 0};
    float age_ = 1e9f;
    float sinceShape_ = 0;
    float flicker_ = 1;
    std::uint32_t state_ = 1;
    std::vector<Vector3> path_;
    std::vector<std::vector<Vector3>> branches_;
};

}  // namespace engine
