#pragma once
// Names the ship's side of the content shares with the boosters and the tests.

namespace content {

inline constexpr const char* kHiredGunTemplate = "HiredGun";
inline constexpr const char* kHelperShipTemplate = "HelperShip";

// The ship's procedural sprites; registering twice is harmless.
void RegisterPlayerSprites();

}  // namespace content
