/*
 * Builds the ship model screen: a perspective camera, sounds, a floor grid, the model, a ring of
 * camera rigs and the interface. The upgrades manager is the hub: it is given the model's parts,
 * the rigs, the entry path's end and the texts, bars and button it works with, and the buttons
 * call back into it. Creation order therefore matters: focus and model come before the manager,
 * and the manager and gems come before the interface that is wired to them.
 */
#include "content/scenes/ShipModelUpgrades.h"

#include "content/DrawOrders.h"
#include "content/audio/AudioRig.h"
#include "content/scenes/SceneKit.h"
#include "content/ship_model/ShipModel.h"
#include "content/ui/UiKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/WhileAlive.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/Sectors_System/SectorManager.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradeManagerSounds.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradesManager.h"
#include "game/Treasury_Systems/GemsBar.h"
#include "game/Treasury_Systems/GemsManager.h"

namespace content {

namespace {

using engine::Vector2;
using engine::Vector3;
using Shp_Model_Upgrades::ShipModelUpgradesManager;
namespace P = engine::Palette;

// Where the views of the ring look from, around the ship at the origin.
// The first, from behind and above, shows the whole outline with room beside the view arrows.
constexpr Vector3 kViews[] = {
    {0, 13, -23}, {21, 8, -8}, {14, 7, 18}, {-14, 9, 16}, {-21, 8, -8}, {0, 28, -3},
};
// The entry path runs 27 units forward and 2 down, from z -52 to z -25. It ends 1 above and 2
// behind the first view in kViews, so little movement is left for the switch to that view; move
// the two together.
constexpr Vector3 kEntryFrom{0, 16, -52};
constexpr Vector3 kEntryTo{0, 14, -25};

// Makes a child object with its own source for one clip. Separate sources let one sound start
// without replacing the clip of another.
engine::AudioSource* Source(engine::Runtime& rt, engine::Transform* parent, const char* name, const char* clip) {
    auto* s = rt.CreateGameObject(name, parent)->AddComponent<engine::AudioSource>();
    s->clip = engine::AudioClips::Get(clip);
    // Without this the sounds could all start together as the scene loads; they wait for an
    // explicit play.
    s->playOnAwake = false;
    s->outputGroup = engine::AudioMixer::Default().FindGroup("FX");
    return s;
}

// Fills the sounds component with one source per event, all children of the component's own
// object. The clip names are looked up as text, so a renamed clip has to be changed here as well.
void BuildSounds(engine::Runtime& rt, engine::Transform* parent) {
    engine::GameObject* g = rt.CreateGameObject("ShipModelUpgradeManagerSounds", parent);
    auto* sounds = g->AddComponent<Shp_Model_Upgrades::ShipModelUpgradeManagerSounds>();
    engine::Transform* t = &g->transform();
    sounds->changeView = Source(rt, t, "changeView", "shipmodel_change_view");
    sounds->entry = Source(rt, t, "entry", "shipmodel_entry");
    sounds->settleAfterEntry = Source(rt, t, "settleAfterEntry", "shipmodel_settle");
    sounds->objectActivation = Source(rt, t, "objectActivation", "shipmodel_object_activation");
    sounds->maxReached = Source(rt, t, "maxReached", "ui_win");
    sounds->upgradeSuccess = Source(rt, t, "upgradeSuccess", "ui_upgrade_skill");
    sounds->upgradeFail = Source(rt, t, "upgradeFail", "ui_warning");
    sounds->afterObjectActivation = Source(rt, t, "afterObjectActivation", "shipmodel_after_activation");
    sounds->initialObjectMove = Source(rt, t, "initialObjectMove", "shipmodel_initial_move");
}

// Makes a virtual camera that is given a position but no rotation: its aim comes from looking at
// the focus, so a view can be moved by editing its position alone.
engine::VirtualCamera* Rig(engine::Runtime& rt, const std::string& name, Vector3 position, engine::Transform* focus) {
    engine::GameObject* g = rt.CreateGameObject(name);
    g->transform().SetPosition(position);
    auto* rig = g->AddComponent<engine::VirtualCamera>();
    // Same angle as the main camera in BuildCamera, and the same for every rig, so moving between
    // views changes the position and aim but not the zoom.
    rig->lens.fieldOfView = 50;
    rig->lookAt = focus;
    return rig;
}

// A faint floor grid under the ship: it gives the views depth.
void BuildFloor(engine::Runtime& rt) {
    engine::GameObject* floor = rt.CreateGameObject("Floor");
    // Thirteen steps with two lines each give 26 lines. The offset a runs from -12 to 12 in steps
    // of 2, matching the line ends at -12 and 12, so the outermost lines close the square.
    // Changing the count or the spacing means changing those ends too.
    for (int i = -6; i <= 6; ++i) {
        for (bool alongZ : {true, false}) {
            auto* line = rt.CreateGameObject("GridLine", &floor->transform())->AddComponent<engine::LineRenderer>();
            const float a = i * 2.0f;
            if (alongZ) {
                line->SetPositions({{a, -2.2f, -12}, {a, -2.2f, 12}});
            } else {
                line->SetPositions({{-12, -2.2f, a}, {12, -2.2f, a}});
            }
            line->startWidth = line->endWidth = 0.04f;
            // The two lines through the centre, where i is 0, are twice as opaque as the rest and
            // mark the spot under the ship.
            line->startColor = line->endColor = P::Blue.WithAlpha(i == 0 ? 0.5f : 0.25f);
            line->sortingOrder = DrawOrder::ModelFloor;
        }
    }
}

// Builds the whole warning as one subtree: a dark tint over the full canvas with the panel inside
// it. Switching the root therefore shows or hides everything at once.
engine::GameObject* BuildWarning(engine::Runtime& rt, engine::Transform* canvas, ShipModelUpgradesManager* manager) {
    engine::RectTransform* root = ui::Fill(rt, "NoGemsWarning", canvas);
    root->gameObject().AddComponent<engine::Image>()->SetColor(P::Void.WithAlpha(0.75f));
    engine::Image* panel = ui::Panel(rt, "Panel", root, {0.5f, 0.5f}, {0, 60}, {860, 720}, "ui_panel");
    engine::Transform* p = &panel->transform();
    ui::Label(rt, "Title", p, {0.5f, 1}, {0, -120}, {820, 120}, "NOT ENOUGH GEMS", ui::kPopupTitle);
    ui::Panel(rt, "Gem", p, {0.5f, 0.5f}, {0, 110}, {150, 150}, "ui_gem");
    ui::Label(rt, "Body", p, {0.5f, 0.5f}, {0, -45}, {760, 150},
              "Gems come from the DAILY CHALLENGES on the home screen: claim a new day every 24 hours.",
              ui::kBody.WithSize(40));
    // OK goes through the manager instead of switching the root here, so showing and hiding the
    // warning stay in one place.
    ui::TextButton(rt, "OkButton", p, {0.5f, 0}, {0, 120}, {440, 130}, "OK", P::Amber.WithAlpha(0.9f),
                   engine::WhileAlive(manager, [](ShipModelUpgradesManager& m) { m.PopNoCoinsWarningPanel(false); }));
    // The warning starts hidden; the returned root is what the manager keeps as noCoinsWarning.
    root->gameObject().SetActive(false);
    return &root->gameObject();
}

// Top: home and the gems.
void BuildTopBar(engine::Runtime& rt, engine::Transform* canvas, ShipModelUpgradesManager* manager,
                 Treasury_Systems::GemsManager* gems) {
    // Offsets are to the centre of a piece: 150 less half the width of 240 leaves 30 at the left
    // edge, and the gems bar's 170 less half of 280 leaves the same 30 at the right.
    ui::TextButton(rt, "HomeButton", canvas, {0, 1}, {150, -90}, {240, 100}, "HOME", P::Slate,
                   engine::WhileAlive(manager, &ShipModelUpgradesManager::GoToHomeScene));
    // An output of BuildWalletBar, so it is null until that call returns and must be read only
    // afterwards.
    engine::Text* amount = nullptr;
    auto* gemsBar = BuildWalletBar<Treasury_Systems::GemsBar>(
        rt, canvas, {"GemsBar", {1, 1}, {-170, -90}, "GemIcon", "ui_gem", P::Violet}, amount);
    gemsBar->gemText = amount;
    // The gems manager reaches its bar through this field, which is named coinBar although the bar
    // shows gems.
    gems->coinBar = gemsBar;
}

// The power level: the number, its bar and the sectors cleared.
void BuildPowerLevel(engine::Runtime& rt, engine::Transform* canvas, ShipModelUpgradesManager* manager) {
    ui::Label(rt, "Title", canvas, {0.5f, 1}, {0, -205}, {900, 80}, "SHIP MODEL", ui::kTitle.WithSize(60));
    ui::Label(rt, "PowerCaption", canvas, {0.5f, 1}, {0, -290}, {600, 60}, "POWER LEVEL", ui::kCaption.WithSize(40));
    // First entry in currentLevelTexts; BuildBuyRow appends the second. The slider list below is
    // filled the same way, so the same level and progress can be shown at the top and the bottom.
    // The "1" is only a starting text.
    manager->currentLevelTexts.emplace_back(
        ui::Label(rt, "PowerLevel", canvas, {0.5f, 1}, {0, -370}, {400, 110}, "1", ui::kBold.WithSize(100)));
    manager->upgradeSliders.emplace_back(
        BuildFilledBar(rt, "PowerBar", canvas, {0.5f, 1}, {0, -460}, {760, 44}, {744, 30}, P::Violet));
    ui::Label(rt, "SectorsCaption", canvas, {0.5f, 1}, {-150, -530}, {500, 60}, "SECTORS CLEARED",
              ui::kCaption.WithSize(36).WithAlignment(engine::TextAnchor::MiddleRight));
    // The starting text comes from SectorManager's own formatter, so its wording cannot drift from
    // the one used there.
    manager->sectorsClearedTxt = ui::Label(
        rt, "SectorsCleared", canvas, {0.5f, 1}, {230, -530}, {220, 60}, Sectors_System::SectorManager::SectorsText(0),
        {.size = 40, .color = P::Lime, .bold = true, .alignment = engine::TextAnchor::MiddleLeft});
}

// The view arrows, either side of the ship.
void BuildViewArrows(engine::Runtime& rt, engine::Transform* canvas, ShipModelUpgradesManager* manager) {
    // Half of 110 is 55, so the outer side of an arrow lands kEdge from the canvas side. The right
    // arrow uses the same inset negated.
    constexpr float kInset = ui::kEdge + 55;                        // the arrows are 110 wide
    constexpr engine::Color kArrow = engine::Color::Hex(0x2A55C8);  // the blue, deep enough under white
    ui::TextButton(rt, "PreviousViewButton", canvas, {0, 0.5f}, {kInset, -60}, {110, 180}, "<", kArrow,
                   engine::WhileAlive(manager, &ShipModelUpgradesManager::ShowPreviousCamera));
    ui::TextButton(rt, "NextViewButton", canvas, {1, 0.5f}, {-kInset, -60}, {110, 180}, ">", kArrow,
                   engine::WhileAlive(manager, &ShipModelUpgradesManager::ShowNextCamera));
}

// Bottom: the level bar again beside the buy button's price.
void BuildBuyRow(engine::Runtime& rt, engine::Transform* canvas, ShipModelUpgradesManager* manager) {
    // The bar spans -380 to 380 around the centre. The level labels are 100 wide at -440 and 440,
    // so their inner sides lie at -390 and 390, leaving a gap of 10 at each end.
    manager->upgradeSliders.emplace_back(
        BuildFilledBar(rt, "LevelBar", canvas, {0.5f, 0}, {0, 360}, {760, 36}, {744, 22}, P::Cyan));
    manager->currentLevelTexts.emplace_back(
        ui::Label(rt, "LevelFrom", canvas, {0.5f, 0}, {-440, 360}, {100, 60}, "1", ui::kBold));
    // Fixed text: unlike LevelFrom, this label is not handed to the manager, so a different top
    // level has to be entered here by hand.
    ui::Label(rt, "LevelTo", canvas, {0.5f, 0}, {440, 360}, {100, 60}, "10", ui::kBold.WithColor(P::Mist));

    // The button's own label is empty because the caption, gem and price are separate children
    // laid over it.
    engine::Button* buy =
        ui::TextButton(rt, "UpgradeButton", canvas, {0.5f, 0}, {0, 190}, {640, 190}, "", P::Lime.WithAlpha(0.9f),
                       engine::WhileAlive(manager, &ShipModelUpgradesManager::TryUpgrade));
    engine::Transform* b = &buy->transform();
    // Picked for the button's lime face and shared by caption and price; a new face colour has to
    // be passed here too.
    const engine::Color ink = ui::InkOn(P::Lime);
    ui::Label(rt, "Caption", b, {0.5f, 0.5f}, {0, 40}, {600, 80}, "UPGRADE", ui::kBold.WithSize(60).WithColor(ink));
    ui::Panel(rt, "GemIcon", b, {0.5f, 0.5f}, {-70, -42}, {56, 56}, "ui_gem");
    // The 500 is a starting text; the manager gets the label so that it can write the price.
    manager->costText =
        ui::Label(rt, "Cost", b, {0.5f, 0.5f}, {50, -42}, {200, 60}, "500",
                  {.size = 48, .color = ink, .bold = true, .alignment = engine::TextAnchor::MiddleLeft});
    manager->upgradeButton = buy;
}

// Puts every part on one canvas. BuildPowerLevel runs before BuildBuyRow, which makes the top text
// and bar entry 0 in the manager's lists and the bottom ones entry 1. The warning is created last,
// after the bars and buttons its tint has to cover.
void BuildInterface(engine::Runtime& rt, ShipModelUpgradesManager* manager, Treasury_Systems::GemsManager* gems) {
    engine::Transform* canvas = &BuildCanvas(rt)->transform();
    BuildTopBar(rt, canvas, manager, gems);
    BuildPowerLevel(rt, canvas, manager);
    BuildViewArrows(rt, canvas, manager);
    BuildBuyRow(rt, canvas, manager);
    manager->noCoinsWarning = BuildWarning(rt, canvas, manager);
}

// The camera follows the live rig: the entry camera first, then the selected view.
void BuildCamera(engine::Runtime& rt) {
    engine::GameObject* cameraObject = rt.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    // Starts where the StartCamera rig stands, so following that rig first causes no jump.
    cameraObject->transform().SetPosition(kEntryFrom);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The model needs depth, so this screen sets up its own perspective camera instead of using
    // BuildCameraAndSky, which is orthographic.
    camera->orthographic = false;
    camera->fieldOfView = 50;
    camera->backgroundColor = P::Space;
    auto* brain = cameraObject->AddComponent<engine::CameraBrain>();
    // Taken from the manager's constant, so the length of a camera blend and the manager's busy
    // time change together.
    brain->defaultBlendTime = ShipModelUpgradesManager::BusyDuration;
}

// The upgrades manager with the model's parts, the ring of views and the entry's end point.
ShipModelUpgradesManager* BuildUpgradesManager(engine::Runtime& rt, engine::Transform* managers, const ShipModel& model,
                                               engine::Transform* focus) {
    auto* manager = rt.CreateGameObject("ShipModelUpgradesManager", managers)->AddComponent<ShipModelUpgradesManager>();
    // Rows keep the order of model.parts, so row 0 is the model's first part. Only shipPart is set
    // here; the other fields keep their defaults.
    for (engine::GameObject* part : model.parts) {
        Shp_Model_Upgrades::UpgradeableComponent row;
        row.shipPart = part;
        manager->upgradeableComponents.push_back(row);
    }
    // The order of kViews becomes the order of the manager's list, with the view from behind and
    // above as entry 0. Adding a position to kViews is enough to get another rig.
    for (std::size_t i = 0; i < std::size(kViews); ++i) {
        manager->shipViewCameras.emplace_back(Rig(rt, "ViewCamera" + std::to_string(i), kViews[i], focus));
    }
    // Kept apart from shipViewCameras, so the entry camera is not one of the listed views.
    manager->startCamera = Rig(rt, "StartCamera", kEntryFrom, focus);
    engine::GameObject* point = rt.CreateGameObject("StartTransformPoint");
    // Only a position is set: the point marks where the entry ends and carries no camera.
    point->transform().SetPosition(kEntryTo);
    manager->startTransformPoint = &point->transform();
    return manager;
}

}  // namespace

// Builds the screen from the outside in. The managers root comes first because the event system,
// audio, sounds, gems and upgrades manager all go under it; the camera, floor and focus stay at
// the top level.
void BuildShipModelUpgrades(engine::Runtime& rt) {
    BuildCamera(rt);

    engine::Transform* managers = BuildManagersRoot(rt);
    rt.CreateGameObject("EventSystem", managers)->AddComponent<engine::EventSystem>();
    BuildAudio(rt, managers);
    BuildSounds(rt, managers);
    auto* gems = rt.CreateGameObject("GemsManager", managers)->AddComponent<Treasury_Systems::GemsManager>();

    BuildFloor(rt);
    engine::GameObject* focus = rt.CreateGameObject("ShipFocus");
    // Slightly forward of the origin. Every rig looks at this one point, so moving it re-aims the
    // entry camera and all the views together.
    focus->transform().SetPosition({0, 0, 0.3f});
    ShipModel model = BuildShipModel(rt);
    // Needs the finished model and focus, and must come before BuildInterface, which binds button
    // handlers to the manager and fills its text and slider lists.
    ShipModelUpgradesManager* manager = BuildUpgradesManager(rt, managers, model, &focus->transform());
    BuildInterface(rt, manager, gems);
}

}  // namespace content
