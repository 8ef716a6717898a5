// Screenshots of small fixed scenes, drawn headless and compared with stored PNGs.
// KD_UPDATE_GOLDEN=1 writes the references instead; a mismatch writes the frame and a diff
// image into the working folder (the build's test folder under CTest).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Palette.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Golden.h"

using namespace engine;
using kdtest::ExpectMatchesGolden;

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- content of the scenes

Vector2 C(float x, float y) { return {x, y}; }

// Later shapes paint over earlier ones, so each definition lists its body first and its details
// last. The sprites share 64 pixels per unit: test.ship at 96 pixels is 1.5 units across,
// test.enemy at 80 pixels is 1.25. A change to a size, colour or shape here also changes the
// frames that the stored pictures are compared with.
void RegisterSprites() {
    {
        SpriteDef d;
        d.width = 96;
        d.height = 96;
        d.pixelsPerUnit = 64;
        d.shapes.push_back(ShapeOp::Polygon({C(48, 6), C(84, 82), C(48, 64), C(12, 82)},
                                            Paint::Linear(Palette::White, C(48, 6), Palette::Cyan, C(48, 80)))
                               .WithOutline(Palette::Cyan, 3)
                               .WithGlow(Palette::Cyan.WithAlpha(0.55f), 10));
        d.shapes.push_back(ShapeOp::Circle(C(48, 50), 7, Paint::Radial(Palette::White, Palette::Blue, C(48, 50), 7)));
        Sprites::Register("test.ship", d);
    }
    {
        SpriteDef d;
        d.width = 80;
        d.height = 80;
        d.pixelsPerUnit = 64;
        d.shapes.push_back(
            ShapeOp::RegularPolygon(C(40, 40), 30, 6, 90, Paint::Solid(Palette::Magenta.WithAlpha(0.35f)))
                .WithOutline(Palette::Magenta, 4));
        d.shapes.push_back(ShapeOp::Star(C(40, 40), 18, 8, 4, 45, Paint::Solid(Palette::Magenta)));
        d.shapes.push_back(ShapeOp::Circle(C(40, 40), 5, Paint::Solid(Palette::White)));
        Sprites::Register("test.enemy", d);
    }
    {
        SpriteDef d;
        d.width = 320;
        d.height = 96;
        d.pixelsPerUnit = 64;
        // With pivot y at 0 the object's position marks the middle of one long edge of the sprite,
        // not its centre.
        d.pivot = {0.5f, 0.0f};
        // Both gradient points have y 0, so the fill changes along x only. The gradient spans the
        // full 320 pixels while the box covers x 10 to 310, so the left end starts near 0.15 + 0.3
        // * 10 / 320 = 0.16 alpha.
        d.shapes.push_back(ShapeOp::Box(C(160, 60), C(300, 28), 14,
                                        Paint::Linear(Palette::Cyan.WithAlpha(0.15f), C(0, 0),
                                                      Palette::Cyan.WithAlpha(0.45f), C(320, 0)))
                               .WithOutline(Palette::Cyan, 2.5f));
        d.shapes.push_back(ShapeOp::Ring(C(160, 60), 30, 4, Paint::Solid(Palette::Amber)));
        Sprites::Register("test.shield", d);
    }
    {
        SpriteDef d;
        d.width = 24;
        d.height = 24;
        d.pixelsPerUnit = 64;
        // The core radius 3 plus the glow 8 makes 11, just under the 12 pixels from the centre to
        // the border, so the texture does not cut the glow off.
        d.shapes.push_back(
            ShapeOp::Circle(C(12, 12), 3, Paint::Solid(Palette::White)).WithGlow(Palette::White.WithAlpha(0.6f), 8));
        Sprites::Register("test.star", d);
    }
    {
        SpriteDef d;
        d.width = 64;
        d.height = 64;
        d.pixelsPerUnit = 64;
        // The gradient starts at (24, 24), off the disc's centre (32, 32), which makes the amber
        // spot look like light from one side.
        d.shapes.push_back(ShapeOp::Circle(C(32, 32), 26, Paint::Radial(Palette::Amber, Palette::Red, C(24, 24), 34)));
        d.shapes.push_back(ShapeOp::Line({C(14, 40), C(30, 30), C(38, 44), C(50, 28)}, 3,
                                         Paint::Solid(Palette::Void.WithAlpha(0.7f))));
        d.shapes.push_back(ShapeOp::Ring(C(32, 32), 26, 2, Paint::Solid(Palette::White.WithAlpha(0.8f))));
        Sprites::Register("test.asteroid", d);
    }
}

GameObject* Object(Runtime& rt, const char* name, Vector3 position) {
    GameObject* g = rt.CreateGameObject(name);
    g->transform().SetPosition(position);
    return g;
}

// The sprite must be registered already, because the name is looked up here and an unknown one
// gives an empty handle and a logged error. The angle is in degrees about z, and the one scale
// value applies to each axis.
SpriteRenderer* AddSprite(Runtime& rt, const char* sprite, Vector3 position, int order = 0, float angle = 0,
                          float scale = 1) {
    GameObject* g = Object(rt, sprite, position);
    g->transform().SetRotation(Euler(0, 0, angle));
    g->transform().SetLocalScale(Vector3(scale));
    auto* r = g->AddComponent<SpriteRenderer>(Sprites::Get(sprite));
    r->sortingOrder = order;
    return r;
}

// The camera stands at z -10 so that the scenes' objects around z 0 lie in front of it. Its size
// and projection stay at the defaults until a test changes them.
Camera* AddCamera(Runtime& rt) {
    GameObject* g = Object(rt, "Main Camera", {0, 0, -10});
    g->SetTag("MainCamera");
    return g->AddComponent<Camera>();
}

// A cube with its own vertices per face, so each face has flat colours. `corners` colour
// each face's four corners (a, b, c, d); the wireframe reads them as edge marks.
std::shared_ptr<Mesh> Cube(float half, const Color32 (&corners)[4], bool shadeFaces) {
    // A face's normal axis is face % 3, with faces 0 to 2 on the positive side and 3 to 5 on the
    // negative. The next two axes in the cycle span the face: face 0 has n along +x, u along y and
    // w along z.
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::vector<Vector3> v;
    std::vector<int> tris;
    std::vector<Color32> colors;
    for (int face = 0; face < 6; ++face) {
        Vector3 n = axes[face % 3] * (face < 3 ? half : -half);
        Vector3 u = axes[(face + 1) % 3] * half, w = axes[(face + 2) % 3] * half;
        // Taken before the insert, so it is the index of this face's corner a: 0, 4, 8 and so on
        // up to 20. The finished cube has 24 vertices and 36 indices.
        const int base = static_cast<int>(v.size());
        v.insert(v.end(), {n - u - w, n + u - w, n + u + w, n - u + w});
        // The triangles are a-b-c and a-c-d, so they share the diagonal a-c. The edge marks passed
        // by the wireframe test depend on this split.
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        for (int k = 0; k < 4; ++k) {
            Color32 c = corners[k];
            if (shadeFaces) {
                // The factor grows from 0.55 for face 0 to about 1.0 for face 5, so a channel
                // never leaves the byte range: 255 becomes 140 on face 0. Alpha is kept as it is.
                float light = 0.55f + 0.09f * face;
                c = Color32(static_cast<std::uint8_t>(c.r * light), static_cast<std::uint8_t>(c.g * light),
                            static_cast<std::uint8_t>(c.b * light), c.a);
            }
            colors.push_back(c);
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(v);
    mesh->SetTriangles(tris);
    mesh->SetColors32(colors);
    return mesh;
}

// The sprites are registered before each test body, since AddSprite looks them up by name. Each
// test makes its Renderer as a local after the fixture's Runtime, so the Renderer is gone before
// the Runtime it refers to.
class RenderScreenshot : public ::testing::Test {
protected:
    void SetUp() override { RegisterSprites(); }
    Runtime rt;
};

// The battle's look: sorting layers and orders, sprites turned and scaled, a coloured mesh,
// a laser line, and the material effects side by side.
TEST_F(RenderScreenshot, BattleScene) {
    Renderer renderer(rt, {RenderMode::Headless});
    AddCamera(rt);
    const Vector3 stars[] = {{-4.2f, 7.6f, 0},  {3.1f, 8.2f, 0},  {-1.3f, 5.1f, 0},  {4.0f, 2.9f, 0},
                             {-3.6f, -0.8f, 0}, {1.7f, -3.3f, 0}, {-2.2f, -6.4f, 0}, {3.8f, -5.7f, 0}};
    for (const Vector3& s : stars) AddSprite(rt, "test.star", s, -100);

    // A coloured fan behind everything on the world layer -1 (the nebula).
    GameObject* nebula = Object(rt, "nebula", {0, 1.5f, 0});
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> v{{0, 0, 0}};
    std::vector<Color32> colors{Color32(140, 92, 255, 110)};
    std::vector<int> tris;
    for (int i = 0; i < 12; ++i) {
        float a = i * Mathf::PI * 2 / 12;
        // The rim is an ellipse 9 units wide and 6 high. Its vertices have alpha 0 and the centre
        // has 110, so the colour fades out towards the edge.
        v.push_back({std::cos(a) * 4.5f, std::sin(a) * 3.0f, 0});
        colors.push_back(i % 2 ? Color32(41, 240, 255, 0) : Color32(255, 59, 212, 0));
        // Rim point i is vertex i + 1, because vertex 0 is the centre. The last triangle wraps
        // round to the first rim point: i = 11 gives 0, 12, 1.
        tris.insert(tris.end(), {0, i + 1, i == 11 ? 1 : i + 2});
    }
    mesh->SetVertices(v);
    mesh->SetTriangles(tris);
    mesh->SetColors32(colors);
    nebula->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    // The layer decides before the order does, so the fan stays behind even the stars with order
    // -100 on the default layer.
    nebula->AddComponent<MeshRenderer>()->sortingLayer = -1;

    // The shield in front of the ship's back, the ship on top (higher order).
    AddSprite(rt, "test.shield", {0, -7.6f, 0}, 5);
    SpriteRenderer* ship = AddSprite(rt, "test.ship", {0, -6.2f, 0}, 10);
    (void)ship;
    AddSprite(rt, "test.asteroid", {3.2f, -1.5f, 0}, 0, 30, 1.4f);

    // Enemies in a row, each showing one effect.
    struct Fx {
        const char* property;
        float value;
    };
    // The first entry has no property and shows the plain sprite to compare the other five with.
    const Fx effects[] = {{"", 0},
                          {"_HitEffectBlend", 0.75f},
                          {"_Glow", 8},
                          {"_PixelateSize", 10},
                          {"_ShineLocation", 0.45f},
                          {"_FlickerFreq", 1.0f}};
    for (int i = 0; i < 6; ++i) {
        float x = -3.75f + 1.5f * i;
        // The x positions run from -3.75 to 3.75, odd enemies sit 1.1 lower, and each is turned 8
        // degrees more than the one before.
        SpriteRenderer* e = AddSprite(rt, "test.enemy", {x, 5.5f - (i % 2) * 1.1f, 0}, 1, i * 8.0f);
        // material() gives this renderer its own copy, so the effect does not spread to the others
        // that share the default material.
        if (effects[i].property[0]) e->material().SetFloat(effects[i].property, effects[i].value);
    }
    // Shaken one: drawn off its object by the shake.
    SpriteRenderer* shaken = AddSprite(rt, "test.enemy", {-2.5f, 2.2f, 0}, 1);
    // A shake of 2 moves the picture by 2 * 4 % of the sprite's size, here 1.25 * 0.08 = 0.1
    // units. Positive y goes up the screen, so this one is drawn to the right and down.
    shaken->material().SetFloat("_ShakeUvX", 2.0f);
    shaken->material().SetFloat("_ShakeUvY", -2.0f);
    SpriteRenderer* tinted = AddSprite(rt, "test.enemy", {-1.0f, 2.2f, 0}, 1);
    tinted->color = Palette::Amber;
    tinted->flipX = true;

    // The laser from the ship to an enemy, bright at the gun.
    GameObject* laser = Object(rt, "laser", {0, 0, 0});
    auto* line = laser->AddComponent<LineRenderer>();
    line->SetPositions({{0, -5.4f, 0}, {2.25f, 4.4f, 0}});
    line->startWidth = 0.16f;
    line->endWidth = 0.05f;
    line->startColor = Palette::White;
    line->endColor = Palette::Cyan.WithAlpha(0.6f);
    // Order 9 puts the beam over the enemies (1) and the shield (5) but under the ship (10).
    line->sortingOrder = 9;
    // A closed polyline: the play area's frame.
    auto* frame = Object(rt, "frame", {0, 0, 0})->AddComponent<LineRenderer>();
    frame->SetPositions({{-4.8f, -8.6f, 0}, {4.8f, -8.6f, 0}, {4.8f, 8.6f, 0}, {-4.8f, 8.6f, 0}});
    // The loop joins the last point to the first, so four points give all four sides.
    frame->loop = true;
    frame->startWidth = frame->endWidth = 0.05f;
    frame->startColor = frame->endColor = Palette::Grid;

    // The frame is drawn once, after the whole scene is built. The fixed time step matters because
    // the flicker depends on time and repeats only for the same time.
    rt.Frame(1.0 / 60);
    ExpectMatchesGolden(renderer, "battle");
}

// A perspective camera: a filled cube and a wireframe cube turned in 3D, and a line that
// passes behind the camera (cut at the near plane).
TEST_F(RenderScreenshot, PerspectiveMeshes) {
    // The size is given here because the stored picture has to match it.
    Renderer renderer(rt, {RenderMode::Headless, 360, 640});
    Camera* camera = AddCamera(rt);
    camera->orthographic = false;
    camera->fieldOfView = 50;
    camera->transform().SetPosition({0, 1.5f, -9});
    camera->transform().SetRotation(Euler(8, 0, 0));

    GameObject* solid = Object(rt, "solid", {-1.3f, 2.2f, 0});
    solid->transform().SetRotation(Euler(25, 35, 0));
    // Four different corner colours show that colours blend across a face, and the shading by face
    // keeps the cube's sides apart.
    const Color32 faceColors[4] = {Color32(41, 240, 255), Color32(61, 123, 255), Color32(140, 92, 255),
                                   Color32(61, 200, 255)};
    solid->AddComponent<MeshFilter>()->SetSharedMesh(Cube(1.0f, faceColors, true));
    solid->AddComponent<MeshRenderer>();

    Material* wire = Materials::Register("test.wire", "Unlit/Wireframe");
    wire->SetColor(Palette::Lime);
    wire->SetFloat("_WireThickness", 2.0f);
    wire->SetFloat("_FillAlpha", 0.12f);
    GameObject* frame = Object(rt, "wire", {1.4f, -0.6f, 2});
    frame->transform().SetRotation(Euler(-20, 40, 10));
    // Edge marks that leave out each face's diagonal (a-c).
    const Color32 marks[4] = {Color32(255, 0, 0), Color32(0, 0, 255), Color32(0, 255, 255), Color32(0, 255, 0)};
    // Shading is off because the colours are marks, not paint. Along a-b green stays 0, along b-c
    // and c-d red does, and along d-a blue does, while on the diagonal a-c no channel stays at 0.
    frame->AddComponent<MeshFilter>()->SetSharedMesh(Cube(1.3f, marks, false));
    frame->AddComponent<MeshRenderer>()->SetSharedMaterial(wire);

    // Floor grid lines going under the camera.
    for (int i = -3; i <= 3; ++i) {
        auto* line = Object(rt, "grid", {0, 0, 0})->AddComponent<LineRenderer>();
        // The camera stands at z -9, so a line from z -20 to 30 starts behind it and runs out in
        // front.
        line->SetPositions({{i * 1.5f, -2.5f, -20}, {i * 1.5f, -2.5f, 30}});
        line->startWidth = line->endWidth = 0.06f;
        line->startColor = line->endColor = Palette::Magenta.WithAlpha(0.7f);
    }
    AddSprite(rt, "test.ship", {0, -1.5f, -1}, 0);

    rt.Frame(1.0 / 60);
    ExpectMatchesGolden(renderer, "perspective");
}

}  // namespace
