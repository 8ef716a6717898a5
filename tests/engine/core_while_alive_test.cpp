// A callback bound with WhileAlive reaches its owner, with the callback's arguments, until the
// owner is destroyed, and then does nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/core/WhileAlive.h"

using namespace engine;

namespace {

class Counter : public Component {
public:
    void Add(int n) { total += n; }
    int total = 0;
};

TEST(WhileAlive, CallsTheOwnerWithTheArgumentsUntilItIsDestroyed) {
    Runtime rt;
    Counter* counter = nullptr;
    {
        Runtime::BuildScope build(rt);
        counter = rt.CreateGameObject("counter")->AddComponent<Counter>();
    }
    const std::function<void(int)> byMember = WhileAlive(counter, &Counter::Add);
    int reached = 0;
    const std::function<void()> byLambda = WhileAlive(counter, [&reached](Counter& c) {
        ++reached;
        c.Add(100);
    });
    byMember(2);
    byLambda();
    EXPECT_EQ(counter->total, 102);
    EXPECT_EQ(reached, 1);

    Ref<Counter> ref(counter);
    rt.Destroy(&counter->gameObject());
    rt.Frame(1.0 / 60.0);
    ASSERT_FALSE(ref) << "destroyed at the end of the frame";
    byMember(2);  // a bare pointer would write into freed memory here
    byLambda();
    EXPECT_EQ(reached, 1) << "a destroyed owner is not called";
}

}  // namespace
