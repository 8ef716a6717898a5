/*
 * Builds the game's sound objects: an effects manager and a music manager, each with its audio
 * sources as children. content::Register calls RegisterSounds before it registers the scenes;
 * BuildAudio then creates the sources, which fetch their clips by name. Effects reach their
 * manager in three ways: as typed slots from the kSlots table, as pools of variants, and as single
 * named sources. Effects go out through the "FX" mixer group and music through "Music". Nothing is
 * played here; the sources are only set up and handed to the managers.
 */
#include "content/audio/AudioRig.h"

#include <initializer_list>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/BgMusicManager.h"
#include "game/Audio_Systems/SoundClip.h"

namespace content {

using Audio_Systems::AudioManager;
using Audio_Systems::BgMusicManager;
using Audio_Systems::SoundClip;
using Audio_Systems::SoundClipType;
using Audio_Systems::TrackType;
using engine::AudioSource;
using engine::Transform;

// Passes on LoadFile's result, which content::Register does not use.
int RegisterSounds() { return engine::ClipSynth::LoadFile("sounds.json"); }

namespace {

// The sources' volumes: the mix's balance. A battle plays dozens of effects a second over
// music the player hears at a quarter of full volume by default, so the effects that come
// often sit low and the music's source is at full volume (BuildMusic); the engine's headroom
// catches what still piles up.
constexpr float kInterfaceVolume = 0.6f;
constexpr float kCoinsVolume = 0.25f;  // every kill counts coins
constexpr float kEntryVolume = 0.5f;
// Shared by the EnemyDead slots and the enemyDeath pool, so the same clips are equally loud by
// either route.
constexpr float kDeathVolume = 0.3f;
constexpr float kShieldHitVolume = 0.25f;
constexpr float kLightningVolume = 0.35f;
constexpr float kFiringVolume = 0.22f;  // restarted whenever the guns find a new target
constexpr float kLaserVolume = 0.45f;
constexpr float kMothershipVolume = 0.55f;
// Applies to the two single booster sources only. The four booster rows in kSlots give no volume
// and so play "booster_activate" at kInterfaceVolume, 0.6 instead of 0.4.
constexpr float kBoosterVolume = 0.4f;

// One row of kSlots, filled by position. `volume` has to stay last, since the interface rows leave
// it out to get the default.
struct Slot {
    SoundClipType type;
    const char* clip;
    bool gameplay;  // in gameplaySounds rather than uiSounds
    float volume = kInterfaceVolume;
};

// Every type has a slot; the types no operation asks for share clips with their kin.
constexpr Slot kSlots[] = {
    {SoundClipType::ButtonClick, "ui_button_click", false},
    {SoundClipType::WarningPanel, "ui_warning", false},
    {SoundClipType::CityInfoRefresh, "ui_city_info_refresh", false},
    {SoundClipType::UpgradeSkill, "ui_upgrade_skill", false},
    {SoundClipType::TweenIn, "ui_tween_in", false},
    {SoundClipType::ClaimReward, "ui_coins", false},
    {SoundClipType::SkillSelectionPanelEntry, "ui_tween_in", false},
    {SoundClipType::LightningBooster, "booster_activate", false},
    {SoundClipType::LaserBooster, "booster_activate", false},
    {SoundClipType::MissileBooster, "booster_activate", false},
    {SoundClipType::ShieldRestoreBooster, "booster_activate", false},
    {SoundClipType::Win, "ui_win", false},
    {SoundClipType::Lose, "ui_lose", false},
    {SoundClipType::LevelUp, "ui_win", false},
    {SoundClipType::NewCityEntry, "gameplay_new_city_entry", true, kEntryVolume},
    {SoundClipType::BattleshipEntry, "gameplay_battleship_entry", true, kEntryVolume},
    {SoundClipType::EnemyDead1, "enemy_death_1", true, kDeathVolume},
    {SoundClipType::EnemyDead2, "enemy_death_2", true, kDeathVolume},
    {SoundClipType::EnemyDead3, "enemy_death_3", true, kDeathVolume},
    {SoundClipType::EnemyDead4, "enemy_death_1", true, kDeathVolume},
    {SoundClipType::EnemyDead5, "enemy_death_2", true, kDeathVolume},
    {SoundClipType::DayInfo, "ui_day_info", false},
    {SoundClipType::TweenInSmall, "ui_tween_in_small", false},
    {SoundClipType::Coins, "ui_coins", false, kCoinsVolume},
};

// The lookup is by name in the default mixer, so the strings passed in must match the mixer's
// group names exactly.
engine::AudioMixerGroup* Group(const char* name) { return engine::AudioMixer::Default().FindGroup(name); }

// Puts each source on an object of its own under `parent`, so every sound has separate clip, loop
// and volume settings. Callers that leave out the last two arguments get a one-shot source at full
// volume.
AudioSource* MakeSource(engine::Runtime& rt, const char* objectName, const char* clip, Transform* parent,
                        engine::AudioMixerGroup* group, bool loop = false, float volume = 1.0f) {
    AudioSource* s = rt.CreateGameObject(objectName, parent)->AddComponent<AudioSource>();
    s->clip = engine::AudioClips::Get(clip);
    // Set after AddComponent, which is early enough because BuildAudio's scope holds the callbacks
    // back until the rig is complete. A caller outside such a scope could not count on that.
    s->playOnAwake = false;
    s->loop = loop;
    s->volume = volume;
    s->outputGroup = group;
    return s;
}

// Makes one source per clip, in the order listed, so different variants can sound at the same
// time. The sources share one object name and one volume; only the clip tells them apart.
std::vector<AudioManager::SourceRef> Pool(engine::Runtime& rt, const char* objectName,
                                          std::initializer_list<const char*> clips, Transform* parent,
                                          engine::AudioMixerGroup* group, float volume) {
    std::vector<AudioManager::SourceRef> pool;
    for (const char* clip : clips) pool.emplace_back(MakeSource(rt, objectName, clip, parent, group, false, volume));
    return pool;
}

// Lays out the effects as a tree: the slots under "UI Sounds" or "Gameplay Sounds", the variants
// under "Pools", and the single sources directly under the manager's object. The manager's lists
// and fields are filled along the way.
AudioManager* BuildEffects(engine::Runtime& rt, Transform* parent) {
    engine::AudioMixerGroup* fx = Group("FX");
    engine::GameObject* root = rt.CreateGameObject("AudioManager", parent);
    auto* manager = root->AddComponent<AudioManager>();
    Transform* ui = &rt.CreateGameObject("UI Sounds", &root->transform())->transform();
    Transform* gameplay = &rt.CreateGameObject("Gameplay Sounds", &root->transform())->transform();
    // The `gameplay` flag picks both the parent object and the manager's list, so the two agree.
    // The Coins row, for example, becomes a "ui_coins" source at 0.25 under "UI Sounds" and goes
    // into uiSounds; EnemyDead1 plays at 0.3 and goes into gameplaySounds.
    for (const Slot& slot : kSlots) {
        AudioSource* source =
            MakeSource(rt, "Sound Slot", slot.clip, slot.gameplay ? gameplay : ui, fx, false, slot.volume);
        // Sits on the same object as its source, so renaming that object labels the pair.
        auto* clip = source->gameObject().AddComponent<SoundClip>();
        clip->soundClipType = slot.type;
        clip->audioSource = source;
        // Has to come after soundClipType is set, because the name is taken from it.
        clip->OnValidate();  // named after its type, as the editor names it
        (slot.gameplay ? manager->gameplaySounds : manager->uiSounds).emplace_back(clip);
    }
    Transform* pools = &rt.CreateGameObject("Pools", &root->transform())->transform();
    // These are separate sources from the EnemyDead slots above, though they use the same three
    // clips.
    manager->enemyDeath =
        Pool(rt, "Enemy Death", {"enemy_death_1", "enemy_death_2", "enemy_death_3"}, pools, fx, kDeathVolume);
    manager->shieldHits = Pool(rt, "Shield Hit", {"shield_hit_1", "shield_hit_2"}, pools, fx, kShieldHitVolume);
    manager->lightningSounds = Pool(rt, "Lightning", {"lightning_1", "lightning_2"}, pools, fx, kLightningVolume);

    Transform* own = &root->transform();
    // Start, loop and end are three sources at one volume, so the level does not jump between
    // them. Only the middle one loops; the laser below is split the same way.
    manager->bulletStart = MakeSource(rt, "Bullet Start", "firing_start", own, fx, false, kFiringVolume);
    manager->bulletShotLoop = MakeSource(rt, "Bullet Loop", "firing_loop", own, fx, true, kFiringVolume);
    manager->bulletEnd = MakeSource(rt, "Bullet End", "firing_end", own, fx, false, kFiringVolume);
    manager->laserStart = MakeSource(rt, "Laser Start", "laser_start", own, fx, false, kLaserVolume);
    manager->laserLoop = MakeSource(rt, "Laser Loop", "laser_loop", own, fx, true, kLaserVolume);
    manager->laserEnd = MakeSource(rt, "Laser End", "laser_end", own, fx, false, kLaserVolume);
    manager->motherShipDead = MakeSource(rt, "Mothership Death", "mothership_death", own, fx, false, kMothershipVolume);
    manager->boosterUpgradeSound = MakeSource(rt, "Booster Upgrade", "booster_upgrade", own, fx, false, kBoosterVolume);
    manager->boosterActivateSound =
        MakeSource(rt, "Booster Activate", "booster_activate", own, fx, false, kBoosterVolume);
    return manager;
}

// Music has its own mixer group, apart from the effects, and its tracks all loop. There is one
// interface track and three battle tracks, each on its own source directly under the manager's
// object.
BgMusicManager* BuildMusic(engine::Runtime& rt, Transform* parent) {
    engine::AudioMixerGroup* music = Group("Music");
    engine::GameObject* root = rt.CreateGameObject("BgMusicManager", parent);
    auto* manager = root->AddComponent<BgMusicManager>();
    // Full volume: the player's default music setting is a quarter of it already.
    manager->defaultVolume = 1.0f;
    Transform* own = &root->transform();
    // Read back from the manager so that the sources start at its default; a change to
    // defaultVolume above then carries over to all four tracks.
    const float volume = manager->defaultVolume;
    manager->uiTracks = {
        BgMusicManager::MusicTrack{TrackType::UI, MakeSource(rt, "Music UI", "music_ui", own, music, true, volume)}};
    manager->battleTracks = {
        BgMusicManager::MusicTrack{TrackType::Battle,
                                   MakeSource(rt, "Music Battle 1", "music_battle_1", own, music, true, volume)},
        BgMusicManager::MusicTrack{TrackType::Battle,
                                   MakeSource(rt, "Music Battle 2", "music_battle_2", own, music, true, volume)},
        BgMusicManager::MusicTrack{TrackType::Battle,
                                   MakeSource(rt, "Music Battle 3", "music_battle_3", own, music, true, volume)},
    };
    return manager;
}

}  // namespace

// Adds both managers under `parent` and returns them together. The two halves do not depend on
// each other, so their order is free, but both must be built inside the scope.
AudioRig BuildAudio(engine::Runtime& rt, Transform* parent) {
    // Callbacks run once the rig is whole, also when a live scene asks for it.
    engine::Runtime::BuildScope build(rt);
    AudioRig rig;
    rig.audioManager = BuildEffects(rt, parent);
    rig.musicManager = BuildMusic(rt, parent);
    return rig;
}

}  // namespace content
