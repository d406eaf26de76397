#pragma once
// The receiver of the device's back and menu keys.

namespace eng {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;

    virtual void keyBackClicked() = 0;
    virtual void keyMenuClicked() = 0;
};

}  // namespace eng
