/*
 * Judges names by their text alone: first a search for a NUL byte, then a comparison of each part
 * between slashes with "..".
 */
#include "engine/io/PathCheck.h"

#include "engine/base/Log.h"

namespace eng {
namespace {

// "a/../b" splits into "a", ".." and "b" and is refused, while "a..b" is one part and passes.
bool hasParentComponent(std::string_view name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool staysInRoot(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) {
        log("Refused file name(%.*s...): it holds a NUL byte", int(name.find('\0')), name.data());
        return false;
    }
    if (hasParentComponent(name)) {
        log("Refused file name(%.*s): it leaves its root", int(name.size()), name.data());
        return false;
    }
    return true;
}

}  // namespace eng
