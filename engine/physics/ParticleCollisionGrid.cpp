/*
 * Finds the earliest collider met by a particle moving along a segment, using a uniform grid over
 * the fixtures' boxes. The order of use is Clear, Add per fixture child, Build once, then as many
 * Test calls as needed; Test only reads what Build prepared. Build packs the entry indices of all
 * cells into one array, with cellStart_ marking where a cell's run begins. Entries covering many
 * cells stay out of that array and are tried by Test separately.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Caps the table at 128 * 128 = 16384 cells.
constexpr int kMaxCellsPerAxis = 128;
constexpr int kLargeCells = 16;  // entries over this many cells are tested by every particle

// A cell coordinate, clamped in float first so that no out-of-range value is converted.
int Cell(float f, int n) {
    // Negated so that NaN, which fails every comparison, also ends up in cell 0.
    if (!(f > 0.0f)) return 0;
    if (f >= static_cast<float>(n - 1)) return n - 1;
    return static_cast<int>(f);
}
}  // namespace

void ParticleCollisionGrid::Clear() {
    entries_.clear();
    // Build appends to large_, so indices left from an earlier round would point at the wrong
    // entries. The cell arrays can stay, because Build overwrites them and Test returns early
    // without entries.
    large_.clear();
    nx_ = ny_ = 0;
}

void ParticleCollisionGrid::Add(b2Fixture* fixture, Collider2D* collider, int childIndex, std::uint32_t layerBit,
                                bool trigger) {
    Entry e{fixture, collider, {}, layerBit, childIndex, trigger, false};
    // The box is a snapshot, while TestEntry reads the body's transform live, so the grid has to
    // be refilled after bodies move.
    fixture->GetShape()->ComputeAABB(&e.box, fixture->GetBody()->GetTransform(), childIndex);
    entries_.push_back(e);
}

void ParticleCollisionGrid::Build() {
    if (entries_.empty()) return;
    b2AABB bounds = entries_[0].box;
    float extentSum = 0;
    for (const Entry& e : entries_) {
        bounds.Combine(e.box);
        const b2Vec2 d = e.box.upperBound - e.box.lowerBound;
        extentSum += std::max(d.x, d.y);
    }
    // The lower limit keeps the divisions by w and h below finite when the boxes have no extent
    // along an axis.
    const float w = std::max(bounds.upperBound.x - bounds.lowerBound.x, 1e-3f);
    const float h = std::max(bounds.upperBound.y - bounds.lowerBound.y, 1e-3f);
    // Cells about as big as a typical collider, and not more of them than the table allows.
    const float cell = std::max({extentSum / static_cast<float>(entries_.size()),
                                 std::sqrt(w * h / (kMaxCellsPerAxis * kMaxCellsPerAxis)), 1e-3f});
    // With w = 10 and cell = 3, ceil gives 4, Cell gets 3 and nx_ becomes 4. invCellX_ is then
    // 0.4, so the cells are 2.5 wide and fit the bounds exactly.
    nx_ = 1 + Cell(std::ceil(w / cell) - 1.0f, kMaxCellsPerAxis);
    ny_ = 1 + Cell(std::ceil(h / cell) - 1.0f, kMaxCellsPerAxis);
    origin_ = bounds.lowerBound;
    invCellX_ = static_cast<float>(nx_) / w;
    invCellY_ = static_cast<float>(ny_) / h;

    const auto cells = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_);
    // Counts go one slot to the right of their cell, so the running sum turns them into starts:
    // counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5. The extra last slot gives the
    // final cell its end.
    cellStart_.assign(cells + 1, 0);
    auto range = [&](const b2AABB& b, int& x0, int& y0, int& x1, int& y1) {
        x0 = Cell((b.lowerBound.x - origin_.x) * invCellX_, nx_);
        y0 = Cell((b.lowerBound.y - origin_.y) * invCellY_, ny_);
        x1 = Cell((b.upperBound.x - origin_.x) * invCellX_, nx_);
        y1 = Cell((b.upperBound.y - origin_.y) * invCellY_, ny_);
    };
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        int x0, y0, x1, y1;
        range(e.box, x0, y0, x1, y1);
        // An entry over 4 by 4 cells is still listed in the grid; one over 5 by 4 goes to large_.
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kLargeCells) {
            e.large = true;
            large_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<std::size_t>(y * nx_ + x) + 1];
        }
    }
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    cellItems_.resize(cellStart_[cells]);
    // A copy serves as the write positions, because Test still needs the untouched starts.
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    // This pass must visit exactly the cells counted above, with the same range and the same skip
    // of large entries, or items would spill into a neighbouring cell's run.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.large) continue;
        int x0, y0, x1, y1;
        range(e.box, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                cellItems_[cellFill_[static_cast<std::size_t>(y * nx_ + x)]++] = static_cast<std::uint32_t>(i);
            }
        }
    }
}

// Tries three cases in turn: the start already inside gives fraction 0, the centre's path crossing
// the surface gives the ray's fraction and normal, and a circle at the end point touching the
// shape gives fraction 1. The radius therefore matters only at the end of the path.
void ParticleCollisionGrid::TestEntry(const Entry& e, Vector2 p0, Vector2 p1, float radius, const b2AABB& box,
                                      Hit& best, bool& found) const {
    if (!b2TestOverlap(e.box, box)) return;
    const b2Transform& xf = e.fixture->GetBody()->GetTransform();
    const b2Shape* shape = e.fixture->GetShape();
    const b2Vec2 a(p0.x, p0.y), b(p1.x, p1.y);
    Hit hit;
    hit.collider = e.collider;
    if (shape->TestPoint(xf, a)) {
        hit.fraction = 0;
        hit.point = p0;
    } else {
        b2RayCastOutput out;
        b2RayCastInput in{a, b, 1.0f};
        if (a != b && shape->RayCast(&out, in, xf, e.child)) {
            hit.fraction = out.fraction;
            hit.point = p0 + (p1 - p0) * out.fraction;
            hit.normal = Vector2(out.normal.x, out.normal.y);
        } else if (radius > 0.0f) {
            b2CircleShape circle;
            circle.m_radius = radius;
            circle.m_p = b;
            b2Transform identity;
            identity.SetIdentity();
            if (!b2TestOverlap(&circle, 0, shape, e.child, identity, xf)) return;
            hit.fraction = 1;
            hit.point = p1;
        } else {
            return;
        }
    }
    // Equal fractions go to the collider created first, so the result does not depend on the order
    // in which cells are visited. An entry listed in several cells may be tested repeatedly
    // without changing the outcome.
    if (!found || hit.fraction < best.fraction ||
        (hit.fraction == best.fraction && hit.collider->creationOrder() < best.collider->creationOrder())) {
        best = hit;
        found = true;
    }
}

// `hit` is written only when the result is true.
bool ParticleCollisionGrid::Test(Vector2 p0, Vector2 p1, float radius, std::uint32_t mask, bool withTriggers,
                                 Hit& hit) const {
    if (entries_.empty()) return false;
    b2AABB box;
    box.lowerBound = b2Vec2(std::min(p0.x, p1.x) - radius, std::min(p0.y, p1.y) - radius);
    box.upperBound = b2Vec2(std::max(p0.x, p1.x) + radius, std::max(p0.y, p1.y) + radius);
    bool found = false;
    auto consider = [&](const Entry& e) {
        if ((e.layerBit & mask) == 0 || (e.trigger && !withTriggers)) return;
        TestEntry(e, p0, p1, radius, box, hit, found);
    };
    for (std::uint32_t i : large_) consider(entries_[i]);
    const float fx0 = (box.lowerBound.x - origin_.x) * invCellX_;
    const float fy0 = (box.lowerBound.y - origin_.y) * invCellY_;
    const float fx1 = (box.upperBound.x - origin_.x) * invCellX_;
    const float fy1 = (box.upperBound.y - origin_.y) * invCellY_;
    // Outside the grid (or not a number): nothing but the large entries can be there.
    if (!(fx1 >= 0.0f && fy1 >= 0.0f && fx0 < static_cast<float>(nx_) && fy0 < static_cast<float>(ny_))) return found;
    const int x0 = Cell(fx0, nx_), y0 = Cell(fy0, ny_);
    const int x1 = Cell(fx1, nx_), y1 = Cell(fy1, ny_);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const auto c = static_cast<std::size_t>(y * nx_ + x);
            for (std::uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) consider(entries_[cellItems_[k]]);
        }
    }
    return found;
}

}  // namespace engine
