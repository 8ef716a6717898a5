/*
 * Keeps the upgrade levels in upgradeConfigs, from which both the buttons and the readers of
 * upgrade values are served. Awake loads the levels and then fills the buttons; Start ties the
 * buttons' state to the coin balance. A purchase runs in a fixed order: check, pay, raise the
 * level, store it, show it, announce it.
 */
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeManager.h"

#include <algorithm>

#include "engine/core/Prefs.h"
#include "engine/core/WhileAlive.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Management_Systems/References.h"
#include "game/Management_Systems/StoredValue.h"
#include "game/Player_Booster_Systems/Ship_Systems/UpgradeButton.h"
#include "game/Treasury_Systems/CoinsManager.h"

namespace Player_Booster_Systems::Ship_Systems {

using Management_Systems::References;

// The key contains the type's text, so changing what ToString returns would cut the game off from
// levels already stored.
std::string ShipUpgradeManager::SaveKey(ShipUpgradeType type) {
    return std::string(SaveKeyPrefix) + std::string(ToString(type));
}

// Levels come first, because the buttons are filled with the current level and the cost of the
// next one.
void ShipUpgradeManager::Awake() {
    LoadUpgradeLevels();
    InitializeButtons();
}

void ShipUpgradeManager::Start() {
    if (auto* coins = References::CoinsManager.Get()) {
        coinsListener_ = coins->OnCoinsChanged.AddListener(*this, [this] { UpdateButtonStates(); });
        // The event reports only later changes, so the present balance is applied once here.
        UpdateButtonStates();
    }
}

void ShipUpgradeManager::OnDestroy() {
    if (auto* coins = References::CoinsManager.Get(); coins && coinsListener_ != 0) {
        coins->OnCoinsChanged.RemoveListener(coinsListener_);
    }
    coinsListener_ = 0;
}

// The first config of a type wins. The pointer leads into the vector, so it must not be kept
// across a change to the list.
const UpgradeConfig* ShipUpgradeManager::FindConfig(ShipUpgradeType type) const {
    for (const UpgradeConfig& c : upgradeConfigs) {
        if (c.type == type) return &c;
    }
    return nullptr;
}

UpgradeConfig* ShipUpgradeManager::GetUpgradeConfig(ShipUpgradeType type) {
    // Shares one search between the const and non-const lookups; the cast only takes off the const
    // that FindConfig put on.
    return const_cast<UpgradeConfig*>(FindConfig(type));
}

UpgradeButton* ShipUpgradeManager::GetUpgradeButton(ShipUpgradeType type) const {
    for (const auto& ref : upgradeButtons) {
        if (UpgradeButton* b = ref.Get(); b && b->upgradeType == type) return b;
    }
    return nullptr;
}

float ShipUpgradeManager::GetUpgradeValue(ShipUpgradeType type) const {
    const UpgradeConfig* c = FindConfig(type);
    return c ? c->GetActualValue() : 1.0f;
}

void ShipUpgradeManager::LoadUpgradeLevels() {
    for (UpgradeConfig& c : upgradeConfigs) {
        // A stored level outside the config's range (an edited store, a lowered maximum)
        // counts as the nearest valid one.
        c.currentLevel = Management_Systems::ReadStoredInt(SaveKey(c.type).c_str(), 1, 1,
                                                           std::max(1, c.displayMaxLevel), "ship upgrade level");
    }
}

void ShipUpgradeManager::SaveUpgradeLevel(ShipUpgradeType type) {
    const UpgradeConfig* c = FindConfig(type);
    if (!c) return;
    engine::Prefs::SetInt(SaveKey(type), c->currentLevel);
    engine::Prefs::Save();
}

void ShipUpgradeManager::InitializeButtons() {
    for (const auto& ref : upgradeButtons) {
        UpgradeButton* b = ref.Get();
        if (!b) continue;
        const UpgradeConfig* c = FindConfig(b->upgradeType);
        // A button whose type has no config is skipped and so gets no click callback from here.
        if (!c) continue;
        b->Initialize(c->currentLevel, c->displayMaxLevel, c->GetNextLevelCost(),
                      engine::WhileAlive(this, &ShipUpgradeManager::OnUpgradeButtonClicked));
    }
}

void ShipUpgradeManager::UpdateButtonStates() {
    auto* coins = References::CoinsManager.Get();
    if (!coins) return;
    const int balance = coins->GetCoins();
    for (const auto& ref : upgradeButtons) {
        UpgradeButton* b = ref.Get();
        if (!b) continue;
        if (const UpgradeConfig* c = FindConfig(b->upgradeType)) b->SetInteractable(c->CanAfford(balance));
    }
}

void ShipUpgradeManager::OnUpgradeButtonClicked(ShipUpgradeType type) {
    auto* coins = References::CoinsManager.Get();
    UpgradeConfig* c = GetUpgradeConfig(type);
    if (!coins || !c) return;
    // The same rounded price decides, is charged and was shown.
    if (!c->CanAfford(coins->GetCoins())) return;
    // Paid before the level goes up: afterwards GetNextLevelPrice would work from the raised level
    // and charge for the wrong step.
    coins->RemoveCoins(c->GetNextLevelPrice());
    c->currentLevel += 1;
    SaveUpgradeLevel(type);
    if (UpgradeButton* b = GetUpgradeButton(type)) {
        b->UpdateDisplay(c->currentLevel, c->displayMaxLevel, c->GetNextLevelCost());
    }
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, Audio_Systems::SoundClipType::UpgradeSkill);
    // Comes after the raise, because a listener may read the new value back through
    // GetUpgradeValue instead of using the level passed.
    if (OnUpgradeApplied.HasListeners()) OnUpgradeApplied.Invoke(type, c->currentLevel);
    // The config now stands at a new level, so whether the balance covers the next step is worked
    // out again.
    UpdateButtonStates();
}

}  // namespace Player_Booster_Systems::Ship_Systems
