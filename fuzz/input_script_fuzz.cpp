// An input script (--input FILE) as text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputScript.h"

// Events and error are dropped, so accepting and refusing a script are equally fine; only a crash
// or an escaping exception fails the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<engine::InputScriptEvent> events;
    std::string error;
    (void)engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), 1.0f / 60.0f, events,
                                     error);
    return 0;
}
