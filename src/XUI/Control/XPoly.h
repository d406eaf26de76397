#pragma once
// A vector shape over the window: a point, a line, a closed outline or a
// filled polygon of at most kMaxVertices vertices, placed relative to the
// window's own corner, in one colour and one line width. The colour is drawn
// as set, whatever the alpha handed down; the width stays in pixels however
// the window is scaled.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"
#include "engine/base/Types.h"

class XPoly;

template <>
struct XMemPoolBlock<XPoly> {
    static constexpr uint16_t value = 64;
};

class XPoly : public XPooledWindow<XPoly> {
public:
    static constexpr const char* kControlName = "XPoly";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToPoly";
    static constexpr uint8_t kMaxVertices = 10;
    // m_byPolyType, for three vertices or more; any other type draws nothing.
    static constexpr uint8_t TYPE_OUTLINE = 0;
    static constexpr uint8_t TYPE_FILL = 1;

    bool OnCreate() override;
    // Nothing moves in a shape: not even the window's own frame step runs.
    void OnFrame() override {}
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;

    // Refused, with a line on standard output, once kMaxVertices are in use.
    void AddVertice(float x, float y);
    void CleanVertices() { m_byVerticeNum = 0; }
    void SetLineWidth(uint8_t width) { m_byLineWidth = width; }
    void SetLineColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_stColor = eng::Color4B(r, g, b, a); }
    void SetPolyType(uint8_t type) { m_byPolyType = type; }

    uint8_t m_byPolyType = TYPE_OUTLINE;
    eng::Vec2 m_astVertice[kMaxVertices];
    // Kept from the last use of the object: scripts set it before drawing.
    eng::Color4B m_stColor = eng::Color4B(255, 255, 255, 255);
    uint8_t m_byVerticeNum = 0;
    uint8_t m_byLineWidth = 1;

private:
    void DrawShape(const eng::Vec2* points) const;
};
