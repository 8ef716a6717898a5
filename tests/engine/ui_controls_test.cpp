// Layout, hit tests, pointer routing, buttons and sliders of the interface toolkit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Compares each component on its own with an absolute tolerance, a thousandth of a unit by
// default, so rounding from scaling and rotation doesn't fail a test while an error of a whole
// pixel does.
void ExpectVec(Vector2 actual, Vector2 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

// A 1080 x 1920 screen, so canvas units are screen pixels, with an event system and input.
class UiTest : public ::testing::Test {
protected:
    // The screen size is set before the canvas exists, so layout starts at a scale of 1 and the
    // pixel positions used by the tests hold. The build scope lives until this method returns, so
    // the canvas and the event system are both created inside it.
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        input.Attach(rt);
        Runtime::BuildScope b(rt);
        canvasObj = rt.CreateGameObjectWith<RectTransform>("Canvas");
        canvas = canvasObj->AddComponent<Canvas>();
        events = rt.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    }
    // The screen size is static and outlives the fixture, so it is put back for whatever runs next
    // in the same process. The value is fixed, not the one found at SetUp.
    void TearDown() override { Screen::SetSize(540, 960); }

    // A null parent means the canvas. Anchors and pivot are all centred, so pos is the offset from
    // the parent's centre to the new rect's centre and size is its real size. The cast relies on
    // the object having been created with a RectTransform as its transform.
    RectTransform* Rect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        GameObject* g = rt.CreateGameObjectWith<RectTransform>(name, parent ? parent : &canvasObj->transform());
        auto* r = static_cast<RectTransform*>(&g->transform());
        r->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return r;
    }
    Image* Box(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        return Rect(name, parent, pos, size)->gameObject().AddComponent<Image>();
    }
    // Screen point of a canvas-centred position (canvas at 540, 960).
    static Vector2 At(Vector2 p) { return p + Vector2(540, 960); }
    // Press and release get a frame each, so the event system handles them as two steps. Both use
    // finger 0 at the same point, so the pointer never travels and no drag starts.
    void Tap(Vector2 screen) {
        input.InjectTouch(0, TouchPhase::Began, screen);
        rt.Frame(1.0 / 60);
        input.InjectTouch(0, TouchPhase::Ended, screen);
        rt.Frame(1.0 / 60);
    }

    // Declared before input, which is attached to it in SetUp, so input is destroyed first. The
    // three pointers below refer to objects created through this runtime; the fixture never
    // deletes them.
    Runtime rt;
    InputSystem input;
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

// ---- layout ----

TEST_F(UiTest, RootCanvasSpansTheScreenAndScalesFromTheReference) {
    // Half the fixture's size both ways, so the scale becomes 540 / 1080 = 0.5. No frame runs in
    // this test, so the canvas is refreshed by hand before it is read.
    Screen::SetSize(540, 960);
    Canvas::RefreshAll();
    auto* root = canvas->rectTransform();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // The rect stays in canvas units, 1080 x 1920, while the world corners below are in screen
    // pixels: 1080 * 0.5 = 540.
    ExpectVec(root->rect().size(), {1080, 1920});
    // Corner 0 is the bottom left and corner 2 the top right; the layout tests read only these
    // two.
    Vector3 c[4];
    root->GetWorldCorners(c);
    ExpectVec(Vector2(c[0]), {0, 0});
    ExpectVec(Vector2(c[2]), {540, 960});
}

TEST_F(UiTest, AnchorsPivotAndSizeGiveTheRect) {
    RectTransform* parent = Rect("Parent", nullptr, {0, 0}, {1000, 500});
    // The size here is added to the span between the anchors. It is the rect's own size only where
    // both anchors coincide; on a stretched axis a negative value is an inset, as in 1000 - 40 =
    // 960.
    struct Case {
        Vector2 aMin, aMax, pivot, pos, size;
        Vector2 worldMin, worldMax;  // relative to the parent's bottom-left corner
    };
    // Third row: the anchor is the parent's corner (1000, 500), the pivot lands at (990, 480), and
    // as the pivot is the top right the rect reaches back to (890, 430). Last row: the top edge is
    // 500 - 5 = 495 and the height 80, so the bottom is 415.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 225}, {550, 275}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {890, 430}, {990, 480}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10}, {980, 490}},  // stretched, inset
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 80}, {0, 415}, {1000, 495}},      // top strip
    };
    for (const Case& c : cases) {
        RectTransform* r = Rect("Child", parent, {0, 0}, {0, 0});
        r->Set(c.aMin, c.aMax, c.pivot, c.pos, c.size);
        Vector3 w[4];
        r->GetWorldCorners(w);
        // The parent is 1000 x 500 around the canvas centre, so its bottom-left corner lies half
        // of that away, at (-500, -250).
        const Vector2 origin = At({-500, -250});
        ExpectVec(Vector2(w[0]) - origin, c.worldMin);
        ExpectVec(Vector2(w[2]) - origin, c.worldMax);
        // Reading the position back checks the opposite conversion too, including rows whose
        // anchors are stretched.
        ExpectVec(r->anchoredPosition(), c.pos);
    }
}

TEST_F(UiTest, ResizingAParentKeepsAnchoredPositionsAndStretchesChildren) {
    RectTransform* parent = Rect("Parent", nullptr, {0, 0}, {400, 400});
    RectTransform* fill = Rect("Fill", parent, {0, 0}, {0, 0});
    fill->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    RectTransform* corner = Rect("Corner", fill, {0, 0}, {0, 0});
    corner->Set({1, 1}, {1, 1}, {1, 1}, {-5, -5}, {10, 10});
    // Only the outermost rect is resized; the fill and the corner inside it must follow without
    // being set again and without a frame running.
    parent->SetSizeDelta({800, 200});
    ExpectVec(fill->rect().size(), {780, 180});
    ExpectVec(corner->anchoredPosition(), {-5, -5});
    Vector3 w[4];
    corner->GetWorldCorners(w);
    // Half of the new 800 x 200 is (400, 100). The fill's inset of 20 splits into 10 a side, and
    // the corner sits 5 further in, giving (385, 85).
    ExpectVec(Vector2(w[2]), At({400 - 10 - 5, 100 - 10 - 5}));
    // Moving the transform directly moves the anchored position with it.
    corner->SetLocalPosition(corner->localPosition() + Vector3(3, 4, 0));
    ExpectVec(corner->anchoredPosition(), {-2, -1});
    // Offsets move single edges.
    fill->SetOffsetMin({30, 0});  // left inset 30, bottom 0; right and top stay at 10
    // Width is 800 - 30 - 10 = 760 and height 200 - 0 - 10 = 190.
    ExpectVec(fill->rect().size(), {760, 190});
}

// At twice the size and turned by 90 degrees, the 200 x 100 rect covers 200 across and 400 up
// around (100, 0): x from 0 to 200, y from -200 to 200. The containment checks probe one pixel
// either side of the top and right edges.
TEST_F(UiTest, ScreenPointsMapIntoRotatedAndScaledRects) {
    RectTransform* r = Rect("Turned", nullptr, {100, 0}, {200, 100});
    r->SetLocalRotation(Euler(0, 0, 90));
    r->SetLocalScale({2, 2, 1});
    Vector2 local;
    // Local +x now points up on the screen, at twice the size.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*r, At({100, 60}), nullptr, local));
    // The point is 60 pixels above the rect's centre. Undoing the turn makes that 60 along local
    // x, and undoing the scale makes it 30.
    ExpectVec(local, {30, 0});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*r, At({100, 199})));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*r, At({100, 201})));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*r, At({199, 0})));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*r, At({201, 0})));
}

// ---- hit tests ----

std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.gameObject->name());
    return out;
}

// Within a canvas a child comes before its parent, and a later sibling comes before an earlier one
// together with that one's children. Between canvases the sorting order decides first.
TEST_F(UiTest, HitsComeTopmostFirst) {
    Image* back = Box("Back", nullptr, {0, 0}, {600, 600});
    Box("Child", &back->transform(), {0, 0}, {100, 100});
    Box("LaterSibling", nullptr, {0, 0}, {300, 300});
    // A second canvas made earlier in time but sorted higher is on top of everything.
    GameObject* topCanvas = rt.CreateGameObjectWith<RectTransform>("Top");
    topCanvas->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* popup = rt.CreateGameObjectWith<RectTransform>("Popup", &topCanvas->transform());
    // Anchors and position stay at their defaults, so the popup is expected over the middle of the
    // screen, where the first raycast looks.
    static_cast<RectTransform*>(&popup->transform())->SetSizeDelta({50, 50});
    popup->AddComponent<Image>();

    EXPECT_EQ(Names(EventSystem::RaycastAll(At({0, 0}))),
              (std::vector<std::string>{"Popup", "LaterSibling", "Child", "Back"}));
    // x = 200 is outside LaterSibling, which ends at 150, but inside Back, which ends at 300; x =
    // 400 misses everything.
    EXPECT_EQ(Names(EventSystem::RaycastAll(At({200, 0}))), (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(EventSystem::RaycastAll(At({400, 0})).empty());
}

// Each switch is turned back on before the next is tried, so every empty result has a single
// cause.
TEST_F(UiTest, WhatIsHiddenOrBlockedIsNotHit) {
    Image* a = Box("A", nullptr, {0, 0}, {100, 100});
    auto hitsAt = [&] { return Names(EventSystem::RaycastAll(At({0, 0}))); };
    ASSERT_EQ(hitsAt(), (std::vector<std::string>{"A"}));

    a->raycastTarget = false;
    EXPECT_TRUE(hitsAt().empty());
    a->raycastTarget = true;

    a->SetEnabled(false);
    EXPECT_TRUE(hitsAt().empty());
    a->SetEnabled(true);

    a->gameObject().SetActive(false);
    EXPECT_TRUE(hitsAt().empty());
    a->gameObject().SetActive(true);

    // A group letting input through (on the canvas, so above the image).
    auto* group = canvasObj->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_TRUE(hitsAt().empty());
    group->blocksRaycasts = true;

    // The canvas was hit above without this component. Once it is present it also acts as a
    // switch: disabling it empties its own Raycast and takes the canvas out of RaycastAll.
    auto* raycaster = canvasObj->AddComponent<GraphicRaycaster>();
    std::vector<RaycastResult> own;
    raycaster->Raycast(At({0, 0}), own);
    EXPECT_EQ(own.size(), 1u);
    raycaster->SetEnabled(false);
    EXPECT_TRUE(hitsAt().empty());
    // The vector still holds the earlier hit, so it must be emptied for the next check to show
    // that a disabled raycaster adds nothing.
    own.clear();
    raycaster->Raycast(At({0, 0}), own);
    EXPECT_TRUE(own.empty());
}

// ---- pointer routing ----

class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The log belongs to the test and must outlive the last event delivered here. Recorders given
    // the same log would write into one sequence, told apart by object name.
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
    void OnDrag(PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Add("end", e); }
    // Overwritten by every event of any kind, so they describe only the latest one and have to be
    // read before the next frame delivers more.
    Vector2 lastPosition{0, 0}, lastDelta{0, 0}, pressPosition{0, 0};

private:
    void Add(const char* what, PointerEventData& e) {
        log_->push_back(gameObject().name() + "." + what);
        lastPosition = e.position;
        lastDelta = e.delta;
        pressPosition = e.pressPosition;
    }
    std::vector<std::string>* log_;
};

TEST_F(UiTest, TouchesBecomePointerEventsOnTheHandlerAboveTheHit) {
    std::vector<std::string> log;
    Image* panel = Box("Panel", nullptr, {0, 0}, {500, 500});
    auto* rec = panel->gameObject().AddComponent<Recorder>(&log);
    Box("Icon", &panel->transform(), {0, 0}, {50, 50});  // hit first; routes to the panel

    Tap(At({0, 0}));
    // Up comes before click, and a press that never moved produces no drag events.
    EXPECT_EQ(log, (std::vector<std::string>{"Panel.down", "Panel.up", "Panel.click"}));
    ExpectVec(rec->lastPosition, At({0, 0}));

    // Moving past the threshold drags; the release after a drag of the same object still clicks.
    log.clear();
    input.InjectTouch(0, TouchPhase::Began, At({0, 0}));
    rt.Frame(1.0 / 60);
    input.InjectTouch(0, TouchPhase::Moved, At({5, 0}));
    rt.Frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"Panel.down"}));  // under the threshold
    input.InjectTouch(0, TouchPhase::Moved, At({40, 0}));
    rt.Frame(1.0 / 60);
    // The delta runs from the previous frame's position, 40 - 5 = 35, even though the 5-pixel move
    // raised no event. The press position stays where the touch began.
    ExpectVec(rec->lastDelta, {35, 0});
    ExpectVec(rec->pressPosition, At({0, 0}));
    input.InjectTouch(0, TouchPhase::Ended, At({40, 0}));
    rt.Frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"Panel.down", "Panel.begin", "Panel.drag", "Panel.up", "Panel.click",
                                             "Panel.end"}));

    // Released off the panel: no click.
    log.clear();
    input.InjectTouch(0, TouchPhase::Began, At({0, 0}));
    rt.Frame(1.0 / 60);
    // No Moved touch is sent: the jump in the Ended touch alone passes the threshold, so begin and
    // drag still arrive before up. At x = 400 the release is beyond the panel's edge at 250, which
    // costs it the click but not the end of the drag.
    input.InjectTouch(0, TouchPhase::Ended, At({400, 0}));
    rt.Frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"Panel.down", "Panel.begin", "Panel.drag", "Panel.up", "Panel.end"}));
}

TEST_F(UiTest, DraggingAListUnderAButtonTakesTheClickAway) {
    std::vector<std::string> log;
    Image* list = Box("List", nullptr, {0, 0}, {500, 500});
    list->gameObject().AddComponent<Recorder>(&log);
    Image* b = Box("Button", &list->transform(), {0, 0}, {200, 100});
    auto* button = b->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    input.InjectTouch(0, TouchPhase::Began, At({0, 0}));
    rt.Frame(1.0 / 60);
    // A move of 30 starts a drag, but the point is still inside the button, whose top edge is at
    // 50. The click is therefore lost because another object took the drag, not because the
    // release missed.
    input.InjectTouch(0, TouchPhase::Moved, At({0, 30}));
    rt.Frame(1.0 / 60);
    input.InjectTouch(0, TouchPhase::Ended, At({0, 30}));
    rt.Frame(1.0 / 60);
    EXPECT_EQ(clicks, 0);
    // The list gets no down or up, as the button handled the press; only the drag passes up to the
    // list.
    EXPECT_EQ(log, (std::vector<std::string>{"List.begin", "List.drag", "List.end"}));
}

TEST_F(UiTest, ASwitchedOffEventSystemRoutesNothing) {
    Image* b = Box("Button", nullptr, {0, 0}, {200, 100});
    auto* button = b->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    events->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    events->SetEnabled(true);
    // The count reaching exactly 1 also shows that the tap made while the system was off isn't
    // replayed later.
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::current(), events);
}

TEST_F(UiTest, PointerOverInterfaceFollowsTheFirstTouch) {
    // A plain image with no pointer handler is enough to count as interface. Its right edge is at
    // x = 100, so the move to 300 leaves it.
    Box("Bar", nullptr, {0, 0}, {200, 100});
    input.InjectTouch(0, TouchPhase::Began, At({0, 0}));
    rt.Frame(1.0 / 60);
    EXPECT_TRUE(events->IsPointerOverGameObject());
    input.InjectTouch(0, TouchPhase::Moved, At({300, 0}));
    rt.Frame(1.0 / 60);
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(UiTest, ClickFromCodeNeedsTheObjectUncovered) {
    // The log is static, so the sink added here has to be removed at the end of the test or it
    // would go on collecting messages from later ones.
    auto capture = std::make_shared<CaptureSink>();
    Log::AddSink(capture);
    Image* b = Box("Play", nullptr, {0, 0}, {200, 100});
    auto* button = b->gameObject().AddComponent<Button>();
    auto* label = Rect("Label", &b->transform(), {0, 0}, {200, 100})->gameObject().AddComponent<Text>();
    label->SetText("PLAY");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(events->Click(b->gameObject()));  // the label on top belongs to it
    EXPECT_EQ(clicks, 1);
    // Created later under the same canvas, so it lies over the button. Unlike the label it isn't a
    // child of the button, so Click refuses, returns false and logs which object is in the way.
    Box("Cover", nullptr, {0, 0}, {400, 400});
    EXPECT_FALSE(events->Click(b->gameObject()));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(capture->Contains(LogLevel::Warning, "covered by 'Cover'"));
    Log::RemoveSink(capture);
}

// ---- buttons ----

TEST_F(UiTest, ButtonCallsSceneListenersFirstThenRunTimeOnes) {
    auto* button = Box("B", nullptr, {0, 0}, {10, 10})->gameObject().AddComponent<Button>();
    std::vector<std::string> calls;
    // The returned id is what RemoveListener takes. It works once: a second removal with the same
    // id returns false.
    const int r1 = button->onClick.AddListener([&] { calls.push_back("run1"); });
    button->onClick.AddPersistentListener([&] { calls.push_back("scene1"); });
    button->onClick.AddListener([&] { calls.push_back("run2"); });
    button->onClick.AddPersistentListener([&] { calls.push_back("scene2"); });
    // Press runs the listeners directly, with no touch or frame. Registration alternates the two
    // kinds on purpose, so the expected order can only come from grouping them.
    button->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene1", "scene2", "run1", "run2"}));

    calls.clear();
    EXPECT_TRUE(button->onClick.RemoveListener(r1));
    EXPECT_FALSE(button->onClick.RemoveListener(r1));
    button->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene1", "scene2", "run2"}));

    calls.clear();
    // Clears only the listeners added at run time; the persistent ones stay, still run, and are
    // counted separately.
    button->onClick.RemoveAllListeners();
    button->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene1", "scene2"}));
    EXPECT_EQ(button->onClick.listenerCount(), 0);
    EXPECT_EQ(button->onClick.persistentListenerCount(), 2);
}

TEST_F(UiTest, ButtonDispatchesOverASnapshot) {
    auto* button = Box("B", nullptr, {0, 0}, {10, 10})->gameObject().AddComponent<Button>();
    std::vector<std::string> calls;
    // Captured by reference, because the first listener needs an id that exists only after the
    // second has been registered.
    int second = 0;
    button->onClick.AddListener([&] {
        calls.push_back("first");
        button->onClick.RemoveListener(second);                          // still runs this time
        button->onClick.AddListener([&] { calls.push_back("added"); });  // runs from the next click
    });
    second = button->onClick.AddListener([&] { calls.push_back("second"); });
    // An exception from one listener is logged as an error and must not keep the later ones from
    // running, which is why "last" is still expected.
    button->onClick.AddListener([&] { throw std::runtime_error("boom"); });
    button->onClick.AddListener([&] { calls.push_back("last"); });
    auto capture = std::make_shared<CaptureSink>();
    Log::AddSink(capture);
    button->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "last"}));
    EXPECT_TRUE(capture->Contains(LogLevel::Error, "boom"));
    calls.clear();
    // This also drops the listener added during the first press, so nothing at all runs on the
    // next one.
    button->onClick.RemoveAllListeners();
    button->Press();
    EXPECT_TRUE(calls.empty());
    Log::RemoveSink(capture);
}

TEST_F(UiTest, NonInteractableButtonsAndGroupsStopClicksAtOnce) {
    Image* outer = Box("Outer", nullptr, {0, 0}, {400, 400});
    Image* img = Box("B", &outer->transform(), {0, 0}, {200, 100});
    auto* button = img->gameObject().AddComponent<Button>();
    // With no fade the tint reaches its target at once, so it can be compared without running
    // extra frames.
    button->colors.fadeDuration = 0;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    button->SetInteractable(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(img->tint(), button->colors.disabledColor);
    button->SetInteractable(true);

    auto* group = outer->gameObject().AddComponent<CanvasGroup>();
    // The button's own flag is on again by now, so it is the group on its parent that makes it
    // non-interactable.
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    // A group below that ignores its parents lets it work again.
    auto* inner = img->gameObject().AddComponent<CanvasGroup>();
    inner->ignoreParentGroups = true;
    EXPECT_TRUE(button->IsInteractable());
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img->tint(), button->colors.normalColor);
}

TEST_F(UiTest, ButtonTintFollowsThePress) {
    Image* img = Box("B", nullptr, {0, 0}, {200, 100});
    auto* button = img->gameObject().AddComponent<Button>();
    button->colors.fadeDuration = 0;
    // Press and release are sent separately instead of through Tap, so the tint can be read while
    // the finger is still down.
    input.InjectTouch(0, TouchPhase::Began, At({0, 0}));
    rt.Frame(1.0 / 60);
    EXPECT_EQ(img->tint(), button->colors.pressedColor);
    EXPECT_EQ(img->color(), Color::White());  // the colour itself is the game's
    input.InjectTouch(0, TouchPhase::Ended, At({0, 0}));
    rt.Frame(1.0 / 60);
    EXPECT_EQ(img->tint(), button->colors.normalColor);
}

// ---- sliders ----

TEST_F(UiTest, SliderClampsAndReportsOnlyRealChanges) {
    RectTransform* area = Rect("Slider", nullptr, {0, 0}, {400, 40});
    auto* slider = area->gameObject().AddComponent<Slider>();
    RectTransform* fill = Rect("Fill", area, {0, 0}, {0, 0});
    fill->Stretch();
    slider->fillRect = fill;
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    // With the default range of 0 to 1, 2.0 is clamped to 1 and -1.0 to 0. The repeated 0.25, and
    // the 1.0 and 0.0 that follow a clamp to the same value, change nothing and are not reported.
    const float inputs[] = {0.25f, 0.25f, 2.0f, 1.0f, -1.0f, 0.0f};
    for (float v : inputs) slider->SetValue(v);
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f, 0.0f}));

    changes.clear();
    slider->SetValue(0.5f);
    // The slider drives the fill through its right anchor: at 0.5 the fill spans half of the
    // 400-wide area, 200.
    ExpectVec(fill->anchorMax(), {0.5f, 1});
    ExpectVec(fill->rect().size(), {200, 40});
    // The silent step to 0.75 leaves no entry in the list, so the 0.6 recorded next comes from
    // lowering the maximum. The value then equals the maximum, which normalizes to 1.
    slider->SetValueWithoutNotify(0.75f);
    slider->SetMaxValue(0.6f);  // clamps the value, which is a change
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 0.6f}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
}

TEST_F(UiTest, SliderFollowsThePointerWhileInteractable) {
    RectTransform* area = Rect("Slider", nullptr, {0, 0}, {400, 40});
    // The image gives the raycast something to hit; its rect is the slider's whole area.
    area->gameObject().AddComponent<Image>();
    auto* slider = area->gameObject().AddComponent<Slider>();
    // The area runs from -200 to 200, so x = 100 is 300 of 400 along. A tap is enough to set the
    // value, with no drag.
    Tap(At({100, 0}));  // three quarters along
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    slider->SetInteractable(false);
    // The left end stands for 0, so a value still at 0.75 shows that the tap was ignored.
    Tap(At({-200, 0}));
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

}  // namespace
