#pragma once
// Image numbers on the UI manager's stage (64 x 48 design units, one a pixel):
// digit frames "XImageNum/num<d>.png" cut from a sheet the image maker draws
// from text (digits 0 to 8 are 3 x 5, odd ones green, even ones red; digit 9
// is a 5 x 7 blue), the same cuts as "XImageNum/miss0.png" to "miss4.png"
// only, the image number's Lua functions, and every digit set dropped after
// each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tolua++.h>

#include "../XUI/UIMangerStage.h"
#include "XUI/Control/XControlLua.h"
#include "XUI/Control/XControlPicture.h"
#include "XUI/Control/XImageNum.h"
#include "XUI/XBaseWindowLua.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/Texture2D.h"
#include "engine/io/Image.h"

namespace xtest {

const char* const kDigitsName = "XImageNum/num";
const char* const kMissName = "XImageNum/miss";

class ImageNumStage : public UIMangerStage {
protected:
    ImageNumStage() {
        tolua_XBaseWindow_open(L);
        XControlLua::Open(L);
        std::string text = "size 64 8\n";
        for (int d = 0; d < 9; ++d)
            text += "block " + std::to_string(d * 6) + " 0 3 5 " + (d % 2 ? "0 200 0\n" : "200 0 0\n");
        text += "block 54 0 5 7 0 0 200\n";
        std::string png, error;
        EXPECT_TRUE(ximage::encodePng(Picture(text), png, error)) << error;
        eng::Image image;
        EXPECT_TRUE(image.initWithImageData(png.data(), png.size()));
        auto* texture = new eng::Texture2D;
        EXPECT_TRUE(texture->initWithImage(&image));
        for (int d = 0; d < 10; ++d) {
            const eng::Rect rect = d < 9 ? eng::Rect(float(d * 6), 0, 3, 5) : eng::Rect(54, 0, 5, 7);
            AddFrame(texture, rect, kDigitsName + std::to_string(d) + ".png");
            if (d < 5) AddFrame(texture, rect, kMissName + std::to_string(d) + ".png");
        }
        texture->release();
    }
    ~ImageNumStage() override {
        ClearLayers();
        for (XSprite** set : {XImageNum::m_apNumSprite, XImageNum::m_apFightNumSprite,
                              XImageNum::m_apFightAddNumSprite, XImageNum::m_apFightReduceNumSprite})
            for (int d = 0; d < XImageNum::kDigits; ++d) XControlPicture::Drop(set[d]);
        for (const std::string& name : m_aFrames)
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name.c_str());
    }

    // A shown image number at (x, y) on top of UI layer 0.
    static XImageNum* Number(float x = 0.0f, float y = 0.0f) {
        XBaseWindow* number = Place(XImageNum::Create(), x, y, 0, 0, nullptr, 0);
        if (!number) ADD_FAILURE() << "the image number pool gave nothing";
        return static_cast<XImageNum*>(number);
    }

    // The same with set 0 loaded from the digit frames.
    static XImageNum* Loaded(float x = 0.0f, float y = 0.0f) {
        EXPECT_TRUE(XImageNum::InitImage(kDigitsName, 0));
        return Number(x, y);
    }

    // The digits the number shows, by their place in set 0 ('?' for another sprite).
    static std::string Shown(const XImageNum& number) {
        std::string digits;
        for (XSprite* digit : number.m_apDigit) {
            if (!digit) break;
            char c = '?';
            for (int d = 0; d < XImageNum::kDigits; ++d)
                if (XImageNum::m_apNumSprite[d] == digit) c = char('0' + d);
            digits += c;
        }
        return digits;
    }

    // The error a chunk raises without the chunk's place, "" when it runs.
    std::string ErrorOf(const std::string& chunk) {
        run("ok, err = pcall(function() " + chunk + " end)");
        const std::string text = eval("ok and '' or tostring(err)");
        const size_t place = text.find("]:");
        const size_t start = place == std::string::npos ? place : text.find(": ", place);
        return start == std::string::npos ? text : text.substr(start + 2);
    }

private:
    void AddFrame(eng::Texture2D* texture, const eng::Rect& rect, const std::string& name) {
        auto* frame = new eng::SpriteFrame;
        frame->initWithTexture(texture, rect, false, eng::Vec2(), rect.size);
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name.c_str());
        frame->release();
        m_aFrames.push_back(name);
    }

    std::vector<std::string> m_aFrames;
};

}  // namespace xtest
