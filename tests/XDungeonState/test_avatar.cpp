// Edition 100's avatar: a role of the scripts plays the dungeon in the town
// player's place, the town player is kept aside and handed back on leaving;
// a reload forgets both.
#include <gtest/gtest.h>

#include "DungeonStateStage.h"
#include "XControl/XJSControl.h"

namespace {

using namespace xtest;

class Avatar : public DungeonStateStage {
protected:
    Avatar() {
        g_wChannelNum = EDITION_100;
        m_pAvatar = Take();
        m_pAvatar->SetRoleID(kPlayerRoleId);
        m_pAvatar->SetTypeB(3);
        m_pAvatar->m_dwHP = 10;
        m_pAvatar->m_dwMaxHP = 80;
    }
    ~Avatar() override { XSingleton<XJSControl>::InstancePtr()->m_byShow = 1; }

    XRole* m_pAvatar = nullptr;
};

TEST_F(Avatar, PlaysTheInstanceDungeonAndTheTownPlayerComesBackOnLeaving) {
    m_oIZ.SetPlayerAvatar(m_pAvatar);
    EXPECT_EQ(m_oIZ.GetPlayerAvatar(), m_pAvatar);
    ASSERT_EQ(m_oIZ.OnInit(), 1);
    XIZMap* map = m_oIZ.GetMap();
    EXPECT_EQ(XSingleton<XJSControl>::InstancePtr()->m_byShow, 0);
    // The town player is on neither map, kept as the saved hero.
    EXPECT_EQ(m_oIZ.m_pSaveHero, m_pHero);
    EXPECT_FALSE(OnMap(m_pTown, m_pHero));
    EXPECT_FALSE(OnMap(map, m_pHero));
    EXPECT_EQ(map->m_pCtrlRole, m_pAvatar);
    EXPECT_EQ(m_pAvatar->m_fX, kStartX);
    EXPECT_EQ(m_pAvatar->m_dwHP, 80u);
    // The town player's pets follow the avatar.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(OnMap(map, m_apPet[i])) << i;
        EXPECT_EQ(m_apPet[i]->m_pAITarget, m_pAvatar) << i;
        EXPECT_EQ(m_pAvatar->m_apElf[i], m_apPet[i]) << i;
    }
    EXPECT_EQ(m_apPet[0]->m_fX, kStartX + 100);
    EXPECT_EQ(m_apPet[1]->m_fX, kStartX - 100);

    m_log.clear();
    m_oIZ.OnRealse();
    EXPECT_FALSE(m_log.contains("EROOR:m_pHero is Null!!!!!!!"));
    EXPECT_EQ(map->m_pCtrlRole, m_pHero);
    EXPECT_EQ(m_oIZ.GetPlayerAvatar(), nullptr);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m_apPet[i]->m_pAITarget, m_pHero) << i;
        EXPECT_EQ(m_pHero->m_apElf[i], m_apPet[i]) << i;
    }
    // Handed back: the next entry, without an avatar, has no saved hero.
    EXPECT_EQ(m_oIZ.m_pSaveHero, nullptr);
    map->DelMapObj(m_apPet[0]);
    map->DelMapObj(m_apPet[1]);
    m_pTown->AddRole(m_pHero);
    m_pTown->SetControl(m_pHero);
    ASSERT_EQ(m_oIZ.OnInit(), 1);
    m_log.clear();
    m_oIZ.OnRealse();
    EXPECT_TRUE(m_log.contains("EROOR:m_pHero is Null!!!!!!!"));
}

TEST_F(Avatar, BringsItsOwnPetsIntoTheEventsDungeon) {
    XRole* own = Take();
    own->SetTypeB(2);
    own->SetTypeC(1);
    own->m_dwHP = own->m_dwMaxHP = 10;
    m_pAvatar->m_apElf[0] = own;
    m_oEvents.SetPlayerAvatar(m_pAvatar);
    ASSERT_EQ(m_oEvents.OnInit(), 1);
    XEventsIZMap* map = m_oEvents.GetMap();
    EXPECT_EQ(map->m_pCtrlRole, m_pAvatar);
    EXPECT_EQ(m_oEvents.m_pSaveHero, m_pHero);
    EXPECT_TRUE(OnMap(map, own));
    EXPECT_EQ(own->m_fX, kStartX + 100);
    EXPECT_EQ(own->m_pAITarget, m_pAvatar);
    // The town player's pets stay in town.
    EXPECT_TRUE(OnMap(m_pTown, m_apPet[0]));
    EXPECT_TRUE(OnMap(m_pTown, m_apPet[1]));
    // The events state keeps its avatar on leaving.
    m_oEvents.OnRealse();
    EXPECT_EQ(map->m_pCtrlRole, m_pHero);
    EXPECT_EQ(m_oEvents.GetPlayerAvatar(), m_pAvatar);
}

TEST_F(Avatar, IsIgnoredOutsideEdition100) {
    g_wChannelNum = EDITION_KO;
    m_oIZ.SetPlayerAvatar(m_pAvatar);
    m_oEvents.SetPlayerAvatar(m_pAvatar);
    EXPECT_EQ(m_oIZ.GetPlayerAvatar(), nullptr);
    EXPECT_EQ(m_oEvents.GetPlayerAvatar(), nullptr);
}

// The whole game reloads in the dungeon, as the manager does it: the map is
// emptied, its roles go back to their pools, and every state reloads. No
// state may keep a role of before: the next entry plays the town's new player.
TEST_F(Avatar, AReloadForgetsTheMapTheSavedHeroAndTheAvatar) {
    for (uint8_t n : {XGameStateManger::GS_INSTZONE, XGameStateManger::GS_EVENTSIZ}) {
        SCOPED_TRACE(int(n));
        XGameSateBase* base = XGameStateManger::GetGameState(n);
        XRole* player = Role(3, 0, kTownX);
        m_pTown->SetControl(player);
        if (n == XGameStateManger::GS_INSTZONE) {
            m_oIZ.SetPlayerAvatar(m_pAvatar);
        } else {
            m_oEvents.SetPlayerAvatar(m_pAvatar);
        }
        ASSERT_EQ(base->OnInit(), 1);
        XMap* map = n == XGameStateManger::GS_INSTZONE ? static_cast<XMap*>(m_oIZ.GetMap()) : m_oEvents.GetMap();
        map->ClearAllMapobj();
        for (XGameSateBase* each : XGameStateManger::m_GameState)
            if (each && each != &m_oCity) each->OnReLoad();
        EXPECT_EQ(m_oIZ.GetMap(), nullptr);
        EXPECT_EQ(m_oEvents.GetMap(), nullptr);
        for (XRole* kept : {m_oIZ.m_pSaveHero, m_oIZ.m_pAvatar, m_oEvents.m_pSaveHero, m_oEvents.m_pAvatar})
            EXPECT_EQ(kept, nullptr);
        // A new player in town after the reload.
        XRole* fresh = Role(3, 0, kTownX);
        m_pTown->SetControl(fresh);
        ASSERT_EQ(base->OnInit(), 1);
        map = n == XGameStateManger::GS_INSTZONE ? static_cast<XMap*>(m_oIZ.GetMap()) : m_oEvents.GetMap();
        EXPECT_EQ(map->m_pCtrlRole, fresh);
        EXPECT_TRUE(OnMap(map, fresh));
        map->ClearAllMapobj();
        base->OnReLoad();
        m_pAvatar = Take();
        m_pAvatar->SetTypeB(3);
    }
}

}  // namespace
