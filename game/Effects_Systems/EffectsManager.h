#pragma once
// The battle's spawner of visual effects: pooled death effects with a burst of sparks, the
// huge explosion with its cooldown, and the interface effect under the main canvas.
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
class Canvas;
}

namespace Effects_Systems {

class EffectsManager : public engine::Component {
public:
    using Flight = std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vector2>>;

    int minCount = 0;
    int maxCount = 0;
    float circleRadius = 5.0f;
    float minScale = 0.5f;
    float maxScale = 2.0f;
    float moveSpeed = 2.0f;
    std::vector<engine::TemplateRef> electricEffect;
    engine::TemplateRef deathEffectPrefab;
    engine::TemplateRef hugeExplosionFx;
    engine::TemplateRef uiFx;
    // Inactive objects by template name, oldest first.
    std::unordered_map<std::string, std::deque<engine::Ref<engine::GameObject>>> pools;
    engine::Ref<engine::Canvas> mainCanvas{"EffectsManager.mainCanvas"};
    bool isSpawning = false;
    float cooldownDuration = 0.1f;

    void OnDisable() override;

    void SpawnDeathFx(engine::Vector2 position);
    // Dropped while the cooldown of the last one runs.
    void SpawnHugeExplosion(engine::Vector3 position);
    void SpawnUIFx(engine::Vector2 position);

    // An active object of that template under the manager; null (with one warning) when the
    // template is unset or unknown.
    engine::GameObject* GetPooledObject(const engine::TemplateRef& templ);
    void ReturnToPool(engine::GameObject& obj);
    void SpawnElectricFx(engine::Vector2 centerPosition);

    engine::Routine ReturnToPoolAfterDelay(engine::Ref<engine::GameObject> obj, float delay);
    engine::Routine MoveAsteroidsToPositions(Flight asteroids);
    engine::Routine SpawnExplosionRoutine(engine::Vector3 position);

private:
    bool WarnOnce(const std::string& what);
    std::vector<std::string> warned_;
};

}  // namespace Effects_Systems
