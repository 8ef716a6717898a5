#pragma once

namespace Enemy_Systems::Enemy_Structural_Classes {

// What every enemy offers to bullets, shields and boosters.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void TakeDamage(float damage) = 0;
};

}  // namespace Enemy_Systems::Enemy_Structural_Classes
