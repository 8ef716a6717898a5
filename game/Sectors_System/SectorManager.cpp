/*
 * Draws the sector map and moves its marker one sector at a time. SectorManager loads the stored
 * index in Awake, and after a short delay SyncSectors sends the marker to the current sector while
 * the sectors before it take the cleared colour. Each browse step changes currSectorIndex and
 * previousIndex, then runs the same SyncSectors. The sector being left is unselected at once, the
 * new one is selected when the marker arrives, and isProcessing blocks further steps until then.
 */
#include "game/Sectors_System/SectorManager.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TextTween.h"
#include "engine/ui/Text.h"
#include "game/Effects_Systems/HitEffect.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Management_Systems/StoredValue.h"

namespace Sectors_System {

using Management_Systems::GameDataKeys;
using Management_Systems::References;

std::string Sector::Label(int number) {
    return number == 0 ? std::string("SECTOR X786") : engine::Format("SECTOR {0}", number);
}

void Sector::Start() {
    // The scene's text must be kept before InitializeSector, whose UnSelected call starts erasing
    // it.
    originalPopulationTxt = populationTxt->text();
    hitEffect = GetComponent<Effects_Systems::HitEffect>();
    InitializeSector();
}

void Sector::InitializeSector() {
    // A second call would draw another random colour and restart the fades.
    if (isInitialized) return;
    // A sector already marked cleared keeps its colour; the others take one of the map's two
    // colours with even odds.
    if (!isCleared) {
        const SectorManager& map = *References::SectorManager;
        area->color = engine::Random::value() < 0.5f ? map.randomColor : map.occupiedColor;
    }
    sectorText->SetText(Label(sectorNumber));
    UnSelected();
    isInitialized = true;
}

void Sector::FadeSkull(float alpha) {
    engine::SpriteRenderer* s = &*skull;
    // Ends a fade still running, so two tweens never write the same alpha; the new one starts from
    // wherever the old one stopped.
    engine::Tweens::Kill(*s, false);
    engine::Tweens::To([s] { return s->color.a; }, [s](float a) { s->color.a = a; }, alpha, FadeDuration).SetTarget(s);
}

void Sector::Selected() {
    FadeSkull(1.0f);
    // Typing and erasing the same text at once would fight over it.
    engine::Tweens::Kill(*populationTxt, false);
    // Typing starts from an empty text, whatever part an interrupted erase had left.
    populationTxt->SetText("");
    engine::Tweens::TypeText(*populationTxt, originalPopulationTxt, TypeDuration);
    hitEffect->HitFx();
}

void Sector::UnSelected() {
    FadeSkull(0.0f);
    engine::Tweens::Kill(*populationTxt, false);
    // The full text goes back first, so the erase starts from the whole text even when typing was
    // cut halfway.
    populationTxt->SetText(originalPopulationTxt);
    engine::Tweens::TypeText(*populationTxt, "", TypeDuration);
}

void Sector::SetCleared() {
    isCleared = true;
    const engine::Color base = References::SectorManager->clearedColor;
    area->color = base;
    ApplyColorVariation(base);
}

void Sector::SetOccupied() {
    isCleared = false;
    const engine::Color base = References::SectorManager->occupiedColor;
    area->color = base;
    ApplyColorVariation(base);
}

void Sector::ApplyColorVariation(engine::Color baseColor) {
    // One offset for all three channels makes the colour lighter or darker as a whole: with 0.08,
    // (0.95, 0.5, 0.2) becomes (1.0, 0.58, 0.28), red being clamped. Alpha stays as given.
    const float offset = engine::Random::Range(-ColorVariation, ColorVariation);
    auto channel = [offset](float v) { return std::clamp(v + offset, 0.0f, 1.0f); };
    area->color = {channel(baseColor.r), channel(baseColor.g), channel(baseColor.b), baseColor.a};
}

void SectorManager::Awake() { LoadData(); }

// Routines start once the component is enabled; still within the load, before any 0.5 s pass.
void SectorManager::Start() { StartCoroutine(DelayedInit()); }

int SectorManager::StoredSector() {
    return Management_Systems::ReadStoredInt(GameDataKeys::CurrentSectorDataKey, 0, 0, SectorCount - 1, "sector");
}

std::string SectorManager::SectorsText(int cleared) { return engine::Format("{0}/{1}", cleared, SectorCount); }

// Sectors count from 0, so the stored index is also the number of sectors behind the player: index
// 7 means 0 to 6 are cleared, giving "7/50".
std::string SectorManager::ClearedSectorsText() { return SectorsText(StoredSector()); }

void SectorManager::LoadData() {
    if (!engine::Prefs::HasKey(GameDataKeys::CurrentSectorDataKey)) {
        engine::Prefs::SetInt(GameDataKeys::CurrentSectorDataKey, 0);
    }
    currSectorIndex = StoredSector();
    // A scene with a smaller map must not read past its sectors.
    const int last = std::max(0, static_cast<int>(sectors.size()) - 1);
    if (currSectorIndex > last) {
        engine::Log::Warning("The stored sector {0} is not on the map of {1} sectors; showing {2}", currSectorIndex,
                             sectors.size(), last);
        currSectorIndex = last;
    }
}

engine::Routine SectorManager::DelayedInit() {
    // The delay lets each sector's Start keep its text and set its first colour before selection
    // and clearing touch them.
    co_await engine::WaitForSeconds(InitDelay);
    SyncSectors();
    // The current sector itself is not cleared: index 3 colours sectors 0, 1 and 2.
    const int cleared = std::min(currSectorIndex, static_cast<int>(sectors.size()));
    for (int i = 0; i < cleared; ++i) {
        if (Sector* s = sectors[static_cast<std::size_t>(i)].Get()) s->SetCleared();
    }
}

void SectorManager::SyncSectors() {
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        Sector* s = sectors[i].Get();
        if (!s) {
            // A destroyed sector has no number left to read; its place stands for it.
            if (static_cast<int>(i) == previousIndex) engine::Log::Warning("Previous Sector is null");
            continue;
        }
        // The current sector is tested first, so when both indices are equal, as with 0 and 0 on a
        // new game, it is selected and not unselected.
        if (s->sectorNumber == currSectorIndex) {
            engine::Tweens::Move(*targetVisual, s->transform().position(), MarkerMove)
                .SetEase(References::GetTransformCurve())
                .OnComplete([self = engine::Ref<SectorManager>(this), ref = engine::Ref<Sector>(s)] {
                    if (Sector* arrived = ref.Get()) arrived->Selected();
                    if (SectorManager* map = self.Get()) map->isProcessing = false;
                });
        } else if (s->sectorNumber == previousIndex) {
            s->UnSelected();
        }
    }
}

void SectorManager::ScrollThroughSectors(bool forward) {
    if (isProcessing) return;
    isProcessing = true;
    const int count = static_cast<int>(sectors.size());
    // At either end neither index changes, yet SyncSectors still runs: its marker move, even to
    // the same place, is what clears isProcessing on completion.
    if (forward && currSectorIndex < count - 1) {
        // The old index is kept before the step: from 4 forward, previousIndex is 4 and
        // currSectorIndex 5.
        previousIndex = currSectorIndex++;
    } else if (!forward && currSectorIndex > 0) {
        previousIndex = currSectorIndex--;
    }
    SyncSectors();
}

void SectorManager::OnDisable() {
    if (engine::Transform* marker = targetVisual.Get()) engine::Tweens::Kill(*marker, false);
    // A cut move never completes, and browsing must work again when the map comes back.
    isProcessing = false;
}

}  // namespace Sectors_System
