#pragma once
// What the layout fuzz targets share: a headless GL view with one 32 x 32
// sprite frame named "f" in the engine's frame cache, so that backgrounds are
// really made (without GL only the reading runs), and the window-type table
// filled as the game fills it. Each input ends as a frame does: the
// autorelease pool let go of (the nine-slice frames' atlases are in it).
#include <memory>
#include <vector>

#include "XUI/XWindowType.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/GLView.h"
#include "engine/gl/Texture2D.h"

namespace xfuzz {

struct XLayoutStage {
    XLayoutStage() : m_pView(eng::GLView::create(16, 16)) {
        XWindowType::InitAllType();
        if (!m_pView) return;
        const std::vector<unsigned char> white(32 * 32 * 4, 255);
        auto* texture = new eng::Texture2D;
        if (texture->initWithData(white.data(), eng::Texture2D::PixelFormat::RGBA8888, 32, 32, eng::Size(32, 32)))
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::create(texture, eng::Rect(0, 0, 32, 32)), "f");
        texture->release();
    }
    static void EndInput() { eng::PoolManager::getInstance()->getCurrentPool()->clear(); }
    std::unique_ptr<eng::GLView> m_pView;
};

}  // namespace xfuzz
