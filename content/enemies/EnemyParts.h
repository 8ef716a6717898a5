#pragma once
// Pieces every enemy template is made of, shared by the enemy content files.
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"

namespace content {

// An object on `layer` showing `sprite` at sorting `order`, under `parent` (top level when null).
engine::GameObject* SpriteObject(engine::Runtime& rt, const char* name, const char* sprite, int layer, int order,
                                 engine::Transform* parent = nullptr);
// The same with a sprite already looked up.
engine::GameObject* SpriteObject(engine::Runtime& rt, const char* name, engine::SpriteRef sprite, int layer, int order,
                                 engine::Transform* parent = nullptr);
// A hit flash long enough to see.
void AddHitFlash(engine::GameObject* g);
// A trigger circle the guns' bullets, the target search and the shields all meet.
void AddHitCircle(engine::GameObject* g, float radius);

// The snake, mothership, shape holder and arc wave templates and their sprites.
void RegisterGroupTemplates();
// The scene's snake marker: the parent of every snake's segments.
void BuildSnakeParent(engine::Runtime& rt);

}  // namespace content
