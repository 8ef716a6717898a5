/*
 * Destroys the whole object of a collider entering the trigger.
 */
#include "game/Helpers/OuterBounds.h"

#include "engine/physics/Collider2D.h"

namespace Helpers {

void OuterBounds::OnTriggerEnter2D(engine::Collider2D& other) { engine::Destroy(&other.gameObject()); }

}  // namespace Helpers
