#pragma once
// The home screen's sector map: sectors behind the player in the cleared colour, a marker on
// the current one, browsing one sector at a time. It only reads the stored sector (the last
// won wave); browsing changes nothing that is stored.
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
class SpriteRenderer;
class TextMesh;
}  // namespace engine
namespace Effects_Systems {
class HitEffect;
}

namespace Sectors_System {

class Sector : public engine::Component {
public:
    static constexpr float FadeDuration = 1.0f;    // skull fades, seconds of game time
    static constexpr float TypeDuration = 1.0f;    // population typing, seconds of game time
    static constexpr float ColorVariation = 0.1f;  // the most a channel moves from the base

    int sectorNumber = 0;
    engine::Ref<engine::SpriteRenderer> area{"area"};
    engine::Ref<engine::SpriteRenderer> skull{"skull"};
    engine::Ref<engine::TextMesh> populationTxt{"populationTxt"};
    engine::Ref<engine::TextMesh> sectorText{"sectorText"};
    std::string originalPopulationTxt;
    engine::Ref<Effects_Systems::HitEffect> hitEffect{"hitEffect"};
    bool isCleared = false;
    bool isInitialized = false;

    void Start() override;
    void InitializeSector();
    void Selected();
    void UnSelected();
    void SetCleared();
    void SetOccupied();
    void ApplyColorVariation(engine::Color baseColor);
    engine::Transform& GetPosition() { return transform(); }

    // "SECTOR {0}", sector 0 being "SECTOR X786".
    static std::string Label(int number);

private:
    void FadeSkull(float alpha);
};

class SectorManager : public engine::Component {
public:
    static constexpr float InitDelay = 0.5f;    // seconds of game time
    static constexpr float MarkerMove = 0.65f;  // seconds of game time
    // One sector per wave: the "/50" of the cleared-sectors texts.
    static constexpr int SectorCount = 50;

    // The stored sector (the index of the last won wave, 0 when absent) held on the map. The
    // home screen and the ship model scene read it here too, so they show what the map shows.
    static int StoredSector();
    // "{cleared}/50", as the home screen and the ship model scene show it.
    static std::string SectorsText(int cleared);
    // SectorsText of the stored sector.
    static std::string ClearedSectorsText();

    engine::Color clearedColor = engine::Color::White();
    engine::Color occupiedColor = engine::Color::White();
    engine::Color randomColor = engine::Color::White();
    std::vector<engine::Ref<Sector>> sectors;  // position i holds sector number i
    engine::Ref<engine::Transform> targetVisual{"targetVisual"};
    int currSectorIndex = 0;
    int previousIndex = 0;
    bool isProcessing = false;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void ScrollThroughSectors(bool forward);
    void SyncSectors();

private:
    void LoadData();
    engine::Routine DelayedInit();
};

}  // namespace Sectors_System
