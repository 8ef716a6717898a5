/*
 * Starts an engine runtime and steps it through a single frame.
 */
#include <gtest/gtest.h>
#include "engine/core/Runtime.h"
TEST(Smoke, Builds) { engine::Runtime rt; rt.Frame(1.0 / 60); }
