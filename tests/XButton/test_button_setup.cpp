// How the buttons are set up from layouts and setters: the attributes and
// their failures with the class's own texts, the up sprite that resizes or is
// stretched, the caption centred only where it fits, the frame that goes with
// the up sprite, the flips, and everything owned given back on clean-up.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <functional>
#include <string>
#include <vector>

#include "ButtonStage.h"
#include "XRender/XScale9Sprite.h"
#include "XRender/XSprite.h"
#include "XUI/XFont/XRenderString.h"

namespace xtest {
namespace {

// Builds buttons in two ways, from a layout element with FromXml or on the stage with Make, and
// checks their members, the logged texts and the free counts of the object pools. A count taken
// before a step and compared after it shows whether a sprite, caption or frame was taken, given
// back or left alone. Buttons from FromXml are on no layer, so the fixture keeps them in a list
// and cleans them up itself; those from Make go with ClearLayers.
class ButtonSetup : public ButtonStage {
protected:
    // A fresh control of class T initialised from `<T x=1 y=2 w=40 h=30 attributes/>`.
    template <class T>
    T* FromXml(const std::string& attributes, bool& ok) {
        // The fixed 40 x 30 differs from the 20 x 10 up sprite on both sides, so a resize and a
        // stretch can be told apart.
        const std::string xml =
            std::string("<") + T::kControlName + " x=\"1\" y=\"2\" w=\"40\" h=\"30\" " + attributes + "/>";
        tinyxml2::XMLDocument doc;
        EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
        auto* control = static_cast<T*>(T::Create());
        // The result goes out through ok because the control is returned even when its set-up
        // failed, so that a test can see how far it got.
        ok = control->InitByXml(doc.RootElement());
        // Kept for a failed set-up too, or the control would not be given back to its pool.
        m_aMade.push_back(control);
        return control;
    }
    // Runs before the destructor of ButtonStage, so these controls are gone before the sheet's
    // frames leave the cache.
    ~ButtonSetup() override {
        for (XBaseWindow* window : m_aMade) window->Cleanup();
    }

    // The objects waiting in the pool: the count drops by one when one is taken and rises when it
    // comes back.
    static uint32_t FreeStrings() { return XMemPool<XRenderString>::GetMemPoolInst()->GetFreeCount(); }
    static uint32_t FreeFrames() { return XMemPool<XScale9Sprite>::GetMemPoolInst()->GetFreeCount(); }

    // A solid w x h picture file in the test's pack.
    std::string Solid(const char* name, int w, int h) {
        // The file has to be added before StartPacks is called.
        return AddPng(name, Picture("size " + std::to_string(w) + " " + std::to_string(h) + "\nblock 0 0 " +
                                    std::to_string(w) + " " + std::to_string(h) + " 9 9 9\n"));
    }

    // Every control that FromXml made, whether its set-up succeeded or not.
    std::vector<XBaseWindow*> m_aMade;
};

// Ends in a space so that further attributes can be appended directly.
const std::string kUpAttr = std::string("up=\"") + kUp + "\" ";

TEST_F(ButtonSetup, TheLayoutAttributesOfAPushButton) {
    struct Case {
        std::string attributes;
        bool ok;
        const char* log;  // "" for none
        float scaleX, scaleY;
        uint8_t size, red, green, blue, outline;
        bool caption;
    };
    // The stretch is 40 / 20 = 2 and 30 / 10 = 3. Size 300 is cut to 8 bits, 300 - 256 = 44. The
    // colour is one number with red above green above blue, and bits over the lowest 24 are
    // ignored: 4278190335 is 0xFF0000FF, read as 0, 0, 255, and 16711680 is 0xFF0000, read as 255,
    // 0, 0. Values that do not parse, such as "maybe", "red" and "big", leave the defaults and are
    // not failures.
    const Case cases[] = {
        {kUpAttr, true, "", 1, 1, 24, 255, 255, 255, 1, false},
        {kUpAttr + "Auto=\"1\"", true, "", 2, 3, 24, 255, 255, 255, 1, false},
        {kUpAttr + "Auto=\"0\"", true, "", 1, 1, 24, 255, 255, 255, 1, false},
        {"Auto=\"1\"", true, "", 1, 1, 24, 255, 255, 255, 1, false},  // read only with an up sprite
        {"size=\"300\" color=\"4278190335\" mb=\"false\"", true, "", 1, 1, 44, 0, 0, 255, 0, false},
        {"color=\"16711680\" mb=\"maybe\"", true, "", 1, 1, 24, 255, 0, 0, 1, false},
        {"color=\"red\" size=\"big\"", true, "", 1, 1, 24, 255, 255, 255, 1, false},
        {"text=\"Ok\"", true, "", 1, 1, 24, 255, 255, 255, 1, true},
        {"up=\"nope\" size=\"12\"", false, "[ERROR]XButton::InitByXml create bg is faild!", 1, 1, 24, 255, 255, 255,
         1, false},
        {"down=\"nope\" size=\"12\"", false, "[ERROR]XButton::InitByXml create bg is faild!", 1, 1, 24, 255, 255,
         255, 1, false},
        {"size=\"12\" text=\"\"", false, "[ERROR]XButton::InitByXml CreateRenderString is faild!", 1, 1, 12, 255,
         255, 255, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        LogCapture log;
        bool ok = false;
        XButton* b = FromXml<XButton>(c.attributes, ok);
        EXPECT_EQ(ok, c.ok);
        // A row without a text skips the check; it does not demand an empty log.
        EXPECT_TRUE(!*c.log || log.contains(c.log));
        // Unlike the setters, a layout never takes over the size of the up sprite, even without
        // auto scale.
        EXPECT_EQ(b->m_fW, 40.0f) << "the layout size stays";
        EXPECT_FLOAT_EQ(b->m_fUpScaleX, c.scaleX);
        EXPECT_FLOAT_EQ(b->m_fUpScaleY, c.scaleY);
        // Shows the order of reading: a missing sprite stops the set-up before the size, which
        // stays 24, while an empty caption fails after it, when 12 is already stored.
        EXPECT_EQ(b->m_byFontSize, c.size);
        EXPECT_EQ(b->m_byRed, c.red);
        EXPECT_EQ(b->m_byGreen, c.green);
        EXPECT_EQ(b->m_byBlue, c.blue);
        EXPECT_EQ(b->m_byMB, c.outline);
        EXPECT_EQ(b->m_pText != nullptr, c.caption);
    }
}

TEST_F(ButtonSetup, TheExtendedButtonReadsNoDownSpriteAndNamesItselfInItsTexts) {
    struct Case {
        std::string attributes;
        bool ok;
        const char* log;
    };
    // The first row names a down sprite that does not exist. The push button fails on it; here it
    // must pass, because the attribute is not read.
    const Case cases[] = {
        {kUpAttr + "down=\"nope\"", true, ""},
        {"up=\"nope\"", false, "[ERROR]XButtonEx::InitByXml create bg is faild!"},
        {"text=\"\"", false, "[ERROR]XButtonEx::InitByXml CreateRenderString is faild!"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        bool ok = false;
        FromXml<XButtonEx>(c.attributes, ok);
        EXPECT_EQ(ok, c.ok) << c.attributes;
        EXPECT_TRUE(!*c.log || log.contains(c.log)) << c.attributes;
    }
    LogCapture log;
    XBaseWindow* b = XButtonEx::Create();
    // Without an element the set-up ends in the base class, so the text carries that class's name
    // and not the button's.
    EXPECT_FALSE(b->InitByXml(nullptr));
    EXPECT_TRUE(log.contains("[ERROR]XBaseWindow::InitByXml is Faild!"));
    // Made without FromXml, so it is not in the list that the destructor cleans up.
    b->Cleanup();
}

TEST_F(ButtonSetup, AnUpSpriteResizesTheButtonUnlessAutoScaleStretchesIt) {
    for (bool ex : {false, true}) {
        for (uint8_t autoScale : {0, 1}) {
            XButtonBase* b = ex ? static_cast<XButtonBase*>(Make<XButtonEx>("b", 0, 0, 40, 30))
                                : static_cast<XButtonBase*>(Make<XButton>("b", 0, 0, 40, 30));
            // Set before the sprite, because the choice between resizing and stretching is made
            // while the sprite is being set. Without it the button shrinks to 20 x 10 at scale 1;
            // with it the button stays 40 x 30 and the sprite is scaled by 2 and 3.
            b->m_byAuto = autoScale;
            b->SetUpSprFrameName(kUp);  // 20 x 10
            EXPECT_EQ(b->m_fW, autoScale ? 40.0f : 20.0f) << ex;
            EXPECT_EQ(b->m_fH, autoScale ? 30.0f : 10.0f) << ex;
            EXPECT_FLOAT_EQ(b->m_fUpScaleX, autoScale ? 2.0f : 1.0f) << ex;
            EXPECT_FLOAT_EQ(b->m_fUpScaleY, autoScale ? 3.0f : 1.0f) << ex;
            ClearLayers();
        }
    }
}

// A picture without area stretches by 1, never to an infinite or NaN scale.
TEST_F(ButtonSetup, AutoScaleOverAPictureWithoutAreaKeepsScaleOne) {
    // The layout and the setter are both tried, since each can set the up sprite.
    bool ok = false;
    XButton* fromXml = FromXml<XButton>(std::string("up=\"") + kEmpty + "\" Auto=\"1\"", ok);
    EXPECT_TRUE(ok);
    auto* b = Make<XButton>("b", 0, 0, 40, 30);
    b->m_byAuto = 1;
    b->SetUpSprFrameName(kEmpty);
    // A button without area as well: here the plain division would be 0 / 0, a NaN, while for the
    // 40 x 30 button it would be infinite.
    auto* ex = Make<XButtonEx>("ex", 0, 0, 0, 0);
    ex->m_byAuto = 1;
    ex->SetUpSprFrameName(kEmpty);
    for (XButtonBase* button : {static_cast<XButtonBase*>(fromXml), static_cast<XButtonBase*>(b),
                                static_cast<XButtonBase*>(ex)}) {
        // An empty frame still makes a sprite; only its scale needs the special case.
        ASSERT_NE(button->m_pUpSpr, nullptr);
        EXPECT_EQ(button->m_fUpScaleX, 1.0f);
        EXPECT_EQ(button->m_fUpScaleY, 1.0f);
    }
    Frame();  // and draws
}

TEST_F(ButtonSetup, PicturesByPathAreLoadedAtOnce) {
    const std::string path = Solid("pic.png", 6, 4);
    StartPacks();
    auto* b = Make<XButton>("b", 0, 0, 40, 30);
    b->SetUpSprByPath(path.c_str());
    b->SetDownSprByPath(path.c_str());
    ASSERT_NE(b->m_pUpSpr, nullptr);
    ASSERT_NE(b->m_pDownSpr, nullptr);
    // No frame has been drawn since the setter, so the picture must have been loaded inside the
    // call. The size checks depend on that, as the button takes its 6 x 4 from the loaded picture.
    EXPECT_TRUE(b->m_pUpSpr->IsReady()) << "not waiting for the loader";
    EXPECT_EQ(b->m_fW, 6.0f);
    EXPECT_EQ(b->m_fH, 4.0f);
    auto* ex = Make<XButtonEx>("ex", 0, 0, 40, 30);
    // Stretched this time: the button keeps its width of 40 and the scale is 40 / 6, about 6.67.
    ex->m_byAuto = 1;
    ex->SetUpSprByPath(path.c_str());
    ASSERT_NE(ex->m_pUpSpr, nullptr);
    EXPECT_FLOAT_EQ(ex->m_fUpScaleX, 40.0f / 6);
}

TEST_F(ButtonSetup, SettersThatCannotMakeTheirPictureLogAndLeaveNone) {
    auto* b = Make<XButton>("b", 0, 0, 40, 30);
    auto* ex = Make<XButtonEx>("ex", 0, 0, 40, 30);
    struct Case {
        const char* log;
        std::function<void()> call;
        std::function<bool()> none;
    };
    // The lambdas hold references to b and ex and run later, in the loop. The texts are matched as
    // they are logged: the one for the frame says SetScale9ByFrame although the method is
    // SetUpScale9ByFrame.
    const Case cases[] = {
        {"[ERROR]XButton::SetUpSprFrameName create bg is faild!", [&] { b->SetUpSprFrameName("nope"); },
         [&] { return b->m_pUpSpr == nullptr; }},
        {"[ERROR]XButton::SetUpSprByPath create bg is faild!", [&] { b->SetUpSprByPath("XButton/nope.png"); },
         [&] { return b->m_pUpSpr == nullptr; }},
        {"[ERROR]XButton::SetDownSprFrameName create bg is faild!", [&] { b->SetDownSprFrameName("nope"); },
         [&] { return b->m_pDownSpr == nullptr; }},
        {"[ERROR]XButton::SetDownSprByPath create bg is faild!", [&] { b->SetDownSprByPath("XButton/nope.png"); },
         [&] { return b->m_pDownSpr == nullptr; }},
        {"[ERROR]XButtonEx::SetUpSprFrameName create bg is faild!", [&] { ex->SetUpSprFrameName("nope"); },
         [&] { return ex->m_pUpSpr == nullptr; }},
        {"[ERROR]XButtonEx::SetUpSprByPath create bg is faild!", [&] { ex->SetUpSprByPath("XButton/nope.png"); },
         [&] { return ex->m_pUpSpr == nullptr; }},
        {"[ERROR]XButtonEx::SetScale9ByFrame create scale9 is faild, img is[nope]!",
         [&] { ex->SetUpScale9ByFrame("nope", 1, 1, 2, 2); }, [&] { return ex->m_pFrame == nullptr; }},
    };
    for (const Case& c : cases) {
        // Each case starts with all pictures in place, so an empty slot afterwards means that the
        // failed setter removed the old one. The frame has to follow the up sprite of ex, since
        // setting an up sprite drops the frame.
        b->SetUpSprFrameName(kUp);
        b->SetDownSprFrameName(kDown);
        ex->SetUpSprFrameName(kUp);
        ex->SetUpScale9ByFrame(kFrame, 3, 3, 6, 6);
        const uint32_t sprites = FreeSprites();
        LogCapture log;
        c.call();
        EXPECT_TRUE(log.contains(c.log)) << c.log;
        EXPECT_TRUE(c.none()) << "the old one is gone: " << c.log;
        EXPECT_GT(FreeSprites() + FreeFrames(), sprites) << c.log;
    }
    // A null or empty name changes nothing.
    ex->SetUpScale9ByFrame(kFrame, 3, 3, 6, 6);
    const uint32_t sprites = FreeSprites();
    // The cast gives both entries the same type, without which the list's element type cannot be
    // deduced.
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        b->SetUpSprFrameName(name);
        b->SetDownSprByPath(name);
        ex->SetUpSprByPath(name);
        ex->SetUpScale9ByFrame(name, 1, 1, 2, 2);
    }
    EXPECT_EQ(FreeSprites(), sprites);
    EXPECT_NE(b->m_pUpSpr, nullptr);
    // Also shows that SetUpSprByPath stopped early: a new up sprite would have taken the frame
    // with it.
    EXPECT_NE(ex->m_pFrame, nullptr);
}

TEST_F(ButtonSetup, TheDisabledSpriteEntriesDoNothing) {
    auto* b = Make<XButton>("b", 0, 0, 40, 30);
    b->SetUpSprFrameName(kUp);
    XSprite* up = b->m_pUpSpr;
    // The down frame named below is in the sheet, so an entry that did make a sprite would lower
    // this count.
    const uint32_t sprites = FreeSprites();
    b->SetDisabledSprFrameName(kDown);
    b->SetDisabledSprByPath("XButton/down.png");
    b->DelDiabledSpr();
    EXPECT_EQ(b->m_pUpSpr, up);
    EXPECT_EQ(b->m_pDownSpr, nullptr);
    EXPECT_EQ(FreeSprites(), sprites);
}

TEST_F(ButtonSetup, ALaterUpSpriteRemovesTheFrame) {
    auto* ex = Make<XButtonEx>("ex", 0, 0, 40, 30);
    const uint32_t frames = FreeFrames();
    ex->SetUpSprFrameName(kUp);
    ex->SetUpScale9ByFrame(kFrame, 3, 3, 6, 6);
    ASSERT_NE(ex->m_pFrame, nullptr);
    // Guards the check further down: one frame really was taken from the pool, so the count can
    // come back.
    EXPECT_EQ(FreeFrames(), frames - 1);
    // The frame belongs to the up sprite it was set after; whoever changes the up sprite must set
    // the frame again.
    ex->SetUpSprFrameName(kDown);
    EXPECT_EQ(ex->m_pFrame, nullptr);
    EXPECT_EQ(FreeFrames(), frames);
    EXPECT_NE(ex->m_pUpSpr, nullptr);
}

TEST_F(ButtonSetup, ACaptionIsCentredOnlyAlongTheSidesItFits) {
    struct Case {
        float w, h;          // when the caption is set
        bool fitsW, fitsH;
    };
    const Case cases[] = {{100, 40, true, true}, {4, 40, false, true}, {100, 4, true, false}, {4, 4, false, false}};
    for (const Case& c : cases) {
        auto* b = Make<XButton>("b", 0, 0, c.w, c.h);
        // The 7 and 9 are markers: a side that the caption does not fit keeps them, while a side
        // that it fits gets half of the free space, for example (100 - 30) / 2 = 35 for a caption
        // 30 wide.
        b->m_fTextOffX = 7;  // what an earlier caption left
        b->m_fTextOffY = 9;
        b->setText("Ok");
        ASSERT_NE(b->m_pText, nullptr);
        uint16_t tw = 0, th = 0;
        b->m_pText->GetSize(tw, th);
        // The rows with a side of 4 only mean "does not fit" if the caption is larger than that.
        ASSERT_GT(tw, 4);
        ASSERT_GT(th, 4);
        EXPECT_FLOAT_EQ(b->m_fTextOffX, c.fitsW ? (c.w - tw) / 2 : 7) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(b->m_fTextOffY, c.fitsH ? (c.h - th) / 2 : 9) << c.w << " x " << c.h;
        // The expected value still uses the old width, as the offset is worked out when the
        // caption is set and then left alone.
        b->SetSize(200, 200);
        EXPECT_FLOAT_EQ(b->m_fTextOffX, c.fitsW ? (c.w - tw) / 2 : 7) << "not recomputed on a resize";
        ClearLayers();
    }
    // Nothing fits here, so what is read is the offset the button started with; the 7 and 9 of the
    // loop have not stayed behind in the pool.
    auto* fresh = Make<XButton>("b", 0, 0, 4, 4);
    fresh->setText("Ok");
    EXPECT_EQ(fresh->m_fTextOffX, 0.0f) << "0 on a fresh button";
}

TEST_F(ButtonSetup, ACaptionTakesTheSettingsStoredBeforeItAndEmptyTextsChangeNothing) {
    auto* b = Make<XButton>("b", 0, 0, 100, 40);
    // Must come before the caption, which takes the stored size when it is made: 12 against the
    // default of 24 gives scale 0.5.
    b->setFontSize(12);
    b->setTextByGB2132("确定");
    ASSERT_NE(b->m_pText, nullptr);
    EXPECT_FLOAT_EQ(b->m_pText->m_fScale, 0.5f);
    // GBK uses two bytes for each of these characters, so counting bytes would give 4.
    EXPECT_EQ(b->m_pText->m_wLength, 2) << "two characters from GBK";
    XRenderString* caption = b->m_pText;
    const uint32_t strings = FreeStrings();
    b->setText("");
    b->setText(nullptr);
    b->setTextByGB2132("");
    b->setTextByUnicode(nullptr);
    // A lone 16-bit zero, which is how an empty string looks to the setter that reads 16-bit
    // units.
    const char16_t empty[] = {0};
    b->setTextByUnicode(reinterpret_cast<const char*>(empty));
    EXPECT_EQ(b->m_pText, caption);
    // Only stored for the next caption, which then gets 48 / 24 = 2.
    b->setFontSize(48);
    EXPECT_FLOAT_EQ(b->m_pText->m_fScale, 0.5f) << "the current caption is unchanged";
    b->setText("Go");
    EXPECT_FLOAT_EQ(b->m_pText->m_fScale, 2.0f);
    // The new caption took one string from the pool and the replaced one returned, so the count is
    // level.
    EXPECT_EQ(FreeStrings(), strings) << "the old caption went back";
}

TEST_F(ButtonSetup, FlipsReachTheButtonsOwnPictures) {
    auto* b = Make<XButton>("b", 0, 0, 40, 30);
    b->SetUpSprFrameName(kUp);
    b->SetDownSprFrameName(kDown);
    // Set after both sprites exist, and applied to both, although only one of them is drawn at a
    // time.
    b->setFlipX(true);
    b->setFlipY(true);
    EXPECT_TRUE(b->m_pUpSpr->isFlipX());
    EXPECT_TRUE(b->m_pDownSpr->isFlipX());
    EXPECT_TRUE(b->m_pUpSpr->isFlipY());
    EXPECT_TRUE(b->m_pDownSpr->isFlipY());
    auto* ex = Make<XButtonEx>("ex", 0, 0, 40, 30);
    ex->SetUpSprFrameName(kUp);
    ex->setFlipX(true);
    EXPECT_TRUE(ex->m_pUpSpr->isFlipX());
}

TEST_F(ButtonSetup, CleanUpGivesBackWhatTheButtonsOwnAndAReusedOneStartsAfresh) {
    // Taken before any button exists, so after the clean-up the counts must match exactly; a
    // picture or caption that was not given back would leave them lower.
    const uint32_t sprites = FreeSprites(), strings = FreeStrings(), frames = FreeFrames();
    auto* b = Make<XButton>("b", 0, 0, 40, 30);
    b->SetUpSprFrameName(kUp);
    b->SetDownSprFrameName(kDown);
    b->setText("Ok");
    // Moved off their defaults so that the checks on the reused button can tell a reset from a
    // value left over.
    b->m_byTouchEvent = 1;
    b->SetCheckMove(1);
    auto* ex = Make<XButtonEx>("ex", 0, 0, 40, 30);
    ex->SetUpSprFrameName(kUp);
    ex->SetUpScale9ByFrame(kFrame, 3, 3, 6, 6);
    ex->setText("Ok");
    ex->SetTouchScale(2);
    // Makes sure that something was taken, otherwise equal counts below would prove nothing.
    EXPECT_LT(FreeSprites(), sprites);
    ClearLayers();
    EXPECT_EQ(FreeSprites(), sprites);
    EXPECT_EQ(FreeStrings(), strings);
    EXPECT_EQ(FreeFrames(), frames);
    auto* again = static_cast<XButton*>(XButton::Create());
    // Needed for the checks that follow: they say something about resetting only if this is the
    // used object and not an untouched one.
    EXPECT_EQ(again, b) << "the same button comes back";
    EXPECT_EQ(again->m_pUpSpr, nullptr);
    EXPECT_EQ(again->m_byTouchEvent, 0);
    EXPECT_EQ(again->m_byCheckMove, 0);
    EXPECT_EQ(again->m_byTouchMax, 15);
    again->Cleanup();
    auto* exAgain = static_cast<XButtonEx*>(XButtonEx::Create());
    // The 2 set above is gone and the default is back.
    EXPECT_EQ(exAgain->m_fTouchScale, 0.9f);
    EXPECT_EQ(exAgain->m_pFrame, nullptr);
    exAgain->Cleanup();
}

}  // namespace
}  // namespace xtest
