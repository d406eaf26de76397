#pragma once
// What goes with a touch to its delegates. The engine passes no data in it yet;
// handlers take it to keep the one signature the game's touch code uses.

namespace eng {

class Event {
public:
    virtual ~Event() = default;
};

}  // namespace eng
