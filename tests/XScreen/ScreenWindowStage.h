#pragma once
// Screen windows on the UI manager's stage (64 x 48 design units, one a
// pixel): a solid picture for their background, Lua handlers of 205 and 206
// that write down in order what a window raised, and the game clock that the
// timed moves read, moved on by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "XRender/XDirector.h"
#include "XUI/Control/XScreen.h"
#include "XUI/UIMangerStage.h"
#include "engine/base/Types.h"

namespace xtest {

class ScreenWindowStage : public UIMangerStage {
protected:
    ScreenWindowStage() { run("heard = {}"); }

    // A shown screen window at (x, y, w, h) in `parent`, else on top of UI layer 0.
    static XScreen* Screen(float x, float y, float w, float h, XBaseWindow* parent = nullptr) {
        XBaseWindow* screen = Place(XScreen::Create(), x, y, w, h, parent, 0);
        if (!screen) ADD_FAILURE() << "the screen window pool gave nothing";
        return static_cast<XScreen*>(screen);
    }

    // A solid red w x h picture in the pack, the pack started.
    std::string RedPicture(int w, int h) {
        const std::string path = AddPng("red.png", Picture("size " + std::to_string(w) + " " + std::to_string(h) +
                                                           "\nblock 0 0 " + std::to_string(w) + " " +
                                                           std::to_string(h) + " 255 0 0\n"));
        StartPacks();
        return path;
    }

    // Handlers of 205 and 206 filtered by `window` that append "<id> " to heard[key].
    void Hear(const XBaseWindow* window, const std::string& key = "s") {
        const std::string filter = std::to_string(reinterpret_cast<uintptr_t>(window));
        run("heard['" + key + "'] = ''");
        for (int id : {205, 206})
            run("RegEvent(" + std::to_string(id) + ", function() heard['" + key + "'] = heard['" + key + "'] .. '" +
                std::to_string(id) + " ' end, " + filter + ")");
    }
    // What heard[key] holds since the last call, "" for nothing.
    std::string Heard(const std::string& key = "s") {
        const std::string text = eval("heard['" + key + "']");
        run("heard['" + key + "'] = ''");
        return text;
    }
    static std::string Times(int n, const std::string& text) {
        std::string all;
        for (int i = 0; i < n; ++i) all += text;
        return all;
    }

    // The game clock (the director singleton's logic time) `ms` later.
    static void AdvanceClock(uint32_t ms) {
        XDirector* director = XDirector::sharedDirector();
        const eng::TimeVal& last = director->GetLastRun();
        const uint64_t micros = uint64_t(last.tv_sec) * 1000000u + uint64_t(last.tv_usec);
        director->run(eng::TimeVal::fromMicros(micros + uint64_t(ms) * 1000u));
    }
    static uint32_t Clock() { return XDirector::sharedDirector()->GetGameClock(); }
};

}  // namespace xtest
