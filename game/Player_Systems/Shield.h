#pragma once
// One segment of the shield row in front of the city: health that lasts between battles,
// slow regeneration scaled by the ship's heal factor, and a destroyed state that lets enemies through.
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
class TextMesh;
}  // namespace engine
namespace Effects_Systems {
class HitEffect;
}

namespace Player_Systems {

class Shield : public engine::Component {
public:
    static constexpr const char* HealthPrefsPrefix = "Shield_Health_";
    static constexpr const char* DestroyedPrefsPrefix = "Shield_Destroyed_";
    // What one contact costs the segment, and what it costs the intruder.
    static constexpr int ContactDamage = 5;
    static constexpr float IntruderDamage = 1000.0f;

    std::vector<engine::Ref<Effects_Systems::HitEffect>> hitEffect;
    engine::Ref<engine::TextMesh> shieldHealthTm{"Shield.shieldHealthTm"};
    int currHealth = 0;
    int maxHealth = 100;
    std::string uniqueShieldId;
    float healthRestorePercentPerTick = 5.0f;
    float restoreTickInterval = 5.0f;
    engine::SpriteRef damagedShield;
    engine::SpriteRef healthyShield;
    engine::Ref<engine::SpriteRenderer> shieldRenderer{"Shield.shieldRenderer"};
    bool isDestroyed = false;
    bool isRestorationActive = false;
    std::string healthKey;
    std::string destroyedKey;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Init();
    void TakeDamage(int damage);
    void DestroyShield();
    void QuickRestore(int amount);
    void StartHealthRestoration();
    void StopHealthRestoration();
    void LoadShieldState();
    void SaveShieldState();
    void UpdateHealthDisplay();
    int GetCurrentHealth() const { return currHealth; }
    // False when the segment's setup is unusable (maxHealth <= 0): it then takes no part.
    bool IsUsable() const { return maxHealth > 0; }

private:
    engine::Routine DelayedShieldSync();
    engine::Routine RestoreHealthOverTime();
    void ShowSprite(const engine::SpriteRef& sprite);
    static float HealFactor();
    static int CeilHeal(float heal);
    void Heal(int amount);
    void TellManager();

    engine::Coroutine restoreRoutine_;
    bool reported_ = false;
};

}  // namespace Player_Systems
