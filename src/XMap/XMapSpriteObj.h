#pragma once
// One decoration entry of a map layer: a texture copy or an animated effect,
// placed in the world and drawn through the camera with its parallax.
#include <cstdint>

class XEffect;

class XMapSpriteObj {
public:
    enum : uint8_t { KIND_TEXTURE = 0, KIND_EFFECT = 1, KIND_EMPTY = 2 };

    XMapSpriteObj();
    virtual ~XMapSpriteObj();
    XMapSpriteObj(const XMapSpriteObj&) = delete;
    XMapSpriteObj& operator=(const XMapSpriteObj&) = delete;

    // Every field before the kind to 0, then Cleanup.
    void Reset();
    // Lets go of the texture reference or deletes the effect; the entry is empty.
    void Cleanup();
    // The map's drawing, through the camera.
    void Draw();
    // The panel view's drawing, texture entries only: at an origin and a scale,
    // with an opacity and an extra horizontal shift.
    void Draw(float ox, float oy, float sx, float sy, unsigned char alpha, float dx);
    // An effect on screen advances its animation one step.
    void OnFrame();

    int32_t m_nW = 0;         // texture width from Texture.xls
    int32_t m_nH = 0;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nOffX = 0;      // offsets from the decoration row
    int32_t m_nOffY = 0;
    int32_t m_nParallax = 0;  // per mille of the camera scroll, 0 means 1000
    int32_t m_nWrapStep = 0;  // endless zone: how far a copy that left the view jumps ahead
    uint8_t m_byKind = KIND_EMPTY;
    union {
        uint16_t m_wTexID;    // kind 0: the Texture.xls row
        XEffect* m_pEffect;   // kind 1
    };

private:
    void DrawTexture();
    // An endless zone's copy that has left the view behind jumps ahead.
    void WrapAhead();
    void DrawEffect();
};
