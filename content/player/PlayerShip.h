#pragma once
// Names the ship's side of the content shares with the boosters and the tests.

namespace content {

inline constexpr const char* kHiredGunTemplate = "HiredGun";
inline constexpr const char* kHelperShipTemplate = "HelperShip";

// The ship's procedural sprites, registered once however often the builders ask.
void RegisterPlayerSprites();

}  // namespace content
