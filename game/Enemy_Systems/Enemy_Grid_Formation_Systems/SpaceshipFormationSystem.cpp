/*
 * Runs a group of ships through coroutines that share the ship list, the flight records and
 * isInFormation. SpawnSpaceships fills the list and then starts the cycle, which raises and lowers
 * isInFormation. While it is down, ContinuousMovement moves the ships and the dive controller
 * picks divers; while it is up, the per-ship formation moves set the positions instead. A dive
 * never moves its ship, it only shifts the target in the flight record. Ships leave through
 * Forget, and the last one to go takes the formation with it.
 */
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/SpaceshipFormationSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WhileAlive.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/GridSpaceship.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/RemainingCheck.h"

namespace Enemy_Systems::Enemy_Grid_Formation_Systems {

using engine::Quaternion;
using engine::Random;
using engine::Time;
using engine::Vector3;

namespace {
constexpr float TwoPi = 6.2831855f;
}

// ---------------------------------------------------------------- start and end

void SpaceshipFormationSystem::Start() {
    if (!engine::Camera::main()) {
        // Without a view it could never set up, and would hold its wave for good.
        engine::Log::Error("SpaceshipFormationSystem '{0}': there is no main camera; the formation removes itself",
                           gameObject().name());
        engine::Destroy(&gameObject());
        return;
    }
    // The bounds must be known before the routines start, because spawning, flight and clamping
    // all read screenBounds.
    CalculateScreenBounds();
    StartCoroutine(ContinuousMovement());
    StartCoroutine(SpawnSpaceships());
    StartCoroutine(DownwardMovementController());
    StartCoroutine(CheckRemainingSpaceships());
}

void SpaceshipFormationSystem::CalculateScreenBounds() {
    engine::Ref<engine::Camera> camera{"Camera.main"};
    camera = engine::Camera::main();
    // topPadding counts as pixels here only.
    const Vector3 corner = camera->ScreenToWorldPoint(Vector3(
        static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()) - topPadding, 0));
    // Only the top right corner is kept. The rest of the code takes -x and -y as the left and
    // bottom edges, which holds for a view centred on the world origin.
    screenBounds = {corner.x, corner.y};
}

// Takes the ships out of the members before destroying them. Each ship reports back through
// OnSpaceshipGone, and with the list already empty that report neither changes a container nor
// asks for the formation's own destruction. The loop runs over the local copy for the same reason.
void SpaceshipFormationSystem::OnDisable() {
    StopAllCoroutines();
    std::vector<ShipRef> ships = std::move(spaceships);
    spaceships.clear();
    spaceshipFlightData.clear();
    currentDownwardMovers.clear();
    for (const ShipRef& s : ships) {
        if (GridSpaceship* ship = s.Get()) engine::Destroy(&ship->gameObject());
    }
}

// ---------------------------------------------------------------- members

SpaceshipFormationSystem::SpaceshipFlightData* SpaceshipFormationSystem::FlightData(const GridSpaceship& spaceship) {
    auto it = spaceshipFlightData.find(&spaceship);
    return it == spaceshipFlightData.end() ? nullptr : &it->second;
}

bool SpaceshipFormationSystem::IsMover(const GridSpaceship& spaceship) const {
    return std::any_of(currentDownwardMovers.begin(), currentDownwardMovers.end(),
                       [&](const ShipRef& r) { return r.Get() == &spaceship; });
}

void SpaceshipFormationSystem::RemoveMover(const ShipRef& spaceship) {
    // Gone entries go too: a ship's own entry reads as empty once it is destroyed.
    const GridSpaceship* target = spaceship.Get();
    std::erase_if(currentDownwardMovers, [&](const ShipRef& r) { return !r || r.Get() == target; });
}

// The result makes removal a one-time event: whichever report comes first gets true and acts on
// it, and a later one for the same ship gets false and stops.
bool SpaceshipFormationSystem::Forget(const GridSpaceship& spaceship) {
    auto it =
        std::find_if(spaceships.begin(), spaceships.end(), [&](const ShipRef& r) { return r.Get() == &spaceship; });
    if (it == spaceships.end()) return false;
    spaceships.erase(it);
    spaceshipFlightData.erase(&spaceship);
    std::erase_if(currentDownwardMovers, [&](const ShipRef& r) { return r.Get() == &spaceship; });
    return true;
}

void SpaceshipFormationSystem::DestroySelfWhenEmpty() {
    if (spaceships.empty()) engine::Destroy(&gameObject());
}

void SpaceshipFormationSystem::OnSpaceshipDestroyed(GridSpaceship& spaceship) {
    // Forget goes before Destroy, so the report that the ship's OnDestroy sends finds no entry
    // left.
    if (!Forget(spaceship)) return;
    engine::Destroy(&spaceship.gameObject());
    DestroySelfWhenEmpty();
}

void SpaceshipFormationSystem::OnSpaceshipGone(GridSpaceship& spaceship) {
    if (Forget(spaceship)) DestroySelfWhenEmpty();
}

// ---------------------------------------------------------------- geometry

Vector3 SpaceshipFormationSystem::ClampToScreenBounds(Vector3 p) const {
    const float bx = screenBounds.x, by = screenBounds.y;
    const float w = spaceshipWidth, h = spaceshipHeight;
    // Keeps the whole sprite inside, hence the half sizes. With bounds (9, 5), a 1 x 1 ship,
    // topPadding 2 and bottomBoundaryOffset 1, x runs from -8.5 to 8.5 and y from -3.5 to 2.5.
    const float loX = w / 2 - bx, hiX = bx - w / 2;
    const float loY = bottomBoundaryOffset - by + h / 2, hiY = by - topPadding - h / 2;
    if (p.x < loX) {
        p.x = loX;
    } else if (p.x > hiX) {
        p.x = hiX;
    }
    if (p.y < loY) {
        p.y = loY;
    } else if (p.y > hiY) {
        p.y = hiY;
    }
    return p;
}

Vector3 SpaceshipFormationSystem::GetFormationPosition(int index) const {
    // The larger side sets the spacing both ways, so the cells are square. With 5 columns and a
    // spacing of 1.2, index 7 is column 2, row 1: on the centre line and 1.2 below the first row.
    // Index 5 starts that row at 2.4 left of the centre. The test on columns keeps % and / away
    // from zero.
    const float spacing = formationSpacingMultiplier * std::max(spaceshipWidth, spaceshipHeight);
    const int column = columns > 0 ? index % columns : 0;
    const int row = columns > 0 ? index / columns : 0;
    return {formationCenter.x + spacing * (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f),
            formationCenter.y - spacing * static_cast<float>(row), formationCenter.z};
}

Vector3 SpaceshipFormationSystem::GetOffScreenPosition() const {
    const float x = Random::Range(-screenBounds.x, screenBounds.x);
    return {x, screenBounds.y - topPadding + spaceshipHeight, 0};
}

Vector3 SpaceshipFormationSystem::GetRandomPositionInUpperHalfOfScreen() const {
    const float x = Random::Range(1 - screenBounds.x, screenBounds.x - 1);
    const float y = Random::Range(0.0f, screenBounds.y - topPadding - 1);
    return {x, y, 0};
}

// Replaces the whole record, dive flag included. A dive still running for this ship then keeps its
// mover slot until its time is up but no longer steers, since the ship goes back to its entry
// flight. The ranges use the ship size, so that has to be measured first.
void SpaceshipFormationSystem::InitializeSpaceshipFlightData(GridSpaceship& spaceship) {
    const float bx = screenBounds.x, by = screenBounds.y;
    const float w = spaceshipWidth, h = spaceshipHeight;
    SpaceshipFlightData d;
    d.EntrySpeed = Random::Range(1.0f, 3.0f);
    const float entryX = Random::Range(w / 2 - bx, bx - w / 2);
    const float entryY = Random::Range(0.0f, by - h / 2);
    d.Center = GetRandomPositionInUpperHalfOfScreen();
    d.Radius = Random::Range(minCircularFlightRadius, maxCircularFlightRadius);
    d.Speed = Random::Range(minCircularFlightSpeed, maxCircularFlightSpeed);
    d.AngleOffset = Random::Range(0.0f, TwoPi);
    d.IsEnteringScreen = true;
    d.IsPerformingDownwardMovement = false;
    d.EntryTargetPosition = {entryX, entryY, 0};
    d.CurrentTarget = d.EntryTargetPosition;
    spaceshipFlightData[&spaceship] = d;
}

// ---------------------------------------------------------------- free flight

void SpaceshipFormationSystem::TurnTowards(engine::Transform& ship, const Vector3& target) {
    const Vector3 d = target - ship.position();
    const float length = engine::Magnitude(d);
    // At the target there is no direction to face, and dividing by the length would fail.
    if (length <= 1e-5f) return;
    const Quaternion wanted = engine::LookRotation(Vector3(0, 0, 1), d / length);
    // Covers a share of the remaining turn each frame: at rotationSpeed 5 and a 0.02 s frame, a
    // tenth. The cap stops frames longer than 0.2 s from turning past the target.
    ship.SetRotation(engine::Slerp(ship.rotation(), wanted, std::min(1.0f, rotationSpeed * Time::deltaTime())));
}

void SpaceshipFormationSystem::FlyTowards(GridSpaceship& spaceship, const Vector3& target, float speed) {
    engine::Transform& t = spaceship.transform();
    t.SetPosition(engine::MoveTowards(t.position(), target, speed * Time::deltaTime()));
    // Turning uses the position after the move, so a ship that has just arrived keeps its heading.
    TurnTowards(t, target);
}

void SpaceshipFormationSystem::UpdateSpaceshipPosition(GridSpaceship& spaceship, float elapsedTime) {
    SpaceshipFlightData* d = FlightData(spaceship);
    if (!d) return;
    // The dive is tested before the entry because the controller may pick a ship that is still
    // entering. Its entry flag stays up, and it finishes the entry after the dive.
    if (d->IsPerformingDownwardMovement) {
        // The dive routine moves the target; the ship follows it like its circle.
        FlyTowards(spaceship, d->CurrentTarget, moveSpeed);
        return;
    }
    if (d->IsEnteringScreen) {
        FlyTowards(spaceship, d->EntryTargetPosition, d->EntrySpeed);
        if (engine::Distance(spaceship.transform().position(), d->EntryTargetPosition) < 0.1f)
            d->IsEnteringScreen = false;
        return;
    }
    // The point circles at Speed times Radius and the ship only chases it at moveSpeed. At 1.5 and
    // 3 the point makes 4.5 units a second against a moveSpeed of 2, so the ship cuts inside the
    // circle.
    const float angle = d->Speed * elapsedTime + d->AngleOffset;
    Vector3 point = d->Center + d->Radius * Vector3(std::cos(angle), std::sin(angle), 0);
    point = ClampToScreenBounds(point);
    // Stops circling half a ship height above the clamp's lower limit, which only dives reach for:
    // -3 against -3.5 with a bound of 5, an offset of 1 and a height of 1.
    const float floorY = bottomBoundaryOffset - screenBounds.y + spaceshipHeight;
    if (point.y < floorY) point.y = floorY;
    d->CurrentTarget = point;
    FlyTowards(spaceship, d->CurrentTarget, moveSpeed);
}

engine::Routine SpaceshipFormationSystem::ContinuousMovement() {
    while (true) {
        // During a formation MoveSpaceshipToFormation writes the positions. Moving the ships here
        // as well would pull them off their slots.
        if (!isInFormation) {
            const float clock = Time::time();
            for (std::size_t i = 0; i < spaceships.size(); ++i) {
                if (GridSpaceship* ship = spaceships[i].Get()) UpdateSpaceshipPosition(*ship, clock);
            }
        }
        co_await engine::NextFrame();
    }
}

// ---------------------------------------------------------------- spawning

engine::Routine SpaceshipFormationSystem::SpawnSpaceships() {
    const int total = rows * columns;
    engine::Runtime& rt = gameObject().runtime();
    for (int i = 0; i < total; ++i) {
        const Vector3 position = GetOffScreenPosition();
        engine::GameObject* copy = rt.Instantiate(spaceshipPrefab, position, engine::Identity(), &transform());
        // Ending here also means the formation cycle never starts; ships already made stay in free
        // flight.
        if (!copy) co_return;  // the engine has said why
        ShipRef ship{"spaceshipPrefab's GridSpaceship"};
        ship = copy->GetComponent<GridSpaceship>();
        GridSpaceship& s = ship.Checked();
        s.formation = this;
        s.onDeathCallback = engine::WhileAlive(this, &SpaceshipFormationSystem::OnSpaceshipDestroyed);
        spaceships.push_back(ship);
        // The first ship's sprite gives the size for all of them. This has to happen before its
        // flight record is made, as the entry range depends on the size, which is 0 until then.
        if (i == 0) {
            if (auto* sprite = copy->GetComponentInChildren<engine::SpriteRenderer>()) {
                const Vector3 size = sprite->bounds().size();
                spaceshipWidth = size.x;
                spaceshipHeight = size.y;
            }
        }
        InitializeSpaceshipFlightData(s);
        co_await engine::WaitForSeconds(spawnInterval);
    }
    // Comes one interval after the last ship: 20 ships at 0.5 s put the first formation about 10
    // seconds after spawning began.
    StartCoroutine(FormationFlightCycle());
}

// ---------------------------------------------------------------- the cycle

engine::Routine SpaceshipFormationSystem::FormationFlightCycle() {
    while (!spaceships.empty()) {
        co_await StartCoroutine(ArrangeInFormation());
        // The hold is counted from the moment the last ship has settled. Free flight lasts
        // flyingDuration plus the second BreakFormation waits, so 11 seconds with the defaults.
        co_await engine::WaitForSeconds(formationDuration);
        co_await StartCoroutine(BreakFormation());
        co_await engine::WaitForSeconds(flyingDuration);
    }
}

engine::Routine SpaceshipFormationSystem::ArrangeInFormation() {
    formationCenter = Vector3(0, screenBounds.y - 3, 0);
    isInFormation = true;
    std::vector<engine::Coroutine> moves;
    moves.reserve(spaceships.size());
    // Slots follow the present list order, so the grid closes up after losses: 17 survivors of 20
    // take slots 0 to 16.
    for (std::size_t i = 0; i < spaceships.size(); ++i) {
        moves.push_back(
            StartCoroutine(MoveSpaceshipToFormation(spaceships[i], GetFormationPosition(static_cast<int>(i)))));
    }
    // All moves are started before the first is awaited. They run side by side, and the wait is as
    // long as the longest of them rather than their sum.
    for (const engine::Coroutine& move : moves) co_await move;
}

// The ship reference is taken by value because the routine outlives the call: a death erases from
// spaceships, and a reference into that vector would no longer be valid after a wait.
engine::Routine SpaceshipFormationSystem::MoveSpaceshipToFormation(ShipRef spaceship, Vector3 targetPosition) {
    if (!spaceship) co_return;
    // The clamped slot, so a slot the box excludes still ends the move.
    const Vector3 slot = ClampToScreenBounds(targetPosition);
    const Vector3 start = spaceship->transform().position();
    const Quaternion startRotation = spaceship->transform().rotation();
    const Quaternion targetRotation = engine::AngleAxis(180.0f, Vector3(0, 0, 1));
    const float journey = engine::Distance(start, slot);
    const float startTime = Time::time();
    // The ship is tested again after every frame, since it can be shot on its way. Progress
    // follows the clock: on a journey of 6 units at speed 4, 0.75 s gives a fraction of 0.5.
    while (spaceship && engine::Distance(spaceship->transform().position(), slot) > 0.01f) {
        const float fraction =
            journey > 0 ? engine::Mathf::Clamp01((Time::time() - startTime) * formationMoveSpeed / journey) : 1.0f;
        engine::Transform& t = spaceship->transform();
        t.SetPosition(ClampToScreenBounds(start + (slot - start) * fraction));
        t.SetRotation(engine::Slerp(startRotation, targetRotation, fraction));
        co_await engine::NextFrame();
    }
    // Removes the last 0.01 of distance, and gives the rotation to a ship that was already in its
    // slot and skipped the loop.
    if (GridSpaceship* ship = spaceship.Get()) {
        ship->transform().SetPosition(slot);
        ship->transform().SetRotation(targetRotation);
    }
}

engine::Routine SpaceshipFormationSystem::BreakFormation() {
    isInFormation = false;
    // Fresh records send each ship through an entry flight again, so it leaves the grid for a
    // random point in the upper half before it starts circling.
    for (std::size_t i = 0; i < spaceships.size(); ++i) {
        if (GridSpaceship* ship = spaceships[i].Get()) InitializeSpaceshipFlightData(*ship);
    }
    co_await engine::WaitForSeconds(1.0f);
}

// ---------------------------------------------------------------- dives

engine::Routine SpaceshipFormationSystem::DownwardMovementController() {
    while (true) {
        const float clock = Time::time();
        if (!isInFormation && static_cast<int>(currentDownwardMovers.size()) < maxSimultaneousDownwardMovers &&
            clock - lastDownwardMovementTime >= downwardMovementCooldown) {
            // The candidates are raw pointers. They are refilled and used with no wait in between,
            // so none outlives its ship here.
            candidates_.clear();
            for (const ShipRef& r : spaceships) {
                GridSpaceship* ship = r.Get();
                if (!ship || IsMover(*ship)) continue;
                const SpaceshipFlightData* d = FlightData(*ship);
                if (d && !d->IsPerformingDownwardMovement) candidates_.push_back(ship);
            }
            if (!candidates_.empty()) {
                GridSpaceship* chosen = Random::Pick(candidates_);
                // The slot is taken before the routine starts, so the next frame's limit and
                // IsMover checks already count this ship.
                currentDownwardMovers.emplace_back(chosen);
                lastDownwardMovementTime = clock;
                StartCoroutine(PerformDownwardMovement(chosen));
            }
        }
        co_await engine::NextFrame();
    }
}

engine::Routine SpaceshipFormationSystem::PerformDownwardMovement(ShipRef spaceship) {
    GridSpaceship* ship = spaceship.Get();
    SpaceshipFlightData* d = ship ? FlightData(*ship) : nullptr;
    if (!d) {
        // Each way out of this routine gives the slot back. With a limit of 1, a single entry left
        // behind would block all further dives.
        RemoveMover(spaceship);
        co_return;
    }
    d->IsPerformingDownwardMovement = true;
    const float duration = Random::Range(1.0f, 3.0f);
    float elapsed = 0;
    const Vector3 start = ship->transform().position();
    // Straight down to the clamp's lower limit. The duration times the target, not the ship: if
    // the target drops 6 units in 1 s, a ship at moveSpeed 2 has covered about 2 when the dive
    // ends.
    const Vector3 end(start.x, bottomBoundaryOffset - screenBounds.y + spaceshipHeight / 2, start.z);
    while (elapsed < duration) {
        // Ship and record are looked up anew after each wait, because a death erases the record
        // and the old pointer with it.
        ship = spaceship.Get();
        d = ship ? FlightData(*ship) : nullptr;  // a break may have replaced the record
        if (!d) {
            RemoveMover(spaceship);
            co_return;
        }
        d->CurrentTarget = ClampToScreenBounds(start + (end - start) * engine::Mathf::Clamp01(elapsed / duration));
        elapsed += Time::deltaTime();
        co_await engine::NextFrame();
    }
    if (GridSpaceship* s = spaceship.Get()) {
        if (SpaceshipFlightData* rec = FlightData(*s)) rec->IsPerformingDownwardMovement = false;
    }
    RemoveMover(spaceship);
}

// ---------------------------------------------------------------- the remaining check

engine::Routine SpaceshipFormationSystem::CheckRemainingSpaceships() {
    // The wait comes first because the check destroys a formation without children, and the first
    // ship may not exist yet.
    co_await engine::WaitForSeconds(3.0f);
    while (!Enemy_Structural_Classes::GroupIsEmpty(*this, spaceships,
                                                   "No children remaining - destroying formation system",
                                                   "No spaceships remaining - destroying formation system")) {
        co_await engine::WaitForSeconds(3.0f);
    }
}

}  // namespace Enemy_Systems::Enemy_Grid_Formation_Systems
