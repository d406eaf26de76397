#pragma once
// The stage of the render-string tests: the sprite stage's director on a
// 128 x 128 headless view (one design unit a pixel, SCR_SCALE 1) with one node
// whose visit draws the string under test at (m_fX, m_fY), inside the outer
// clip when one is set. The builder's format is reset for every test; the
// strings a test builds go back to their pool after it. Glyph sizes are read
// from the fonts (the glyph records), never assumed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "XBase/XMemLog.h"
#include "XBase/XScreenGlobals.h"
#include "XHelper/XTable/XEdition.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "XSprite/SpriteStage.h"
#include "XUI/XFont/XFontData.h"
#include "XUI/XFont/XFontManager.h"
#include "XUI/XFont/XFontTex.h"
#include "XUI/XFont/XRenderString.h"
#include "engine/2d/Node.h"
#include "engine/gl/GLStateCache.h"

namespace xtest {

// What every pool has handed out and what the arrays hold: a failed or
// released build gives all of it back (a pool may have grown meanwhile).
template <class T>
uint32_t InUse() {
    auto* pool = XMemPool<T>::GetMemPoolInst();
    return pool->GetCapacity() - pool->GetFreeCount();
}

struct PoolBalance {
    uint32_t m_dwStrings = InUse<XRenderString>();
    uint32_t m_dwBatches = InUse<XSpriteBatchNode>();
    uint32_t m_dwSprites = InUse<XSprite>();
    uint32_t m_dwNew = XMemLog::m_dwNew;
    bool operator==(const PoolBalance& o) const {
        return m_dwStrings == o.m_dwStrings && m_dwBatches == o.m_dwBatches && m_dwSprites == o.m_dwSprites &&
               m_dwNew == o.m_dwNew;
    }
};

inline std::ostream& operator<<(std::ostream& out, const PoolBalance& b) {
    return out << "strings " << b.m_dwStrings << ", batches " << b.m_dwBatches << ", sprites " << b.m_dwSprites
               << ", new " << b.m_dwNew;
}

class RenderStringStage : public SpriteStage {
protected:
    static constexpr int kSide = 128;

    RenderStringStage() : SpriteStage(kSide, kSide), m_wEdition(g_wChannelNum) {
        XSetScreenGlobals(800, 600);  // SCR_SCALE 1
        Painter* node = new Painter(*this);
        m_pLayer->addChild(node);
        node->release();
        fonts().SetFormat(0, false, false);
        fonts().SetMBColor(0, 0, 0);
        fonts().AddBegin();
    }
    ~RenderStringStage() override {
        for (XRenderString* string : m_aBuilt) string->Release();
        g_wChannelNum = m_wEdition;
    }

    static XFontManager& fonts() { return *XSingleton<XFontManager>::InstancePtr(); }

    // The text as the builder takes it: NUL-terminated UTF-16 bytes.
    static const char* Bytes(const std::u16string& text) { return reinterpret_cast<const char*>(text.c_str()); }

    // A string released after the test (null stays null).
    XRenderString* Keep(XRenderString* string) {
        if (string) m_aBuilt.push_back(string);
        return string;
    }
    XRenderString* Build(const std::u16string& text, uint8_t size = 24, uint8_t spacing = 0,
                         eng::Color3B colour = eng::Color3B(255, 255, 255)) {
        return Keep(fonts().CreateRenderString(Bytes(text), size, colour.r, colour.g, colour.b, spacing));
    }
    // Releases one string now (it leaves the list of the test's strings).
    void ReleaseNow(XRenderString* string) {
        for (auto it = m_aBuilt.begin(); it != m_aBuilt.end(); ++it)
            if (*it == string) {
                m_aBuilt.erase(it);
                break;
            }
        string->Release();
    }

    // The record of a code unit, rendered when new.
    static const XFontData& Glyph(char16_t code) {
        const XFontData* record = fonts().GetGlyph(code);
        EXPECT_NE(record, nullptr) << "no glyph for " << int(code);
        static const XFontData none;
        return record ? *record : none;
    }

    // Every sprite of the string, batch by batch, in the order added.
    static std::vector<XSprite*> Sprites(const XRenderString& string) {
        std::vector<XSprite*> sprites;
        for (uint16_t i = 0; i < string.m_wBatchNum; ++i)
            for (eng::Node* child : string.m_ppBatch[i]->getChildren()) sprites.push_back(static_cast<XSprite*>(child));
        return sprites;
    }
    static uint16_t Width(XRenderString& string) {
        uint16_t w = 0, h = 0;
        string.GetSize(w, h);
        return w;
    }
    static uint16_t Height(XRenderString& string) {
        uint16_t w = 0, h = 0;
        string.GetSize(w, h);
        return h;
    }

    // Pixels of [x0, x1) x [y0, y1) brighter than the black clear colour.
    int Lit(int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, kSide); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, kSide); ++x) {
                const eng::Color4B p = Pixel(x, y);
                if (p.r + p.g + p.b > 60) ++count;
            }
        return count;
    }
    // Pixels of the frame close to the colour.
    int Showing(const eng::Color3B& colour) const {
        int count = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const eng::Color4B p = Pixel(x, y);
                if (std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) < 24) ++count;
            }
        return count;
    }

    XRenderString* m_pDraw = nullptr;  // drawn by every frame
    XRenderString* m_pAfter = nullptr;  // then this one, 40 higher
    float m_fX = 4.0f;
    float m_fY = 40.0f;
    bool m_bOuterClip = false;
    eng::GLStateCache::ScissorBox m_stOuter;
    // After the string's draw, inside the outer clip: what clipped then.
    bool m_bClipAfter = false;
    eng::GLStateCache::ScissorBox m_stClipAfter;
    size_t m_dwDepthAfter = 0;

private:
    class Painter : public eng::Node {
    public:
        explicit Painter(RenderStringStage& stage) : m_rStage(stage) {}
        void visit() override {
            RenderStringStage& s = m_rStage;
            if (!s.m_pDraw) return;
            if (s.m_bOuterClip) eng::GLStateCache::pushScissor(s.m_stOuter);
            s.m_pDraw->OnDraw(s.m_fX, s.m_fY, 1.0f, 255);
            if (s.m_pAfter) s.m_pAfter->OnDraw(s.m_fX, s.m_fY + 40.0f, 1.0f, 255);
            s.m_bClipAfter = eng::GLStateCache::currentScissor(s.m_stClipAfter);
            s.m_dwDepthAfter = eng::GLStateCache::scissorDepth();
            if (s.m_bOuterClip) eng::GLStateCache::popScissor();
        }

    private:
        RenderStringStage& m_rStage;
    };

    uint16_t m_wEdition;
    std::vector<XRenderString*> m_aBuilt;
};

}  // namespace xtest
