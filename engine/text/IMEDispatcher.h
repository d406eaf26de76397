#pragma once
// The input method of the engine: at most one receiver is attached at a time.
// Attaching opens the soft keyboard, detaching closes it. What the keyboard
// typed (platform/TypedInput.h) is handed to the attached receiver at the
// director's next frame, in the order it was typed; with no receiver it is
// dropped. GL thread only.

namespace eng {

class IMEDelegate;

class IMEDispatcher {
public:
    static IMEDispatcher& instance();

    // Makes delegate the receiver (a previous one is detached first); false for
    // null. Attaching the receiver again only opens the keyboard again.
    bool attach(IMEDelegate* delegate);
    // false when delegate is not the receiver.
    bool detach(IMEDelegate* delegate);
    IMEDelegate* attached() const { return m_pAttached; }
    // Hands over everything typed since the last call.
    void dispatchTyped();

private:
    IMEDelegate* m_pAttached = nullptr;
};

}  // namespace eng
