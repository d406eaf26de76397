#pragma once
// Notice labels on the UI manager's stage (64 x 48), a red background frame
// from the item window stage's image maker, and a Lua counter of 181.
#include <gtest/gtest.h>

#include <string>

#include "XItemWindow/ItemWindowStage.h"
#include "XRender/XDirector.h"
#include "XUI/Control/XLabel.h"
#include "XUI/Control/XNoticeLabel.h"

namespace xtest {

class NoticeStage : public ItemWindowStage {
protected:
    static constexpr float kW = 40, kH = 20;  // the notice, at (12, 14)

    NoticeStage() {
        m_szBG = Solid("notice_bg.png", 8, 8);
        StartPacks();
        m_szFrame = FrameOf(m_szBG, "notice_bg");
    }

    // A shown notice on top of UI layer 0, 181 counted under "n".
    XNoticeLabel* Notice() {
        XBaseWindow* notice = Place(XNoticeLabel::Create(), 12, 14, kW, kH, nullptr, 0);
        if (!notice) {
            ADD_FAILURE() << "the notice pool gave nothing";
            return nullptr;
        }
        Count(181, reinterpret_cast<uintptr_t>(notice), "n");
        return static_cast<XNoticeLabel*>(notice);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool Red(int x, int y) const { return Pixel(x, y).r > 200 && Pixel(x, y).g < 50; }

    std::string m_szBG, m_szFrame;
};

}  // namespace xtest
