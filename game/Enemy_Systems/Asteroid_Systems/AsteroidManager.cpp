/*
 * Throws debris out from a point and lets it go. SpawnAsteroids plays the death effect, creates
 * the pieces at the centre with random turn and scale, and hands them with their ring targets to a
 * coroutine. That coroutine owns the list, so several bursts can fly at once without sharing
 * state.
 */
#include "game/Enemy_Systems/Asteroid_Systems/AsteroidManager.h"

#include "engine/core/Random.h"
#include "game/Effects_Systems/EffectsManager.h"
#include "game/Helpers/RingMotion.h"
#include "game/Management_Systems/References.h"

namespace Enemy_Systems::Asteroid_Systems {

using engine::GameObject;
using engine::Vector2;

void AsteroidManager::SpawnAsteroids(Vector2 centerPosition, int debrisCount,
                                     const engine::TemplateRef& asteroidPrefab) {
    Management_Systems::References::EffectsManager->SpawnDeathFx(centerPosition);
    Flight list;
    if (debrisCount >= 1) {
        list.reserve(static_cast<std::size_t>(debrisCount));
        engine::Runtime& rt = gameObject().runtime();
        for (int i = 0; i < debrisCount; ++i) {
            // Places are dealt by index, so a piece that fails to spawn leaves its place on the
            // ring empty.
            const Vector2 target = Helpers::RingPoint(centerPosition, circleRadius, i, debrisCount);
            const float angle = engine::Random::Range(0.0f, 360.0f);
            GameObject* piece = rt.Instantiate(asteroidPrefab, engine::Vector3(centerPosition.x, centerPosition.y, 0),
                                               engine::Euler(0, 0, angle));
            if (!piece) continue;  // the engine has said why
            const float s = engine::Random::Range(minScale, maxScale);
            piece->transform().SetLocalScale({s, s, 1.0f});
            list.emplace_back(piece, target);
        }
    }
    StartCoroutine(MoveAsteroidsToPositions(std::move(list)));
}

engine::Routine AsteroidManager::MoveAsteroidsToPositions(Flight asteroids) {
    while (!asteroids.empty()) {
        // With a speed of 2 and a 0.02 s frame a piece moves 0.04 units, so a radius of 5 takes
        // about 2.5 s.
        const float step = moveSpeed * engine::Time::deltaTime();
        // Backwards, so an erase does not shift entries still to be visited.
        for (std::size_t n = asteroids.size(); n-- > 0;) {
            GameObject* o = asteroids[n].first.Get();
            // A piece can be destroyed on its way out; it just leaves the list.
            if (!o) {
                asteroids.erase(asteroids.begin() + static_cast<std::ptrdiff_t>(n));
                continue;
            }
            if (Helpers::StepTowardsInPlane(o->transform(), asteroids[n].second, step)) {
                // On arrival each piece hops up to 0.5 units in a random direction, which breaks
                // up the even ring. After the erase this routine no longer moves it.
                const Vector2 jump = 0.5f * engine::Random::insideUnitCircle();
                const engine::Vector3 p = o->transform().position();
                o->transform().SetPosition({p.x + jump.x, p.y + jump.y, p.z});
                asteroids.erase(asteroids.begin() + static_cast<std::ptrdiff_t>(n));
            }
        }
        co_await engine::NextFrame();
    }
}

}  // namespace Enemy_Systems::Asteroid_Systems
