#pragma once
// The stage of the weather tests: the sprite stage's director on a 480 x 240
// headless view, the screen globals set to match, and a layer of the logic
// tree that runs a weather of the test's own once per tick and draws it as a
// map does: the splashes, then the map's objects (one sprite here), then the
// front layer. Random numbers come from a source of the test's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "XBase/XScreenGlobals.h"
#include "XMap/XWeather.h"
#include "XSprite/SpriteStage.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/gl/GLView.h"
#include "engine/gl/Texture2D.h"
#include "platform/Random.h"

namespace xtest {

// A seeded source; a copy made before the draws replays them.
class SeededRandom final : public plat::Random {
public:
    explicit SeededRandom(uint32_t seed) : m_oGen(seed) {}
    long next() override {
        ++m_dwDraws;
        return long(m_oGen() >> 1);
    }
    uint32_t m_dwDraws = 0;

private:
    std::mt19937 m_oGen;
};

// Gives one value, which the test may change between ticks.
class FixedRandom final : public plat::Random {
public:
    explicit FixedRandom(long value) : m_nValue(value) {}
    long next() override {
        ++m_dwDraws;
        return m_nValue;
    }
    long m_nValue;
    uint32_t m_dwDraws = 0;
};

// Runs the weather each tick while running is on, and draws it each frame.
class WeatherLayer : public XLayer {
public:
    int OnFrame() override {
        if (m_bRunning) m_pWeather->Run(m_shScroll, 0.03f);
        return XLayer::OnFrame();
    }
    void draw() override {
        m_pWeather->DrawSplashes();
        if (m_pObject) m_pObject->visit();
        m_pWeather->DrawFront();
    }

    XWeather* m_pWeather = nullptr;
    eng::Sprite* m_pObject = nullptr;  // the stage's
    bool m_bRunning = true;
    short m_shScroll = 0;
};

class WeatherStage : public SpriteStage {
protected:
    static constexpr int kWide = 480;
    static constexpr int kHigh = 240;

    WeatherStage() : SpriteStage(kWide, kHigh), m_wFormerW(SCR_W), m_wFormerH(SCR_H) {
        SCR_W = kWide;
        SCR_H = kHigh;
        m_pWeatherLayer = new WeatherLayer;
        m_pWeatherLayer->init();
        m_pWeatherLayer->m_pWeather = m_pWeather.get();
        m_pLayer->getParent()->addChild(m_pWeatherLayer);
        m_pWeatherLayer->release();
        Frame();  // the scene starts running
    }
    ~WeatherStage() override {
        m_pWeatherLayer->getParent()->removeChild(m_pWeatherLayer, true);
        if (m_pObject) m_pObject->release();
        if (m_pObjectTex) m_pObjectTex->release();
        m_pWeather.reset();
        SCR_W = m_wFormerW;
        SCR_H = m_wFormerH;
    }

    XWeather& Weather() { return *m_pWeather; }
    XWeather::XParticle& Slot(unsigned i) { return m_pWeather->m_astParticle[i]; }
    eng::Sprite& SpriteOf(unsigned i) { return *Slot(i).m_pSprite; }

    // Frames that draw without running the weather.
    void StillFrame() {
        m_pWeatherLayer->m_bRunning = false;
        Frame();
        m_pWeatherLayer->m_bRunning = true;
    }

    // An opaque block of the colour, drawn between the splashes and the front
    // layer, its lower-left corner at (x, y).
    void PutObject(float x, float y, float w, float h, const eng::Color4B& colour) {
        const std::vector<eng::Color4B> aPixels(16, colour);
        m_pObjectTex = new eng::Texture2D;
        ASSERT_TRUE(m_pObjectTex->initWithData(aPixels.data(), eng::Texture2D::PixelFormat::RGBA8888, 4, 4,
                                               eng::Size(4, 4)));
        m_pObject = eng::Sprite::createWithTexture(m_pObjectTex);
        ASSERT_NE(m_pObject, nullptr);
        m_pObject->retain();
        m_pObject->setAnchorPoint(eng::Vec2(0, 0));
        m_pObject->setPosition(eng::Vec2(x, y));
        m_pObject->setScaleX(w / 4);
        m_pObject->setScaleY(h / 4);
        m_pWeatherLayer->m_pObject = m_pObject;
    }

    // The whole frame, rows from the top.
    static std::vector<unsigned char> Screen() {
        std::vector<unsigned char> aRgba;
        auto* pView = static_cast<eng::GLView*>(eng::Director::getInstance()->getOpenGLView());
        EXPECT_TRUE(pView->readPixels(aRgba));
        return aRgba;
    }
    // Pixels of [x0, x1) x [y0, y1) (lower-left origin) that pass the test.
    template <class Test>
    static int CountPixels(const std::vector<unsigned char>& rgba, int x0, int y0, int x1, int y1, Test test) {
        int nCount = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &rgba[(size_t(kHigh - 1 - y) * kWide + size_t(x)) * 4];
                nCount += test(eng::Color4B(p[0], p[1], p[2], p[3]));
            }
        return nCount;
    }
    static int LitBytes(const std::vector<unsigned char>& rgba) {
        int nLit = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) nLit += (rgba[i] | rgba[i + 1] | rgba[i + 2]) != 0;
        return nLit;
    }

    std::unique_ptr<XWeather> m_pWeather = std::make_unique<XWeather>();
    WeatherLayer* m_pWeatherLayer = nullptr;

private:
    uint16_t m_wFormerW;
    uint16_t m_wFormerH;
    eng::Texture2D* m_pObjectTex = nullptr;
    eng::Sprite* m_pObject = nullptr;
};

}  // namespace xtest
