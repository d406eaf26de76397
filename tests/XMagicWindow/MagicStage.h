#pragma once
// Magic windows on the UI manager's stage (64 x 48 design units, one a pixel):
// solid pictures for their backgrounds, and Lua handlers of 179 and 180 that
// write down on which tick a window raised what.
#include <gtest/gtest.h>

#include <string>

#include "XUI/Control/XMagicWindow.h"
#include "XUI/UIMangerStage.h"

namespace xtest {

class MagicStage : public UIMangerStage {
protected:
    MagicStage() { run("heard = '' tick = 0"); }

    // A shown magic window at (x, y, w, h) in `parent`, else on top of UI
    // layer `layer` (negative: in none).
    static XMagicWindow* Magic(float x, float y, float w, float h, XBaseWindow* parent = nullptr, int layer = 0) {
        XBaseWindow* magic = Place(XMagicWindow::Create(), x, y, w, h, parent, layer);
        if (!magic) ADD_FAILURE() << "the magic window pool gave nothing";
        return static_cast<XMagicWindow*>(magic);
    }

    // A solid 8 x 8 picture of one colour in the pack; StartPacks before use.
    std::string Solid(const std::string& name, int r, int g, int b) {
        return AddPng(name, Picture("size 8 8\nblock 0 0 8 8 " + std::to_string(r) + " " + std::to_string(g) + " " +
                                    std::to_string(b) + "\n"));
    }

    // Handlers of 179 and 180 filtered by `window` that note "<tick>:<id> ".
    void Hear(const XBaseWindow* window) {
        const std::string filter = std::to_string(reinterpret_cast<uintptr_t>(window));
        for (int id : {179, 180})
            run("RegEvent(" + std::to_string(id) + ", function() heard = heard .. tick .. ':" + std::to_string(id) +
                " ' end, " + filter + ")");
    }
    // `n` ticks of the window, counted on from the last.
    void Ticks(XBaseWindow* window, int n) {
        for (int i = 0; i < n; ++i) {
            run("tick = tick + 1");
            window->OnFrame();
        }
    }
    std::string Heard() { return eval("heard"); }
};

}  // namespace xtest
