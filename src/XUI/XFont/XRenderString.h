#pragma once
// A laid-out text ready to draw: one pooled sprite batch per glyph page it
// uses, holding one sprite per glyph (and four colour-locked outline sprites
// behind it when outlined), placed unscaled with the first line at y 0 and
// later lines below it. Drawing only places, scales and fades the batches;
// a typewriter reveal shows the first characters through the scissor stack.
// Pooled, 16 per block; the builder is XFontManager. GL thread only.
#include <cstdint>

#include "XBase/XMemPool.h"

class XRenderString;
class XSpriteBatchNode;

template <>
struct XMemPoolBlock<XRenderString> {
    static constexpr uint16_t value = 16;
};

// One character of a Thai-edition string.
struct XThaiChar {
    uint8_t m_byBase;     // base-character index 1-70, 0 for other characters
    uint8_t m_byMark1;    // first-mark index, 0 none
    uint8_t m_byMark2;    // second-mark index, 0 none
    uint8_t m_byCluster;  // 1 for a Thai base character
    uint16_t m_wCode;     // the character when not a cluster, else 0
};

class XRenderString : public XMemPool<XRenderString> {
public:
    static constexpr uint16_t SHOW_ALL = 0xFFFF;

    XRenderString();
    ~XRenderString() override;
    void OnException(const char* file, int line, const char* text) override;
    bool OnCreate() override;
    // Gives the batches and the arrays back.
    void OnRelease() override;
    // Lower-left corner at (x, y) in design units, at scale x the string scale.
    virtual void OnDraw(float x, float y, float scale, uint8_t alpha);
    // Every glyph but the outlines.
    virtual void setColor(uint8_t r, uint8_t g, uint8_t b);
    // Back to the pool; the holder forgets the string.
    virtual void Release();
    virtual void SetSize(uint16_t w, uint16_t h);
    virtual void GetSize(uint16_t& w, uint16_t& h);
    // The Thai editions' drawing: a cluster is revealed at once.
    void OnDrawThai(float x, float y, float scale, uint8_t alpha);

    XSpriteBatchNode** m_ppBatch = nullptr;  // one per page, in order of first use
    uint16_t m_wBatchNum = 0;
    uint16_t m_wWidth = 0;        // measured (the wrap width until the build ends)
    uint16_t m_wHeight = 0;
    float m_fOffsetY = 0.0f;      // string scale x total line advance
    float m_fScale = 1.0f;        // font size / 24
    XThaiChar* m_pThai = nullptr; // Thai editions
    uint16_t* m_pText = nullptr;  // the laid-out code units, other editions
    uint16_t m_wLength = 0;       // code units (Thai: characters)
    uint16_t m_wShowCount = SHOW_ALL;  // revealed characters
    uint8_t m_bySpacing = 0;      // pixels between lines
    uint8_t m_byMultiLine = 0;    // 255: wraps at the width
    uint32_t m_dwFramesPerChar = 0;  // reveal: draws per character
    uint32_t m_dwDrawCount = 0;      // draws since the reveal began
};
