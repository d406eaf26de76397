#pragma once
// The stage of the screen-copy tests: an 80 x 60 pixel view showing the
// 800 x 600 logical screen (a screen scale of 0.1), and a "map" node whose
// visit wraps its scene in the screen sprites' calls the way the maps do:
// BeginRTT, the scene, GetScreen, OnDraw. The scene is a few solid blocks.
// The screen globals and the effect switches are put back after each test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "XBase/XScreenGlobals.h"
#include "XRender/XScrSprite.h"
#include "XSprite/SpriteStage.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/gl/Texture2D.h"

namespace xtest {

// A node whose visit runs a function (the map's drawing).
class VisitNode : public eng::Node {
public:
    explicit VisitNode(std::function<void()> body) : m_fnBody(std::move(body)) {}
    void visit() override { m_fnBody(); }

private:
    std::function<void()> m_fnBody;
};

class ScreenStage : public SpriteStage {
protected:
    ScreenStage() : SpriteStage(80, 60, eng::Size(800, 600)) {
        XSetScreenGlobals(80, 60);
        m_byEffect = SCR_EFFECT;
    }
    ~ScreenStage() override {
        for (eng::Sprite* block : m_aBlocks) block->release();
        for (eng::Texture2D* texture : m_aTextures) texture->release();
        SCR_EFFECT = m_byEffect;
        XScrSprite::m_fScrScale = 1.0f;
        XScrSprite::m_byShaderType = 0;
        XScrSprite::m_byShaderParam = 0;
        XScrSprite::m_byReloadID = 0;
        XSetScreenGlobals(800, 600);
    }

    // A solid block of the colour, `size` logical pixels wide and high,
    // centred at (x, y); drawn by the scene.
    void AddBlock(const eng::Color4B& colour, float x, float y, float size) {
        std::vector<uint8_t> pixels(4 * 4 * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = colour.r;
            pixels[i + 1] = colour.g;
            pixels[i + 2] = colour.b;
            pixels[i + 3] = colour.a;
        }
        eng::Texture2D* texture = new eng::Texture2D;
        ASSERT_TRUE(texture->initWithData(pixels.data(), eng::Texture2D::PixelFormat::RGBA8888, 4, 4,
                                          eng::Size(4, 4)));
        m_aTextures.push_back(texture);
        eng::Sprite* block = eng::Sprite::createWithTexture(texture);
        block->retain();
        block->setPosition(eng::Vec2(x, y));
        block->setScale(size / 4.0f);
        m_aBlocks.push_back(block);
    }

    // The map: the scene wrapped in the screen sprite's calls.
    void ShowMap(XScrSprite& sprite) {
        m_pScreen = &sprite;
        VisitNode* map = new VisitNode([this] {
            m_pScreen->BeginRTT();
            DrawScene();
            m_pScreen->GetScreen();
            m_pScreen->OnDraw();
        });
        m_pLayer->addChild(map);
        map->release();
    }

    void DrawScene() {
        for (eng::Sprite* block : m_aBlocks) block->visit();
    }

    // A frame pixel at a logical point.
    eng::Color4B At(float x, float y) const { return Pixel(int(x / 10), int(y / 10)); }

private:
    uint8_t m_byEffect = 255;
    XScrSprite* m_pScreen = nullptr;
    std::vector<eng::Texture2D*> m_aTextures;
    std::vector<eng::Sprite*> m_aBlocks;
};

}  // namespace xtest
