#pragma once
// Stand-in glyph sets for tests that make floating numbers without drawing
// them: every slot of the five sets holds a pooled sprite without texture for
// the scope, so that the factories hand numbers out; the sets are empty again
// and the sprites back in their pool afterwards.
#include <vector>

#include "XNumEffect/XNumEffect.h"
#include "XNumEffect/XSupplyNum.h"
#include "XRender/XSprite.h"

namespace xtest {

class NumberGlyphsScope {
public:
    NumberGlyphsScope() {
        for (XSprite** set : Sets())
            for (int i = 0; i < XNumGlyphs::kGlyphs; ++i) set[i] = Keep(XSprite::create());
    }
    ~NumberGlyphsScope() {
        for (XSprite** set : Sets())
            for (int i = 0; i < XNumGlyphs::kGlyphs; ++i) set[i] = nullptr;
        for (XSprite* sprite : m_aSprites) sprite->cleanup();
    }
    NumberGlyphsScope(const NumberGlyphsScope&) = delete;
    NumberGlyphsScope& operator=(const NumberGlyphsScope&) = delete;

    static std::vector<XSprite**> Sets() {
        return {XNumEffect::m_apNumSprite, XNumEffect::m_apSelfNumSprite, XNumEffect::m_apCritNumSprite,
                XNumEffect::m_apSelfCritNumSprite, XSupplyNum::m_apNumSprite};
    }

private:
    XSprite* Keep(XSprite* sprite) {
        if (sprite) m_aSprites.push_back(sprite);
        return sprite;
    }

    std::vector<XSprite*> m_aSprites;
};

}  // namespace xtest
