#pragma once
// Names that come from outside (scripts, lists, pack entries) are looked up
// below a root and must never leave it.
#include <string_view>

namespace eng {

// Whether a relative name stays below the root it is resolved in: it has no
// ".." component and no NUL byte. A refused name is logged.
bool staysInRoot(std::string_view name);

}  // namespace eng
