/*
 * Offers the player boosters in popups spread over a wave, records the picks as stars and levels,
 * and stores them. After a delay the manager reads the wave's popup count and duration, loads the
 * stored progress into the records made in Start, shows it in the resident slots and starts the
 * popup routine. A pick travels from OnBoosterSelected through the icon's jump to AddStar, which
 * updates record, slot and store. Closing the panel is a separate path: isShowingPanel holds the
 * popup routine until CloseBoosterSelectionPanel clears it and uses up one popup.
 */
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSelectionButton.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSpritesManager.h"
#include "game/Player_Booster_Systems/Booster_Managers/ResidentBoosterSlot.h"

namespace Player_Booster_Systems::Booster_Managers {

using engine::Time;
using engine::Vector2;
using engine::Vector3;
using Management_Systems::References;

// Every type gets a record before anything is loaded, because LoadProgress only updates records
// that exist and a pick without one is ignored.
void BoosterManager::Start() {
    for (int i = 0; i < BoosterTypeCount; ++i) {
        const auto type = static_cast<BoosterType>(i);
        boosterProgress.insert_or_assign(type, BoosterProgress(type));
    }
    StartCoroutine(DelayedInit());
}

engine::Routine BoosterManager::DelayedInit() {
    co_await engine::WaitForSeconds(InitDelay);
    // Without wave data the routine ends here, so the stored progress is not loaded and the slots
    // are not refreshed either.
    if (!FetchWaveData()) co_return;
    LoadProgress();
    // Must follow LoadProgress, since it copies the records into the slots, and GetBoosterProgress
    // answers from the slots.
    InitializeResidentSlots();
    if (remainingPopups > 0) StartCoroutine(HandleBoosterPopups());
}

bool BoosterManager::FetchWaveData() {
    const Level_Systems::WaveData* wave = nullptr;
    // The pointer stays null both when there is no spawner and when the spawner has no current
    // wave, so one check covers the two cases.
    if (auto* spawner = References::WaveSpawner.Get()) wave = spawner->GetCurrentWaveData();
    if (!wave) {
        engine::Log::Error("BoosterManager: no wave data for the current wave; boosters stay off");
        return false;
    }
    remainingPopups = wave->numberOfPopups;
    // Stays fixed for the progress text, while remainingPopups counts down.
    totalPopups = wave->numberOfPopups;
    waveDuration = wave->waveDuration;
    CalculateNextPopupTime();
    RefreshWaveInfoText();
    return true;
}

void BoosterManager::LoadProgress() {
    const std::string text = engine::Prefs::GetString(SaveKey, "");
    if (text.empty()) return;
    std::string why;
    const auto data = BoosterProgressData::FromJson(text, why);
    if (!data) {
        // Read as no record; the next pick writes a correct one.
        engine::Log::Warning("BoosterManager: the stored \"{0}\" is unreadable ({1}); every booster starts at 0",
                             SaveKey, why);
        return;
    }
    for (const auto& e : data->progressList) {
        // An entry whose type has no record is skipped, and a type missing from the store keeps
        // its starting values.
        auto it = boosterProgress.find(e.type);
        if (it == boosterProgress.end()) continue;
        it->second.Level = e.level;
        it->second.Stars = e.stars;
    }
}

void BoosterManager::InitializeResidentSlots() {
    for (const auto& ref : residentSlots) {
        ResidentBoosterSlot& slot = *ref;
        auto it = boosterProgress.find(slot.boosterType);
        if (it == boosterProgress.end()) continue;
        slot.UpdateVisuals(it->second.Level, it->second.Stars);
    }
}

engine::Routine BoosterManager::HandleBoosterPopups() {
    co_await engine::WaitForSeconds(ScheduleDelay);
    // The wave's time is counted from the end of the schedule delay, whereas the first popup time
    // was already set in FetchWaveData. A popup that fell due during the delay is shown on the
    // first pass.
    const double endTime = Time::timeAsDouble() + waveDuration;
    while (true) {
        const double now = Time::timeAsDouble();
        if (now >= endTime || remainingPopups <= 0) co_return;
        if (!isShowingPanel && now >= nextPopupTime) {
            ShowBoosterSelectionPanel();
            // The end of the wave is not checked while the panel is open; the next pass does that
            // after it closes.
            co_await engine::WaitWhile([this] { return isShowingPanel; });
            // Comes after the wait because closing lowers remainingPopups, which the new spacing
            // depends on.
            CalculateNextPopupTime();
        }
        co_await engine::NextFrame();
    }
}

// The gap widens as popups are used up: a 60 s wave with 3 left gives 60 / 4 = 15 s, then 60 / 3 =
// 20 s, then 60 / 2 = 30 s, each moved by up to PopupJitter of itself either way. With none left
// the old time stays, and the popup routine ends on its count.
void BoosterManager::CalculateNextPopupTime() {
    if (remainingPopups <= 0) return;
    // The spacing always divides the whole wave, not the time that is left. The count comes from
    // a table and may be as large as an int holds: one more is counted in float.
    const float a = waveDuration / (static_cast<float>(remainingPopups) + 1.0f);
    const float r = engine::Random::Range(-PopupJitter * a, PopupJitter * a);
    nextPopupTime = Time::time() + a + r;
}

void BoosterManager::ShowBoosterSelectionPanel() {
    if (isShowingPanel) return;
    isShowingPanel = true;
    boosterSelectionPanel->SetActive(true);
    RefreshSelectionButtons();
}

// Draws without replacement, so one popup never offers a type twice: with three buttons and a pool
// of five, the draws are from 5, 4 and 3 entries. Boosters at the top level stay in the pool.
// Buttons beyond the offer are hidden, and are switched on again when a later offer reaches them.
void BoosterManager::RefreshSelectionButtons() {
    std::vector<BoosterType> pool;
    for (int i = 0; i < BoosterTypeCount; ++i) pool.push_back(static_cast<BoosterType>(i));
    std::vector<BoosterType> offer;
    for (std::size_t j = 0; j < selectionButtons.size() && !pool.empty(); ++j) {
        const std::size_t index = engine::Random::Index(pool.size());
        offer.push_back(pool[index]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }
    for (std::size_t j = 0; j < selectionButtons.size(); ++j) {
        BoosterSelectionButton& button = *selectionButtons[j];
        if (j < offer.size()) {
            button.gameObject().SetActive(true);
            // The callback is bound through WhileAlive because the button may outlive this
            // manager.
            button.Setup(offer[j], engine::WhileAlive(this, &BoosterManager::OnBoosterSelected));
        } else {
            button.gameObject().SetActive(false);
        }
    }
}

// Starts the icon's jump but adds no star itself; that is left to the callback given to
// JumpIconToSlot. Hiding the panel for a booster at the top does not end the popup: isShowingPanel
// stays true until CloseBoosterSelectionPanel runs.
void BoosterManager::OnBoosterSelected(BoosterType selectedType) {
    auto it = boosterProgress.find(selectedType);
    if (it == boosterProgress.end()) return;
    // The last offer of a booster at the top: the popup goes at once, the pick still counts.
    if (it->second.IsMaxLevel()) boosterSelectionPanel->SetActive(false);
    const Vector2 end = PointInContainer(SlotFor(selectedType));
    const Vector2 start = PointInContainer(ButtonFor(selectedType));
    // Blocks a second pick from the same popup while the icon is on its way; CloseupPanel makes
    // the buttons usable again.
    buttonsGroup->interactable = false;
    References::BoosterSpritesManager->JumpIconToSlot(
        selectedType, start, end,
        engine::WhileAlive(this, [selectedType](BoosterManager& m) { m.AddStar(selectedType); }));
}

void BoosterManager::AddStar(BoosterType type) {
    auto it = boosterProgress.find(type);
    if (it == boosterProgress.end()) return;
    BoosterProgress& p = it->second;
    p.AddStar();
    // The slot has to follow the record, as GetBoosterProgress reads the slot. Without a slot the
    // star is still recorded and saved.
    if (ResidentBoosterSlot* slot = SlotFor(type)) slot->UpdateVisuals(p.Level, p.Stars);
    SaveProgress();
}

void BoosterManager::CloseupPanel() {
    buttonsGroup->interactable = true;
    CloseBoosterSelectionPanel();
}

void BoosterManager::CloseBoosterSelectionPanel() {
    // Makes a repeated close harmless: otherwise remainingPopups would drop twice for one popup.
    if (!isShowingPanel) return;
    isShowingPanel = false;
    boosterSelectionPanel->SetActive(false);
    --remainingPopups;
    RefreshWaveInfoText();
}

// Shows popups used out of the total: with 3 in all and 2 left it reads "WAVE: 1 / 3".
void BoosterManager::RefreshWaveInfoText() {
    waveInfoText->SetText(engine::Format("WAVE: {0} / {1}", totalPopups - remainingPopups, totalPopups));
}

// Writes the records of all types at once, so the stored text replaces the previous one as a
// whole.
void BoosterManager::SaveProgress() {
    BoosterProgressData data;
    for (const auto& [type, p] : boosterProgress) data.progressList.emplace_back(type, p.Level, p.Stars);
    engine::Prefs::SetString(SaveKey, data.ToJson());
    engine::Prefs::Save();
}

// The power comes from the resident slot, not from the record. A type without a slot gives 0,
// which BoosterImplementer turns into power 1 and so no loop; the list limits the warning to one
// per type.
float BoosterManager::GetBoosterProgress(BoosterType boosterType) {
    if (ResidentBoosterSlot* slot = SlotFor(boosterType)) return slot->GetPowerLevel();
    if (std::find(warnedMissingSlot_.begin(), warnedMissingSlot_.end(), boosterType) == warnedMissingSlot_.end()) {
        warnedMissingSlot_.push_back(boosterType);
        engine::Log::Warning("BoosterManager: no resident slot for {0}; it counts as not owned", ToString(boosterType));
    }
    return 0.0f;
}

// Empty references are skipped, and the first slot of the type wins if there are several. Callers
// must handle null.
ResidentBoosterSlot* BoosterManager::SlotFor(BoosterType type) const {
    for (const auto& ref : residentSlots) {
        if (ResidentBoosterSlot* s = ref.Get(); s && s->boosterType == type) return s;
    }
    return nullptr;
}

BoosterSelectionButton* BoosterManager::ButtonFor(BoosterType type) const {
    for (const auto& ref : selectionButtons) {
        if (BoosterSelectionButton* b = ref.Get(); b && b->boosterType == type) return b;
    }
    return nullptr;
}

// Gives the centre of a component's rectangle in the local space of the sprite container, so that
// the start and end of a jump share one coordinate system. A missing owner, such as a slot that
// was not found, or one without a RectTransform gives the container's origin.
Vector2 BoosterManager::PointInContainer(const engine::Component* rectOwner) const {
    if (!rectOwner) return {0, 0};
    auto* rect = dynamic_cast<engine::RectTransform*>(&rectOwner->transform());
    if (!rect) return {0, 0};
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // The mean of the corners is the centre wherever the pivot lies: corners (0,0), (0,2), (4,2)
    // and (4,0) give (2,1).
    const Vector3 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    const Vector3 local = References::BoosterSpritesManager->spriteContainer->InverseTransformPoint(centre);
    return {local.x, local.y};
}

}  // namespace Player_Booster_Systems::Booster_Managers
