#pragma once
// The stage of the drawn numbers and of the combo counter: the sprite stage's
// director on the manual clock and its headless GL view, one design unit a
// pixel, with a node that runs the test's drawing inside each frame; digit
// strips of 13 cells (a colour each) and label pictures made by the image
// maker into the test's pack; the camera at the origin with the view's size;
// the glyph sets, the screen size, the edition and the camera put back after
// each test. Pixels are read back whole, once a frame.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "XBase/XScreenGlobals.h"
#include "XCamera/XCamera.h"
#include "XHelper/XTable/XEdition.h"
#include "XNumEffect/XNumEffect.h"
#include "XNumEffect/XSupplyNum.h"
#include "XSprite/SpriteStage.h"
#include "engine/2d/Node.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"

namespace xtest {

// Runs a drawing of the test's inside the frame, where the layer draws.
class DrawHook : public eng::Node {
public:
    void draw() override {
        if (m_fnDraw) m_fnDraw();
    }
    std::function<void()> m_fnDraw;
};

// The lit part of a frame: the box of pixels that are not black.
struct LitBox {
    int left = -1, bottom = -1, right = -1, top = -1;  // inclusive; -1 when nothing is lit
    bool empty() const { return left < 0; }
};

class NumberStage : public SpriteStage {
protected:
    static constexpr int kCells = 13;

    explicit NumberStage(int width = 240, int height = 160)
        : SpriteStage(width, height), m_nWidth(width), m_nHeight(height), m_wScrW(SCR_W), m_wScrH(SCR_H),
          m_wEdition(g_wChannelNum) {
        SCR_W = uint16_t(width);
        SCR_H = uint16_t(height);
        XCamera& camera = *XCamera::Instance();
        camera.SetViewSize(width, height);
        camera.m_fX = camera.m_fY = camera.m_fShakeX = camera.m_fShakeY = 0;
        m_pHook = new DrawHook;
        m_pHook->init();
        Show(m_pHook);
        m_pHook->release();
    }
    ~NumberStage() override {
        // The sets keep their sprites for the run; the test's go back here.
        for (XSprite** set : GlyphSets())
            for (int i = 0; i < XNumGlyphs::kGlyphs; ++i) GiveBack(set[i]);
        GiveBack(XNumEffect::m_pCritSpr);
        XNumEffect::m_stCritSize = eng::Size();
        XNumEffect::m_fNUM_SIZE_W = m_afCells[0];
        XNumEffect::m_fNUM_SIZE_H = m_afCells[1];
        XNumEffect::m_fCRIT_SIZE_W = m_afCells[2];
        XNumEffect::m_fCRIT_SIZE_H = m_afCells[3];
        SCR_W = m_wScrW;
        SCR_H = m_wScrH;
        g_wChannelNum = m_wEdition;
        XCamera& camera = *XCamera::Instance();
        camera.m_fX = camera.m_fY = 0;
    }

    static void GiveBack(XSprite*& sprite) {
        if (sprite) sprite->cleanup();
        sprite = nullptr;
    }
    static std::vector<XSprite**> GlyphSets() {
        return {XNumEffect::m_apNumSprite, XNumEffect::m_apSelfNumSprite, XNumEffect::m_apCritNumSprite,
                XNumEffect::m_apSelfCritNumSprite, XSupplyNum::m_apNumSprite};
    }

    // The colour of cell c of every strip of `set` (0 and 1 for all sets).
    static eng::Color4B CellColour(int set, int c) {
        return eng::Color4B(uint8_t(250 - 12 * c), uint8_t(40 + 15 * c), uint8_t(60 + 40 * set), 255);
    }
    // A strip of 13 cells of w x h, cell c at x = c × w in CellColour(set, c).
    std::string AddStrip(const std::string& name, int set, int w, int h, int cells = kCells) {
        std::string text = "size " + std::to_string(w * cells) + " " + std::to_string(h) + "\n";
        for (int c = 0; c < cells; ++c) {
            const eng::Color4B colour = CellColour(set, c);
            text += "block " + std::to_string(c * w) + " 0 " + std::to_string(w) + " " + std::to_string(h) + " " +
                    std::to_string(colour.r) + " " + std::to_string(colour.g) + " " + std::to_string(colour.b) + "\n";
        }
        return AddPng(name, Picture(text));
    }
    // A plain picture of w x h in the colour.
    std::string AddBlock(const std::string& name, int w, int h, const eng::Color4B& colour) {
        return AddPng(name, Picture("size " + std::to_string(w) + " " + std::to_string(h) + "\nblock 0 0 " +
                                    std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(colour.r) +
                                    " " + std::to_string(colour.g) + " " + std::to_string(colour.b) + "\n"));
    }
    // The frames "HP_g.png" and "MP_g.png", cut side by side from one sheet
    // of w x h each: white HP, grey MP.
    void AddLabelFrames(const std::string& sheetPng, float w, float h) {
        eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(sheetPng.c_str());
        ASSERT_NE(texture, nullptr);
        eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
        frames->addSpriteFrame(eng::SpriteFrame::create(texture, eng::Rect(0, 0, w, h)), "HP_g.png");
        frames->addSpriteFrame(eng::SpriteFrame::create(texture, eng::Rect(w, 0, w, h)), "MP_g.png");
    }
    std::string AddLabelSheet(const std::string& name, int w, int h) {
        return AddPng(name, Picture("size " + std::to_string(2 * w) + " " + std::to_string(h) + "\nblock 0 0 " +
                                    std::to_string(w) + " " + std::to_string(h) + " 255 255 255\nblock " +
                                    std::to_string(w) + " 0 " + std::to_string(w) + " " + std::to_string(h) +
                                    " 128 128 128\n"));
    }

    // One frame drawing `draw`; the whole frame read back.
    void DrawFrame(const std::function<void()>& draw) {
        m_pHook->m_fnDraw = draw;
        Frame();
        m_pHook->m_fnDraw = nullptr;
        m_aPixels.resize(size_t(m_nWidth) * size_t(m_nHeight) * 4);
        glReadPixels(0, 0, m_nWidth, m_nHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_aPixels.data());
    }
    // A pixel of the last frame, (0, 0) at the lower left.
    eng::Color4B At(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return eng::Color4B(0, 0, 0, 255);
        const unsigned char* p = &m_aPixels[(size_t(y) * size_t(m_nWidth) + size_t(x)) * 4];
        return eng::Color4B(p[0], p[1], p[2], p[3]);
    }
    LitBox Lit() const {
        LitBox box;
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x) {
                const eng::Color4B c = At(x, y);
                if (c.r < 8 && c.g < 8 && c.b < 8) continue;
                if (box.empty()) box = {x, y, x, y};
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
        return box;
    }
    // The colour at the opacity over black, tinted.
    static eng::Color4B Faded(const eng::Color4B& colour, int alpha, const eng::Color3B& tint = {255, 255, 255}) {
        return eng::Color4B(uint8_t(colour.r * tint.r / 255 * alpha / 255), uint8_t(colour.g * tint.g / 255 * alpha / 255),
                            uint8_t(colour.b * tint.b / 255 * alpha / 255), 255);
    }

    int m_nWidth;
    int m_nHeight;

private:
    DrawHook* m_pHook = nullptr;
    std::vector<unsigned char> m_aPixels;
    uint16_t m_wScrW, m_wScrH, m_wEdition;
    const float m_afCells[4] = {XNumEffect::m_fNUM_SIZE_W, XNumEffect::m_fNUM_SIZE_H, XNumEffect::m_fCRIT_SIZE_W,
                                XNumEffect::m_fCRIT_SIZE_H};
};

}  // namespace xtest
