// Fingers reported to the entry functions in frame pixels reach the director's
// touch dispatcher in design units with their own ids. The surface is 1280 x
// 720 in landscape, so the 1066 x 600 design area is scaled by 1.2; its bars
// (0.4 pixels a side) round away, so it starts at the frame's left edge.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "App/AppLaunch.h"
#include "XRender/XDirector.h"
#include "engine/base/KeypadDelegate.h"
#include "engine/base/Touch.h"
#include "engine/base/TouchDelegate.h"

namespace {

struct Seen {
    char cPhase;  // 'b', 'm', 'e' or 'c'
    int nId;
    float fX, fY;
};

// Claims every finger, ahead of anything the running scene registered.
class RecordingDelegate : public eng::TouchDelegate {
public:
    RecordingDelegate() { Dispatcher()->addTargetedDelegate(this, INT_MIN, true); }
    ~RecordingDelegate() override { Dispatcher()->removeDelegate(this); }
    RecordingDelegate(const RecordingDelegate&) = delete;
    RecordingDelegate& operator=(const RecordingDelegate&) = delete;

    bool ccTouchBegan(eng::Touch* touch, eng::Event*) override { return Record('b', touch); }
    void ccTouchMoved(eng::Touch* touch, eng::Event*) override { Record('m', touch); }
    void ccTouchEnded(eng::Touch* touch, eng::Event*) override { Record('e', touch); }
    void ccTouchCancelled(eng::Touch* touch, eng::Event*) override { Record('c', touch); }

    std::vector<Seen> m_aSeen;

private:
    static eng::TouchDispatcher* Dispatcher() { return XDirector::sharedDirector()->getTouchDispatcher(); }
    bool Record(char cPhase, eng::Touch* touch) {
        const eng::Vec2 p = touch->getLocationInView();
        m_aSeen.push_back({cPhase, touch->getID(), p.x, p.y});
        return true;
    }
};

class TouchEntryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xtest::LaunchApp(1280, 720, 0); }

    static void ExpectSeen(const std::vector<Seen>& aSeen, const std::vector<Seen>& aWanted) {
        ASSERT_EQ(aSeen.size(), aWanted.size());
        for (size_t i = 0; i < aSeen.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(aSeen[i].cPhase, aWanted[i].cPhase);
            EXPECT_EQ(aSeen[i].nId, aWanted[i].nId);
            EXPECT_NEAR(aSeen[i].fX, aWanted[i].fX, 1e-3);
            EXPECT_NEAR(aSeen[i].fY, aWanted[i].fY, 1e-3);
        }
    }
};

TEST_F(TouchEntryTest, EachPhaseArrivesInDesignUnits) {
    struct Case {
        void (*pEnd)(int, float, float);
        char cEnd;
    };
    const Case aCases[] = {{XAppEntry::TouchEnded, 'e'}, {XAppEntry::TouchCancelled, 'c'}};
    for (const Case& stCase : aCases) {
        SCOPED_TRACE(stCase.cEnd);
        RecordingDelegate oDelegate;
        XAppEntry::TouchBegan(3, 0.0f, 0.0f);      // the design area's top-left corner
        XAppEntry::TouchMoved(3, 120.0f, 240.0f);  // (100, 200)
        stCase.pEnd(3, 1279.2f, 720.0f);           // its bottom-right corner
        ExpectSeen(oDelegate.m_aSeen, {{'b', 3, 0, 0}, {'m', 3, 100, 200}, {stCase.cEnd, 3, 1066, 600}});
    }
}

TEST_F(TouchEntryTest, SeveralFingersKeepTheirIds) {
    RecordingDelegate oDelegate;
    XAppEntry::TouchBegan(0, 12.0f, 12.0f);
    XAppEntry::TouchBegan(7, 1200.0f, 600.0f);
    XAppEntry::TouchMoved(7, 1080.0f, 480.0f);
    XAppEntry::TouchMoved(0, 24.0f, 24.0f);
    XAppEntry::TouchEnded(0, 36.0f, 36.0f);
    XAppEntry::TouchMoved(0, 48.0f, 48.0f);  // lifted already: nobody hears of it
    XAppEntry::TouchCancelled(7, 960.0f, 360.0f);
    ExpectSeen(oDelegate.m_aSeen, {{'b', 0, 10, 10},
                                   {'b', 7, 1000, 500},
                                   {'m', 7, 900, 400},
                                   {'m', 0, 20, 20},
                                   {'e', 0, 30, 30},
                                   {'c', 7, 800, 300}});
}

// The device's keys reach every layer that takes them, in the order pressed.
TEST_F(TouchEntryTest, KeysReachTheKeypadDispatcher) {
    struct RecordingKeys : eng::KeypadDelegate {
        void keyBackClicked() override { m_szKeys += 'b'; }
        void keyMenuClicked() override { m_szKeys += 'm'; }
        std::string m_szKeys;
    } oKeys;
    eng::KeypadDispatcher* pKeys = XDirector::sharedDirector()->getKeypadDispatcher();
    pKeys->addDelegate(&oKeys);
    XAppEntry::KeyBack();
    XAppEntry::KeyMenu();
    XAppEntry::KeyBack();
    pKeys->removeDelegate(&oKeys);
    EXPECT_EQ(oKeys.m_szKeys, "bmb");
}

}  // namespace
