#pragma once
// Item windows on the UI manager's stage (64 x 48 design units, one a pixel):
// solid pictures of the image maker in the test's pack, a sprite frame cut
// from one of them, and Lua handlers of the four item-window events that
// write down what a window raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../XUI/UIMangerStage.h"
#include "XFont/RenderStringStage.h"  // InUse
#include "XRender/XSprite.h"
#include "XUI/Control/XItemWindow.h"
#include "XUI/XFont/XRenderString.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/Texture2D.h"
#include "engine/gl/TextureCache.h"
#include "support/RenderText.h"

namespace xtest {

class ItemWindowStage : public UIMangerStage {
protected:
    ItemWindowStage() { run("heard = {}"); }
    ~ItemWindowStage() override {
        for (const std::string& frame : m_aFrames)
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(frame.c_str());
    }

    // A shown item window at (x, y, w, h) on top of UI layer 0; it goes back
    // to its pool with the layers.
    static XItemWindow* Slot(float x, float y, float w, float h) {
        XBaseWindow* slot = Place(XItemWindow::Create(), x, y, w, h, nullptr, 0);
        if (!slot) ADD_FAILURE() << "the item window pool gave nothing";
        return static_cast<XItemWindow*>(slot);
    }

    // A solid w x h picture of one colour in the pack (StartPacks before use).
    std::string Solid(const std::string& name, int w, int h, int r = 255, int g = 0, int b = 0) {
        return AddPng(name, Picture("size " + std::to_string(w) + " " + std::to_string(h) + "\nblock 0 0 " +
                                    std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(r) + " " +
                                    std::to_string(g) + " " + std::to_string(b) + "\n"));
    }
    // A sprite frame of the whole picture at `path` (in the started pack).
    std::string FrameOf(const std::string& path, const std::string& name) {
        eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(path.c_str());
        EXPECT_NE(texture, nullptr) << path;
        if (!texture) return name;
        const eng::Size size = texture->getContentSize();
        eng::SpriteFrame* frame = eng::SpriteFrame::create(texture, eng::Rect(0, 0, size.width, size.height));
        const std::string full = SpriteStage::Name(name);
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, full.c_str());
        m_aFrames.push_back(full);
        return full;
    }

    // Handlers of 160 to 163 filtered by `window` that append "<id> " to heard[key].
    void Hear(const XBaseWindow* window, const std::string& key) {
        const std::string filter = std::to_string(reinterpret_cast<uintptr_t>(window));
        run("heard['" + key + "'] = ''");
        for (int id : {160, 161, 162, 163})
            run("RegEvent(" + std::to_string(id) + ", function() heard['" + key + "'] = heard['" + key + "'] .. '" +
                std::to_string(id) + " ' end, " + filter + ")");
    }
    // What heard[key] holds since the last call, "" for nothing.
    std::string Heard(const std::string& key) {
        const std::string text = eval("heard['" + key + "']");
        run("heard['" + key + "'] = ''");
        return text;
    }

    // The count text's characters, "" without one.
    static std::string CountText(const XItemWindow& slot) { return RenderText(slot.m_pCountStr); }

private:
    std::vector<std::string> m_aFrames;
};

}  // namespace xtest
