// The loader thread: 0 before it starts, 1 while it runs, 255 once both tables
// are complete; one loader at a time; joined before the tables are looked at.
// The gate in front of the packs holds the loader at its reads, so every state
// is looked at while the loader is known to be there.
#include <gtest/gtest.h>

#include "AnimationStage.h"

namespace {

using xtest::AnimationStage;

class Loader : public AnimationStage {
protected:
    void SetUp() override {
        g_wChannelNum = 0;
        LoadTable(XTableFile::stTblXSpr, TextureSource({{0, 4, 4}, {1, 8, 8}}));
        LoadTable(XTableFile::stTblXSprCut, CutSource({{0, 3, 1}}));
        StartPacks({{"Table/Animation.xml", R"(<r><Animate id="1"><Frame id="1"/></Animate></r>)"},
                    {"Table/EffectAnimation.xml", R"(<r><Animate id="2"><Frame id="0"/></Animate></r>)"}});
    }
};

TEST_F(Loader, StatesZeroOneTwoFiftyFive) {
    m_oGate.Close();
    ASSERT_EQ(XTexInitThread::InitAllAnimation(), 1);
    m_oGate.WaitReads(1);  // at the role file: the textures are built
    EXPECT_EQ(XTexInitThread::_byLoaded.load(), 1);
    EXPECT_FALSE(XTexInitThread::IsLoaded());
    EXPECT_EQ(XTexInitThread::InitAllAnimation(), 0) << "one loader at a time";
    m_oGate.Open();
    XTexInitThread::WaitLoaded();
    EXPECT_EQ(XTexInitThread::_byLoaded.load(), 255);
    ASSERT_TRUE(XTexInitThread::IsLoaded());
    ASSERT_NE(XDrawTex::m_oapTex[1], nullptr);
    EXPECT_EQ(XDrawTex::m_oapTex[1]->m_bySheetCount, 1);
    ASSERT_NE(XDrawAnimation::m_oapAni[1], nullptr);
    ASSERT_NE(XDrawAnimation::m_oapAni[2], nullptr);
    EXPECT_EQ(XDrawAnimation::m_oapAni[2]->m_wFrameCount, 1);
}

TEST_F(Loader, AStartResetsTheStateAndASecondLoadAddsNothing) {
    ASSERT_EQ(XTexInitThread::InitAllAnimation(), 1);
    XTexInitThread::WaitLoaded();
    ASSERT_TRUE(XTexInitThread::IsLoaded());
    const XDrawTex* first = XDrawTex::m_oapTex[0];
    m_oGate.Close();
    ASSERT_EQ(XTexInitThread::InitAllAnimation(), 1);
    m_oGate.WaitReads(3);
    EXPECT_FALSE(XTexInitThread::IsLoaded()) << "back below 255 while it runs";
    m_oGate.Open();
    XTexInitThread::WaitLoaded();
    EXPECT_TRUE(XTexInitThread::IsLoaded());
    EXPECT_EQ(XDrawTex::m_oapTex[0], first) << "textures in use stay";
    EXPECT_TRUE(m_oLog.contains("wAniID = 1 IS EXIST!!!!!"));
}

}  // namespace
