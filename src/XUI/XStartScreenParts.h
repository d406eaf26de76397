#pragma once
// What both start-up screens (the update screen and the login screen) build
// alike: edition 100's bar window, and the release of their labels and
// pooled pieces.
class XScreen;

namespace eng {
class LabelTTF;
}  // namespace eng

class XStartScreenParts {
public:
    XStartScreenParts() = delete;

    // Edition 100's bar: a screen window from its pool at (56, 24), SCR_W - 108
    // wide and 16 high, showing nothing yet; null without its picture.
    static XScreen* MakeBarWindow();
    static void DropLabel(eng::LabelTTF*& label);
    // Lets a piece go back to its pool.
    template <class T>
    static void DropPiece(T*& piece) {
        if (piece) piece->cleanup();
        piece = nullptr;
    }
};
