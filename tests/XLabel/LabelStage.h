#pragma once
// A label on the UI manager's stage (64 x 48 design units, one a pixel): shown
// at (0, 0) with a size of 40 x 30 on top of UI layer 0, known to Lua as
// `label`, with a handler that counts its event 190 into hits['all'].
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tolua++.h>

#include "../XUI/UIMangerStage.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "XUI/Control/XControlLua.h"
#include "XUI/Control/XLabel.h"
#include "XUI/XBaseWindowLua.h"
#include "XUI/XFont/XRenderString.h"

namespace xtest {

class LabelStage : public UIMangerStage {
protected:
    LabelStage() {
        tolua_XBaseWindow_open(L);
        XControlLua::Open(L);
        m_pLabel = static_cast<XLabel*>(Place(XLabel::Create(), 0, 0, 40, 30, nullptr, 0));
        tolua_pushusertype(L, m_pLabel, "XLabel");
        lua_setglobal(L, "label");
        Count(190, reinterpret_cast<uintptr_t>(m_pLabel), "all");
    }
    void Draws(int n) {
        for (int i = 0; i < n; ++i) m_pLabel->OnDraw(0, 0, 1.0f, 255);
    }
    uint16_t Shown() const { return m_pLabel->m_pRenderString->m_wShowCount; }

    // A Lua global holding exactly these bytes (no terminator of their own).
    void SetBytes(const char* name, const std::string& bytes) {
        lua_pushlstring(L, bytes.data(), bytes.size());
        lua_setglobal(L, name);
    }
    // The laid-out code units of the label's text; empty without one.
    std::u16string Units() const {
        const XRenderString* text = m_pLabel->m_pRenderString;
        if (!text || !text->m_pText) return std::u16string();
        return std::u16string(text->m_pText, text->m_pText + text->m_wLength);
    }
    // The measured size of the label's text; 0 x 0 without one.
    eng::Size TextSize() const {
        uint16_t w = 0, h = 0;
        if (m_pLabel->m_pRenderString) m_pLabel->m_pRenderString->GetSize(w, h);
        return eng::Size(w, h);
    }
    // The colour of every sprite of the label's text in the order laid out
    // (a text without outline has one sprite a glyph).
    std::vector<eng::Color3B> Colours() const {
        std::vector<eng::Color3B> colours;
        const XRenderString* text = m_pLabel->m_pRenderString;
        if (!text) return colours;
        for (uint16_t i = 0; i < text->m_wBatchNum; ++i)
            for (eng::Node* child : text->m_ppBatch[i]->getChildren())
                colours.push_back(static_cast<XSprite*>(child)->getColor());
        return colours;
    }

    XLabel* m_pLabel;
};

}  // namespace xtest
