#pragma once
// The grid formation: makes rows x columns ships one by one, lets them fly free and dive,
// then cycles between holding a grid near the top and free flight while ships remain.
#include <unordered_map>
#include <vector>

#include "engine/core/Runtime.h"

namespace Enemy_Systems::Enemy_Grid_Formation_Systems {

class GridSpaceship;

class SpaceshipFormationSystem : public engine::Component {
public:
    struct SpaceshipFlightData {
        engine::Vector3 Center{0, 0, 0};
        float Radius = 0;
        float Speed = 0;
        float AngleOffset = 0;
        engine::Vector3 CurrentTarget{0, 0, 0};
        bool IsPerformingDownwardMovement = false;
        bool IsEnteringScreen = false;
        float EntrySpeed = 0;
        engine::Vector3 EntryTargetPosition{0, 0, 0};
    };
    using ShipRef = engine::Ref<GridSpaceship>;

    engine::TemplateRef spaceshipPrefab;
    float topPadding = 2.0f;
    int rows = 4;
    int columns = 5;
    float formationSpacingMultiplier = 1.2f;
    float moveSpeed = 2.0f;
    float formationMoveSpeed = 4.0f;
    float rotationSpeed = 5.0f;
    float formationDuration = 5.0f;
    float flyingDuration = 10.0f;
    float minCircularFlightRadius = 1.0f;
    float maxCircularFlightRadius = 3.0f;
    float minCircularFlightSpeed = 0.5f;
    float maxCircularFlightSpeed = 1.5f;
    float spawnInterval = 0.5f;
    float bottomBoundaryOffset = 1.0f;
    int maxSimultaneousDownwardMovers = 1;
    float downwardMovementCooldown = 2.0f;

    float lastDownwardMovementTime = 0;
    std::vector<ShipRef> spaceships;
    engine::Vector2 screenBounds{0, 0};
    bool isInFormation = false;
    engine::Vector3 formationCenter{0, 0, 0};
    float spaceshipWidth = 0;
    float spaceshipHeight = 0;
    std::vector<ShipRef> currentDownwardMovers;  // a set: each ship once
    // Keyed by ship; entries leave with their ship (death, outer bounds, checks).
    std::unordered_map<const GridSpaceship*, SpaceshipFlightData> spaceshipFlightData;

    void Start() override;
    void OnDisable() override;

    void OnSpaceshipDestroyed(GridSpaceship& spaceship);
    // A ship destroyed by something else (the outer bounds): it leaves every list.
    void OnSpaceshipGone(GridSpaceship& spaceship);

    void UpdateSpaceshipPosition(GridSpaceship& spaceship, float elapsedTime);
    engine::Vector3 ClampToScreenBounds(engine::Vector3 position) const;
    engine::Vector3 GetFormationPosition(int index) const;
    engine::Vector3 GetOffScreenPosition() const;
    engine::Vector3 GetRandomPositionInUpperHalfOfScreen() const;
    void InitializeSpaceshipFlightData(GridSpaceship& spaceship);
    void CalculateScreenBounds();

    engine::Routine ContinuousMovement();
    engine::Routine SpawnSpaceships();
    engine::Routine DownwardMovementController();
    engine::Routine CheckRemainingSpaceships();
    engine::Routine FormationFlightCycle();
    engine::Routine ArrangeInFormation();
    engine::Routine BreakFormation();
    engine::Routine MoveSpaceshipToFormation(ShipRef spaceship, engine::Vector3 targetPosition);
    engine::Routine PerformDownwardMovement(ShipRef spaceship);

    SpaceshipFlightData* FlightData(const GridSpaceship& spaceship);

private:
    // Removes the ship from the list, the map and the set; true when the list held it.
    bool Forget(const GridSpaceship& spaceship);
    void RemoveMover(const ShipRef& spaceship);
    bool IsMover(const GridSpaceship& spaceship) const;
    void DestroySelfWhenEmpty();
    void FlyTowards(GridSpaceship& spaceship, const engine::Vector3& target, float speed);
    void TurnTowards(engine::Transform& ship, const engine::Vector3& target);

    std::vector<GridSpaceship*> candidates_;
};

}  // namespace Enemy_Systems::Enemy_Grid_Formation_Systems
