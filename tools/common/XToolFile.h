#pragma once
// Whole-file reads and writes for the build-time tools and their users.
#include <string>
#include <string_view>

namespace xtool {

// The whole of a regular file; false with the reason in error (also for a
// FIFO, a device or a folder, which are refused before they are read).
bool readFile(const std::string& path, std::string& data, std::string& error);
// Writes data whole (created or truncated); false with the reason in error.
bool writeFile(const std::string& path, std::string_view data, std::string& error);

}  // namespace xtool
