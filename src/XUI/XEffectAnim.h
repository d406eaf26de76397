#pragma once
// The effect animation a window can show (an effect of the effect table at an
// anchor point of the window). The window drives it through these six
// operations only; the effects make it, and a maker is installed by whoever
// provides effects (none installed: no effect can be made). GL thread only.
#include <cstdint>

class XEffectAnim {
public:
    using Maker = XEffectAnim* (*)(uint16_t id);

    // The effect of `id` from the installed maker; null for 0xFFFF, without a
    // maker or when the maker makes none.
    static XEffectAnim* Create(uint16_t id);
    // Installs `maker` (null: none); returns the one installed before.
    static Maker SetMaker(Maker maker);

    // Back to the first frame.
    virtual void Rewind() = 0;
    // A one-shot animation has played its last frame.
    virtual bool IsEnded() const = 0;
    // One frame on; nothing when the effect has no animation.
    virtual void Advance() = 0;
    // Draws the effect centred at (x, y), scaled by (sx, sy), at most `alpha` opaque.
    virtual void Draw(float x, float y, float sx, float sy, uint8_t alpha) = 0;
    // Gives the effect back (to its pool); the caller forgets it.
    virtual void Delete() = 0;

protected:
    XEffectAnim() = default;
    virtual ~XEffectAnim() = default;
    XEffectAnim(const XEffectAnim&) = default;
    XEffectAnim& operator=(const XEffectAnim&) = default;

private:
    static Maker s_pfnMaker;
};
