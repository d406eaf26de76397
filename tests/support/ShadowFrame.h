#pragma once
// The sprite frame "shadow.png" that the role drawing's shared shadow is made
// from, cut from a picture of the started packs (whole, w x h), as the login
// state has it; false when the picture does not load.
#include <string>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/TextureCache.h"

namespace xtest {

inline bool AddShadowFrame(const std::string& png, float w, float h) {
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(png.c_str());
    if (!texture) return false;
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(eng::SpriteFrame::create(texture, eng::Rect(0, 0, w, h)),
                                                         "shadow.png");
    return true;
}

}  // namespace xtest
