// The font manager's outline colour is shared by every caption: the count
// text asks for black, other captions keep whatever colour was set.
#include <gtest/gtest.h>

#include "XItemWindow/ItemWindowStage.h"
#include "XHelper/XStrConvert.h"
#include "XUI/Control/XControlCaption.h"
#include "XUI/XFont/XFontManager.h"

namespace xtest {
namespace {

class CaptionOutline : public ItemWindowStage {
protected:
    CaptionOutline() {
        StartPacks();
        Fonts().SetMBColor(9, 8, 7);
    }
    static XFontManager& Fonts() { return *XSingleton<XFontManager>::InstancePtr(); }
    static bool Outline(uint8_t r, uint8_t g, uint8_t b) {
        const XFontColor& c = Fonts().m_stMBColor;
        return c.r == r && c.g == g && c.b == b;
    }
};

TEST_F(CaptionOutline, OnlyTheCountTextTurnsTheOutlineBlack) {
    XRenderString* caption = nullptr;
    const XControlCaption::Look look = {24, 255, 255, 255, 0, true, false};
    ASSERT_TRUE(XControlCaption::Make(caption, _stXStrCnvMainTh.XUTF8_TO_UNICODE("ok"), look));
    XControlCaption::Release(caption);
    EXPECT_TRUE(Outline(9, 8, 7));
    Slot(0, 0, 40, 40)->SetCount(5);
    EXPECT_TRUE(Outline(0, 0, 0));
}

}  // namespace
}  // namespace xtest
