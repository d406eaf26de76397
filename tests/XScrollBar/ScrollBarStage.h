#pragma once
// Scroll bars on the UI manager's stage: a shown scroll bar on top of a UI
// layer with plain windows as content, touches through the manager, logic
// ticks and drawn frames apart, Lua handlers that keep the parameter of the
// scroll bar's events, and a sheet of the indicator's default frames.
#include <gtest/gtest.h>

#include <string>

#include "../XUI/UIMangerStage.h"
#include "XUI/Control/XScrollBar.h"
#include "engine/2d/SpriteFrameCache.h"

namespace xtest {

class ScrollBarStage : public UIMangerStage {
protected:
    ~ScrollBarStage() override {
        if (!m_szSheet.empty()) eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(m_szSheet.c_str());
    }

    std::string Solid(const std::string& name, int w, int h, const eng::Color4B& c) {
        return AddPng(name, Picture("size " + std::to_string(w) + " " + std::to_string(h) + "\nblock 0 0 " +
                                    std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(c.r) + " " +
                                    std::to_string(c.g) + " " + std::to_string(c.b) + "\n"));
    }

    // The four default indicator frames, each as large as its least size, and
    // "thumb" and "track" of 11 x 3: thumbs red, tracks green.
    void IndicatorSheet() {
        AddPng("bars.png", Picture("size 96 48\nblock 0 0 11 43 255 0 0\nblock 16 0 11 43 0 255 0\n"
                                   "block 32 0 43 11 255 0 0\nblock 32 16 43 11 0 255 0\n"
                                   "block 80 0 11 3 255 0 0\nblock 80 8 11 3 0 255 0\n"));
        auto frame = [](const char* name, const char* rect, const char* size) {
            return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
                   "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                   "<key>sourceSize</key><string>" + size + "</string></dict>\n";
        };
        m_szSheet = AddFile("bars.plist",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<plist version=\"1.0\"><dict><key>frames</key><dict>\n" +
                                frame("ScrollBar.png", "{{0,0},{11,43}}", "{11,43}") +
                                frame("ScrollBarBg.png", "{{16,0},{11,43}}", "{11,43}") +
                                frame("ScrollBar_h.png", "{{32,0},{43,11}}", "{43,11}") +
                                frame("ScrollBarBg_h.png", "{{32,16},{43,11}}", "{43,11}") +
                                frame("thumb", "{{80,0},{11,3}}", "{11,3}") +
                                frame("track", "{{80,8},{11,3}}", "{11,3}") +
                                "</dict><key>metadata</key><dict><key>textureFileName</key><string>"
                                "bars.png</string></dict></dict></plist>\n");
    }
    void LoadSheet() { eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(m_szSheet.c_str()); }

    std::string m_szSheet;

    // A shown scroll bar of the direction at (x, y, w, h), on top of UI layer 0
    // or in `parent`.
    XScrollBar* Bar(float x, float y, float w, float h, uint8_t direction = XScrollBar::VERTICAL,
                    XBaseWindow* parent = nullptr) {
        auto* bar = static_cast<XScrollBar*>(XScrollBar::Create());
        if (!bar) {
            ADD_FAILURE() << "the scroll bar pool gave nothing";
            return nullptr;
        }
        bar->m_byDirection = direction;
        bar->m_fX = x;
        bar->m_fY = y;
        bar->SetSize(w, h);
        bar->ShowWindow(true);
        if (parent)
            parent->AddChild(bar);
        else
            bar->SetLayer(0);
        return bar;
    }

    // A 300 x 300 vertical scroll bar at the origin over 900 high content,
    // laid to the top by a first drawn frame (the content at y -600).
    XScrollBar* Tall(XBaseWindow*& content) {
        XScrollBar* bar = Bar(0, 0, 300, 300);
        content = Plain(0, 0, 300, 900, bar);
        bar->LaytoTop();
        Frame();
        return bar;
    }

    static void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) XUIManger::OnFrame();
    }

    // A touch from (x, y) moved by each step in turn, `held` ticks between
    // the moves and the end, then ended where it is.
    static void Drag(float x, float y, std::initializer_list<eng::Vec2> steps, int held = 0) {
        Began(x, y);
        for (const eng::Vec2& step : steps) {
            x += step.x;
            y += step.y;
            Moved(x, y);
        }
        Tick(held);
        Ended(x, y);
    }

    // heard[key] becomes the parameter of each `id` raised for the bar,
    // typed as Lua gives it ("number 0").
    void Keep(int id, const XScrollBar* bar, const std::string& key) {
        run("heard = heard or {} heard['" + key + "'] = '' RegEvent(" + std::to_string(id) + ", function(p) heard['" +
            key + "'] = heard['" + key + "'] .. type(p) .. ' ' .. tostring(p) .. ' ' end, " +
            std::to_string(reinterpret_cast<uintptr_t>(static_cast<const XBaseWindow*>(bar))) + ")");
    }
    std::string Kept(const std::string& key) { return eval("heard['" + key + "']"); }
};

}  // namespace xtest
