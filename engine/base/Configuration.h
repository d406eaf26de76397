#pragma once
// The engine's configuration object, which the game's configuration extends.
// It holds nothing of its own yet.

namespace eng {

class Configuration {
public:
    Configuration() = default;
    virtual ~Configuration();
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;
};

}  // namespace eng
