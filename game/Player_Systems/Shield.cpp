#include "game/Player_Systems/Shield.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Effects_Systems/HitEffect.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"

namespace Player_Systems {

using Management_Systems::References;

void Shield::Awake() { Init(); }

void Shield::OnEnable() { Init(); }

void Shield::Init() {
    if (!IsUsable()) {
        if (!reported_) {
            engine::Log::Error("Shield '{0}': maxHealth must be above 0, got {1}; the segment is left out",
                               gameObject().name(), maxHealth);
        }
        reported_ = true;
        return;
    }
    hitEffect.clear();
    for (auto* fx : gameObject().GetComponentsInChildren<Effects_Systems::HitEffect>()) hitEffect.emplace_back(fx);
    shieldRenderer = GetComponent<engine::SpriteRenderer>();
    healthKey = HealthPrefsPrefix + uniqueShieldId;
    destroyedKey = DestroyedPrefsPrefix + uniqueShieldId;
    LoadShieldState();
    UpdateHealthDisplay();
    // At creation the component cannot run routines yet; the enable step that follows at
    // once starts them.
    if (!isActiveAndEnabled()) return;
    if (!isDestroyed && currHealth < maxHealth) StartHealthRestoration();
    StartCoroutine(DelayedShieldSync());
}

void Shield::OnDisable() {
    if (!IsUsable()) return;
    StopHealthRestoration();
    SaveShieldState();
}

engine::Routine Shield::DelayedShieldSync() {
    co_await engine::WaitForSeconds(References::StartUpDelay);
    References::ShieldsManager->AddShields(*this);
}

void Shield::LoadShieldState() {
    // A stored value outside the segment's range (an edited store, a lowered maximum) is clamped.
    const int stored = engine::Prefs::HasKey(healthKey) ? engine::Prefs::GetInt(healthKey, maxHealth) : maxHealth;
    currHealth = std::clamp(stored, 0, maxHealth);
    isDestroyed = engine::Prefs::HasKey(destroyedKey) && engine::Prefs::GetInt(destroyedKey, 0) == 1;
}

void Shield::SaveShieldState() {
    engine::Prefs::SetInt(healthKey, currHealth);
    engine::Prefs::SetInt(destroyedKey, isDestroyed ? 1 : 0);
    // Health changes with every contact and tick; a lost wave and a scene load write at once.
    engine::Prefs::PacedSaves paced;
    engine::Prefs::Save();
}

void Shield::ShowSprite(const engine::SpriteRef& sprite) {
    if (engine::SpriteRenderer* r = shieldRenderer.Get()) r->SetSprite(sprite);
}

void Shield::UpdateHealthDisplay() {
    engine::TextMesh* text = shieldHealthTm.Get();
    if (!text) return;
    const float percent = static_cast<float>(currHealth) / static_cast<float>(maxHealth) * 100.0f;
    text->SetText(engine::Format("{0:F1}%", percent));
    if (currHealth <= 0) {
        ShowSprite(damagedShield);
    } else {
        ShowSprite(healthyShield);
    }
}

void Shield::OnTriggerEnter2D(engine::Collider2D& other) {
    if (isDestroyed || !IsUsable()) return;
    // The segment's loss comes first, so the hit that ends the battle opens the game-over
    // popup before the intruder takes its damage.
    TakeDamage(ContactDamage);
    for (const auto& fx : hitEffect) {
        if (auto* e = fx.Get()) e->HitFx();
    }
    using Enemy_Systems::Enemy_Structural_Classes::IDamageable;
    if (auto* target = other.gameObject().GetComponent<IDamageable>()) target->TakeDamage(IntruderDamage);
}

void Shield::TakeDamage(int damage) {
    if (isDestroyed || !IsUsable()) return;
    currHealth = std::max(0, currHealth - std::clamp(damage, 0, maxHealth));
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayShieldHitSound);
    UpdateHealthDisplay();
    if (currHealth <= 0) {
        DestroyShield();
        Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayShieldHitSound);
    } else if (!isRestorationActive) {
        // A running regeneration keeps its tick timing.
        StartHealthRestoration();
    }
    SaveShieldState();
    TellManager();
}

void Shield::DestroyShield() {
    isDestroyed = true;
    StopHealthRestoration();
    SaveShieldState();
    ShowSprite(damagedShield);
}

void Shield::StartHealthRestoration() {
    if (isDestroyed || currHealth >= maxHealth) return;
    StopHealthRestoration();
    restoreRoutine_ = StartCoroutine(RestoreHealthOverTime());
}

void Shield::StopHealthRestoration() {
    if (restoreRoutine_) StopCoroutine(restoreRoutine_);
    restoreRoutine_ = engine::Coroutine{};
    isRestorationActive = false;
}

float Shield::HealFactor() { return References::ShipUpgradeImplementer->currentHealFactor; }

int Shield::CeilHeal(float heal) {
    // Heals round up; a factor gone wild must not overflow the cast. A NaN factor (a broken
    // upgrade value) heals nothing, said here rather than left to how the rounding treats it.
    if (std::isnan(heal)) return 0;
    return engine::CeilToInt(std::clamp(heal, -2.0e9f, 2.0e9f));
}

void Shield::Heal(int amount) {
    currHealth = static_cast<int>(std::clamp<long long>(static_cast<long long>(currHealth) + amount, 0, maxHealth));
}

void Shield::TellManager() {
    if (auto* manager = References::ShieldsManager.Get()) manager->UpdateTotalHealthPercentage();
}

engine::Routine Shield::RestoreHealthOverTime() {
    isRestorationActive = true;
    while (currHealth < maxHealth && !isDestroyed) {
        co_await engine::WaitForSeconds(restoreTickInterval);
        const float perTick = healthRestorePercentPerTick * static_cast<float>(maxHealth) / 100.0f;
        Heal(CeilHeal(HealFactor() * perTick));
        UpdateHealthDisplay();
        SaveShieldState();
        TellManager();
    }
    isRestorationActive = false;
    restoreRoutine_ = engine::Coroutine{};
}

void Shield::QuickRestore(int amount) {
    if (!IsUsable()) return;
    // The factor is read first: without it nothing changes.
    Heal(CeilHeal(HealFactor() * static_cast<float>(amount)));
    isDestroyed = false;
    UpdateHealthDisplay();
    SaveShieldState();
    TellManager();
    if (currHealth < maxHealth) StartHealthRestoration();
}

}  // namespace Player_Systems
