#pragma once
// The stage of the camera tests: the sprite stage's director on the manual
// clock, with a layer of the logic tree that follows a role with the camera
// each tick and records what the camera did; the camera table of the fixture
// loaded; the camera and the captured screen's zoom put back after each test.
#include <gtest/gtest.h>

#include <vector>

#include "XCamera/XCamera.h"
#include "XHelper/XTable/XTableFile.h"
#include "XRender/XLayer.h"
#include "XRender/XScrSprite.h"
#include "XSprite/SpriteStage.h"

namespace xtest {

// What the camera held after one tick.
struct CameraTick {
    float x;
    int weather;
    float zoom;
    float shakeX;
    float shakeY;
};

// A layer of the scene's logic list: each tick the camera follows the role.
class FollowLayer : public XLayer {
public:
    int OnFrame() override {
        XCamera& camera = *XCamera::Instance();
        camera.UpdatePosition(m_fRoleX, 0, 0, false);
        m_aTicks.push_back({camera.m_fX, XCamera::_shWeatherX, camera.m_fZoom, camera.m_fShakeX, camera.m_fShakeY});
        return XLayer::OnFrame();
    }
    float m_fRoleX = 0;
    std::vector<CameraTick> m_aTicks;
};

class CameraStage : public SpriteStage {
protected:
    // `ticksPerFrame` logic ticks run in each director frame.
    explicit CameraStage(int ticksPerFrame = 1, int width = 32, int height = 32) : SpriteStage(width, height) {
        eng::Director::getInstance()->setAnimationInterval(1.0 / (60.0 * ticksPerFrame));
        EXPECT_EQ(1, XTableFile::stTblCamera.LoadTableFromFile(XC_BINARY_DIR "/tests/XCamera/fixtures/Camera.xls"));
        Reset();
        XCamera::Instance()->SetViewSize(1000, 600);
        XCamera::Instance()->SetSceneWidth(0, 0, 3000, 600);
        m_pFollow = new FollowLayer;
        m_pFollow->init();
        m_pLayer->getParent()->addChild(m_pFollow);
        m_pFollow->release();
        Frame();  // the scene starts running
        m_pFollow->m_aTicks.clear();
    }
    ~CameraStage() override {
        m_pFollow->getParent()->removeChild(m_pFollow, true);
        Reset();
        XTableFile::stTblCamera.Clear();
    }

    static void Reset() {
        XCamera& camera = *XCamera::Instance();
        for (const uint8_t*& row : camera.m_apEffect) row = nullptr;
        camera.m_fX = camera.m_fY = camera.m_fShakeX = camera.m_fShakeY = 0;
        camera.m_fZoom = 1.0f;
        XCamera::_shWeatherX = 0;
        XScrSprite::m_fScrScale = 1.0f;
    }

    // `n` director frames; the ticks they ran.
    std::vector<CameraTick> Frames(int n) {
        m_pFollow->m_aTicks.clear();
        for (int i = 0; i < n; ++i) Frame();
        return m_pFollow->m_aTicks;
    }

    FollowLayer* m_pFollow = nullptr;
};

}  // namespace xtest
