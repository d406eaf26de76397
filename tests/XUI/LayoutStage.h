#pragma once
// The stage of the layout tests: the sprite stage's director and headless GL,
// the window-type table filled as the game scene fills it, a sprite sheet of
// ximage pictures with the frames "grid" (30 x 30, a 3 x 3 grid of 10 x 10
// blocks) and "icon" (16 x 8), and layout files in the test's pack. The
// screen's design size is the test's own and comes back afterwards; every
// window the layouts made goes back to its pool.
#include <gtest/gtest.h>

#include <string>

#include "XBase/XScreenGlobals.h"
#include "XSprite/SpriteStage.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XUIManger.h"
#include "XUI/XWindowType.h"
#include "engine/2d/SpriteFrameCache.h"
#include "support/WindowTracker.h"

namespace xtest {

// The design size from here to the end of the scope.
class ScopedScreen {
public:
    ScopedScreen(uint16_t w, uint16_t h) : m_wW(SCR_W), m_wH(SCR_H) {
        SCR_W = w;
        SCR_H = h;
    }
    ~ScopedScreen() {
        SCR_W = m_wW;
        SCR_H = m_wH;
    }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
    uint16_t m_wW;
    uint16_t m_wH;
};

class LayoutStage : public SpriteStage {
protected:
    LayoutStage() : SpriteStage(128, 64), m_oScreen(800, 480) {
        XWindowType::InitAllType();
        AddPng("sheet.png", Picture("size 64 32\n"
                                    "block 0 0 10 10 255 0 0\nblock 10 0 10 10 0 255 0\nblock 20 0 10 10 0 0 255\n"
                                    "block 0 10 10 10 255 255 0\nblock 10 10 10 10 0 255 255\n"
                                    "block 20 10 10 10 255 0 255\nblock 0 20 10 10 128 0 0\n"
                                    "block 10 20 10 10 0 128 0\nblock 20 20 10 10 0 0 128\n"
                                    "block 32 0 16 8 255 255 255\n"));
        m_szSheet = AddFile("sheet.plist", SheetText());
    }

    ~LayoutStage() override {
        m_oTracker.ReleaseAll();
        XUIManger::m_HashControl.Clear();
    }

    // A frame name of the sheet.
    std::string FrameName(const std::string& frame) const { return Name(frame); }

    // Puts the layout text into the pack, starts the packs with the sheet and
    // loads the layout.
    bool Load(const std::string& xml) {
        const std::string path = Write(xml);
        return XUIManger::InitByXml(path.c_str());
    }
    // The layout in the pack as a file of its own, not loaded yet; its path.
    std::string Write(const std::string& xml) {
        const std::string path = AddFile("layout" + std::to_string(++m_nFiles) + ".xml", xml);
        StartPacks();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(m_szSheet.c_str());
        return path;
    }

    // The windows the layouts made, in order.
    const std::vector<XBaseWindow*>& Made() const { return m_oTracker.made(); }
    XBaseWindow* Made(size_t index) const { return index < Made().size() ? Made()[index] : nullptr; }

    static XBaseWindow* StoredPanel(int index) {
        return index < XUIManger::m_nPanelNum ? XUIManger::m_arrayPanel[index] : nullptr;
    }

private:
    std::string SheetText() const {
        auto frame = [this](const std::string& name, const char* rect, const char* size) {
            return "<key>" + Name(name) + "</key><dict><key>frame</key><string>" + rect +
                   "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                   "<key>sourceSize</key><string>" + size + "</string></dict>\n";
        };
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<plist version=\"1.0\"><dict><key>frames</key><dict>\n" +
               frame("grid", "{{0,0},{30,30}}", "{30,30}") + frame("icon", "{{32,0},{16,8}}", "{16,8}") +
               "</dict><key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string>"
               "</dict></dict></plist>\n";
    }

    ScopedScreen m_oScreen;
    WindowTracker m_oTracker;
    std::string m_szSheet;
    int m_nFiles = 0;
};

}  // namespace xtest
