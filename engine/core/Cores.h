#pragma once
// What start-up work on other threads needs to know of the machine, behind one small header
// so the platform calls stay in engine/core/PosixCores.cpp.

namespace engine {

// The processors this process may run on (its affinity, not every core of the machine); at least 1.
unsigned UsableCores();

// Lets the calling thread give way to the main thread when cores are short: background work
// such as drawing sprites or making sound samples must not slow the first frames.
void YieldToMainThread();

}  // namespace engine
