#pragma once
// The buttons on the UI manager's stage (a 64 x 48 design screen, one pixel a
// unit): a sheet of frames that the image maker draws from text, buttons
// placed on top of UI layer 0, and Lua handlers of the button events,
// registered with the button's object id as filter, that write down the ids
// they hear.
#include <gtest/gtest.h>

#include <string>

#include <tolua++.h>

#include "../XUI/UIMangerStage.h"
#include "XUI/Control/XButton.h"
#include "XUI/Control/XButtonEx.h"
#include "XUI/Control/XControlLua.h"
#include "XUI/XBaseWindowLua.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/Texture2D.h"
#include "engine/io/Image.h"

namespace xtest {

// The frames of the sheet.
const char* const kUp = "XButton/up.png";        // 20 x 10 red
const char* const kDown = "XButton/down.png";    // 20 x 10 blue
const char* const kHalf = "XButton/half.png";    // 10 x 10 red at half alpha
const char* const kFrame = "XButton/frame.png";  // 12 x 12 green ring, 3 wide, clear inside
const char* const kGreen = "XButton/green.png";  // 4 x 4 green
const char* const kEmpty = "XButton/empty.png";  // 0 x 0

class ButtonStage : public UIMangerStage {
protected:
    ButtonStage() {
        tolua_XBaseWindow_open(L);
        XControlLua::Open(L);
        const ximage::Image sheet = Picture(
            "size 64 16\n"
            "block 0 0 20 10 200 40 40\n"
            "block 20 0 20 10 40 40 200\n"
            "block 40 0 10 10 200 40 40 128\n"
            "block 50 0 12 12 0 200 0\n"
            "block 53 3 6 6 0 0 0 0\n"
            "block 0 12 4 4 0 200 0\n");
        std::string png, error;
        EXPECT_TRUE(ximage::encodePng(sheet, png, error)) << error;
        eng::Image image;
        EXPECT_TRUE(image.initWithImageData(png.data(), png.size()));
        auto* texture = new eng::Texture2D;
        EXPECT_TRUE(texture->initWithImage(&image));
        const struct {
            const char* name;
            eng::Rect rect;
        } frames[] = {{kUp, {0, 0, 20, 10}},     {kDown, {20, 0, 20, 10}},  {kHalf, {40, 0, 10, 10}},
                      {kFrame, {50, 0, 12, 12}}, {kGreen, {0, 12, 4, 4}},
                      {kEmpty, {0, 0, 0, 0}}};
        for (const auto& f : frames) {
            auto* frame = new eng::SpriteFrame;
            frame->initWithTexture(texture, f.rect, false, eng::Vec2(), f.rect.size);
            Cache()->addSpriteFrame(frame, f.name);
            frame->release();
        }
        texture->release();
        run("heard = ''");
    }
    ~ButtonStage() override {
        ClearLayers();
        for (const char* name : {kUp, kDown, kHalf, kFrame, kGreen, kEmpty}) Cache()->removeSpriteFrameByName(name);
    }

    static eng::SpriteFrameCache* Cache() { return eng::SpriteFrameCache::getInstance(); }

    // A shown control of class T at (x, y, w, h), on top of UI layer 0 or in
    // `parent`, and the Lua global `global` typed as its class.
    template <class T>
    T* Make(const char* global, float x, float y, float w, float h, XBaseWindow* parent = nullptr) {
        auto* control = static_cast<T*>(T::Create());
        if (!control) {
            ADD_FAILURE() << "the pool gave nothing";
            return nullptr;
        }
        control->m_fX = x;
        control->m_fY = y;
        control->SetSize(w, h);
        control->ShowWindow(true);
        if (parent)
            parent->AddChild(control);
        else
            control->SetLayer(0);
        tolua_pushusertype(L, control, T::kControlName);
        lua_setglobal(L, global);
        return control;
    }

    // Handlers of the button events 152 to 157 of the button in `global`
    // that append "<tag><id> " to heard; each checks that it got that button.
    void Hear(const char* global, const std::string& tag = "") {
        const std::string g(global);
        for (int id = 152; id <= 157; ++id)
            run("RegEvent(" + std::to_string(id) + ", function(w) if w:GetObjGuid() == " + g +
                ":GetObjGuid() then heard = heard .. '" + tag + std::to_string(id) + " ' end end, " + g +
                ":GetObjGuid())");
    }
    // What was heard since the last call, without the last space.
    std::string Heard() {
        std::string text = eval("heard");
        run("heard = ''");
        if (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

    // A whole touch in UI points: began, the moves, ended.
    static bool Tap(float x, float y) {
        const bool taken = Began(x, y);
        Ended(x, y);
        return taken;
    }

    bool Near(const eng::Color4B& pixel, int r, int g, int b, int slack = 3) const {
        return std::abs(pixel.r - r) <= slack && std::abs(pixel.g - g) <= slack && std::abs(pixel.b - b) <= slack;
    }
};

}  // namespace xtest
