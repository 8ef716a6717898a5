/*
 * Spawns battle effects in two ways. Death effects and sparks come from per-template pools:
 * GetPooledObject hands one out, a coroutine waits or moves it, and ReturnToPool switches it off
 * and queues it again. The huge explosion and the interface effect are instantiated each time and
 * destroyed after a fixed delay. The object's name is the pool key, so it must stay equal to the
 * template name while the object is in use.
 */
#include "game/Effects_Systems/EffectsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "game/Helpers/RingMotion.h"

namespace Effects_Systems {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

GameObject* EffectsManager::GetPooledObject(const engine::TemplateRef& templ) {
    const std::string& key = templ.name();
    if (key.empty() || !engine::Templates::Has(key)) {
        if (WarnOnce(key)) {
            engine::Log::Warning("EffectsManager on '{0}': no effect template '{1}'; nothing is spawned",
                                 gameObject().name(), key);
        }
        return nullptr;
    }
    auto& queue = pools[key];
    GameObject* obj = nullptr;
    // Takes from the front until a live object turns up or the queue runs dry; only then is a new
    // one instantiated.
    while (!queue.empty() && !obj) {
        obj = queue.front().Get();  // one destroyed while pooled is skipped
        queue.pop_front();
    }
    if (obj) {
        obj->SetActive(true);
    } else {
        obj = gameObject().runtime().Instantiate(templ, &transform());
        if (!obj) return nullptr;
        // ReturnToPool files the object under its name, so without this it would land in a queue
        // that GetPooledObject does not search for this template.
        obj->SetName(key);
    }
    obj->transform().SetParent(&transform(), true);
    return obj;
}

void EffectsManager::ReturnToPool(GameObject& obj) {
    obj.SetActive(false);
    pools[obj.name()].emplace_back(&obj);
    obj.transform().SetParent(&transform(), true);
}

void EffectsManager::SpawnDeathFx(Vector2 position) {
    GameObject* fx = GetPooledObject(deathEffectPrefab);
    if (fx) fx->transform().SetPosition({position.x, position.y, 0.0f});
    SpawnElectricFx(position);
    // The delay starts the effect's way back to the pool; the sparks return on their own, when
    // they reach the ring.
    if (fx) StartCoroutine(ReturnToPoolAfterDelay(fx, 5.0f));
}

void EffectsManager::SpawnElectricFx(Vector2 centerPosition) {
    const int count = engine::Random::Range(minCount, maxCount + 1);
    Flight list;
    if (count >= 1 && electricEffect.empty()) {
        if (WarnOnce("<electricEffect>")) {
            engine::Log::Warning("EffectsManager on '{0}': electricEffect is empty; no sparks are spawned",
                                 gameObject().name());
        }
    } else if (count >= 1) {
        list.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // The target depends on i and count alone, so a spark that fails to spawn leaves a gap
            // and the others keep their places.
            const Vector2 target = Helpers::RingPoint(centerPosition, circleRadius, i, count);
            const float angle = engine::Random::Range(0.0f, 360.0f);
            const auto& templ = engine::Random::Pick(electricEffect);
            GameObject* spark = GetPooledObject(templ);
            if (!spark) continue;
            spark->transform().SetPosition({centerPosition.x, centerPosition.y, 0.0f});
            spark->transform().SetRotation(engine::Euler(0, 0, angle));
            const float s = engine::Random::Range(minScale, maxScale);
            spark->transform().SetLocalScale({s, s, 1.0f});
            list.emplace_back(spark, target);
        }
    }
    // An empty list is fine here: the routine's loop is not entered and it ends at once.
    StartCoroutine(MoveAsteroidsToPositions(std::move(list)));
}

engine::Routine EffectsManager::ReturnToPoolAfterDelay(Ref<GameObject> obj, float delay) {
    co_await engine::WaitForSeconds(delay);
    // The effect may have been destroyed during the wait, so the reference is resolved again only
    // now.
    if (GameObject* o = obj.Get()) ReturnToPool(*o);
}

engine::Routine EffectsManager::MoveAsteroidsToPositions(Flight asteroids) {
    while (!asteroids.empty()) {
        const float step = moveSpeed * engine::Time::deltaTime();
        // Walks from the back, so erasing entry n shifts only entries already handled this frame.
        for (std::size_t n = asteroids.size(); n-- > 0;) {
            GameObject* o = asteroids[n].first.Get();
            if (!o || !o->activeInHierarchy()) {
                asteroids.erase(asteroids.begin() + static_cast<std::ptrdiff_t>(n));
                continue;
            }
            // True means the spark has arrived; it goes back to the pool and leaves the flight
            // together, so this routine no longer moves it once it can be reused.
            if (Helpers::StepTowardsInPlane(o->transform(), asteroids[n].second, step)) {
                ReturnToPool(*o);
                asteroids.erase(asteroids.begin() + static_cast<std::ptrdiff_t>(n));
            }
        }
        co_await engine::NextFrame();
    }
}

void EffectsManager::SpawnHugeExplosion(Vector3 position) {
    if (isSpawning) return;
    StartCoroutine(SpawnExplosionRoutine(position));
}

engine::Routine EffectsManager::SpawnExplosionRoutine(Vector3 position) {
    isSpawning = true;
    if (GameObject* fx =
            gameObject().runtime().Instantiate(hugeExplosionFx, position, engine::Identity(), &transform())) {
        engine::Destroy(fx, 5.0f);
    }
    // The cooldown limits how often explosions start, not how long they show: by default a new one
    // may start after 0.1 s while the last lives on for 5 s.
    co_await engine::WaitForSeconds(cooldownDuration);
    isSpawning = false;
}

void EffectsManager::SpawnUIFx(Vector2 position) {
    engine::Canvas& canvas = mainCanvas.Checked();
    GameObject* fx = gameObject().runtime().Instantiate(uiFx, Vector3(position.x, position.y, 0.0f), engine::Identity(),
                                                        &canvas.transform());
    if (fx) engine::Destroy(fx, 1.5f);
}

void EffectsManager::OnDisable() {
    // The cooldown routine ends with us; do not leave the flag stuck.
    isSpawning = false;
}

// True the first time a text is seen by this manager, false afterwards. The list is not cleared,
// so a repeated fault does not fill the log.
bool EffectsManager::WarnOnce(const std::string& what) {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return false;
    warned_.push_back(what);
    return true;
}

}  // namespace Effects_Systems
