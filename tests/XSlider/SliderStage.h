#pragma once
// Sliders and linkers on the UI manager's stage (64 x 48, one design unit a
// pixel), with the UI's Lua classes open and a sheet of knob frames that the
// image maker draws: a green track 16 x 4, an 8 x 8 knob in red (up), yellow
// (down) and blue (disabled), and a white knob 40 x 10 ("wide").
#include <gtest/gtest.h>

#include <tinyxml2.h>
#include <tolua++.h>

#include <string>

#include "../XUI/UIMangerStage.h"
#include "XUI/XUILua.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/TextureCache.h"

namespace xtest {

class SliderStage : public UIMangerStage {
protected:
    struct XFrame {
        const char* name;
        eng::Rect rect;
    };
    static constexpr XFrame kFrames[] = {{"track", {0, 0, 16, 4}},
                                         {"up", {16, 0, 8, 8}},
                                         {"down", {24, 0, 8, 8}},
                                         {"off", {32, 0, 8, 8}},
                                         {"wide", {0, 16, 40, 10}}};

    SliderStage() {
        tolua_XUI_Open(L);
        const std::string sheet = AddPng("knobs.png", Picture("size 64 32\n"
                                                              "block 0 0 16 4 0 255 0\n"
                                                              "block 16 0 8 8 255 0 0\n"
                                                              "block 24 0 8 8 255 255 0\n"
                                                              "block 32 0 8 8 0 0 255\n"
                                                              "block 0 16 40 10 255 255 255\n"));
        StartPacks();
        eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(sheet.c_str());
        EXPECT_NE(texture, nullptr);
        for (const XFrame& f : kFrames)
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(eng::SpriteFrame::create(texture, f.rect),
                                                                 FrameName(f.name).c_str());
    }
    ~SliderStage() override {
        ClearLayers();  // the knobs go back before their frames
        for (const XFrame& f : kFrames)
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(FrameName(f.name).c_str());
    }

    std::string FrameName(const char* frame) const { return SpriteStage::Name(frame); }

    // An element of the class with the attributes given; a frame attribute's
    // value is a frame of the sheet ("@up"), any other as written.
    tinyxml2::XMLElement* Element(const std::string& attrs) {
        std::string text = "<e " + attrs + "/>";
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
            const size_t end = text.find('"', at);
            text.replace(at, end - at, FrameName(text.substr(at + 1, end - at - 1).c_str()));
        }
        m_oDoc.Parse(text.c_str());
        return m_oDoc.RootElement();
    }

    // `window` placed as UIMangerStage::Place places it, in layer 0 without a parent.
    template <class T>
    static T* Put(T* window, float x, float y, float w, float h, XBaseWindow* parent) {
        return static_cast<T*>(Place(window, x, y, w, h, parent, 0));
    }

    // A handler of `event` for `global`'s control, by its object id, that
    // counts into heard[global].
    void Hear(const std::string& event, const std::string& global) {
        run("heard = heard or {} heard['" + global + "'] = 0 RegEvent(" + event + ", function(w) heard['" + global +
            "'] = heard['" + global + "'] + 1 end, " + global + ":GetObjGuid())");
    }
    // What heard[global] counted since the last call.
    int Heard(const std::string& global) {
        const int n = std::stoi(eval("heard['" + global + "']"));
        run("heard['" + global + "'] = 0");
        return n;
    }
    // Hands the window to the scripts as a global of `type`.
    void Give(const char* global, XBaseWindow* window, const char* type) {
        tolua_pushusertype(L, window, type);
        lua_setglobal(L, global);
    }
    // A chunk's error without its place; "" when it runs.
    std::string Error(const std::string& chunk) {
        const int top = lua_gettop(L);
        std::string text;
        if (luaL_dostring(L, chunk.c_str()) != 0) text = lua_tostring(L, -1);
        lua_settop(L, top);
        const size_t place = text.find("]:");
        const size_t start = place == std::string::npos ? std::string::npos : text.find(": ", place + 2);
        return start == std::string::npos ? text : text.substr(start + 2);
    }

private:
    tinyxml2::XMLDocument m_oDoc;
};

}  // namespace xtest
