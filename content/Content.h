#pragma once
#include <string>

namespace content {

// Reads and checks the data tables (throws engine::DataError naming what is wrong) and
// registers every scene, template and sprite (anew when called again, as a test's fresh
// start). `assetsDir` may override data files; empty for none.
void Register(const std::string& assetsDir);

// The built-in data folder.
std::string BuiltInDataDir();

}  // namespace content
