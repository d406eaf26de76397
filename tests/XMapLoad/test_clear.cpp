// Emptying a map for a state change or a reload, the controlled role, and the
// map's links to objects that go back to their pools.
#include <gtest/gtest.h>

#include <memory>

#include "XCamera/XCamera.h"
#include "XMap/MapStage.h"

namespace xtest {
namespace {

// Checks what a map lets go of when it is emptied and when an object it points to returns to its
// pool. The fixture links seven objects into one map around a controlled role, and its tests
// compare what stays listed with the leave and cleanup entries journalled on the way. The
// MapForget cases build their own maps instead, point fields straight at pooled objects, give
// those back and read the fields again. The camera and the joystick's role are shared by every
// map, so they are checked beside the map's own state.
class MapClear : public MapStage {
protected:
    MapClear() {
        XCamera& camera = *XCamera::Instance();
        camera.SetViewSize(1000, 600);
        camera.SetSceneWidth(0, 0, 3000, 600);
        m_oMap.SetControl(&m_oCtrl);
        m_oCtrl.m_byTypeB = 1;
        m_oCtrl.m_fX = 2000;
        // These two links are what ties a pet to the controlled role: pet1 and pet2 survive
        // ClearMapObj, while otherpet, linked to nobody here, leaves.
        m_oCtrl.m_apElf[0] = &m_oPet1;
        m_oCtrl.m_apElf[1] = &m_oPet2;
        m_oPet1.m_byTypeB = m_oPet2.m_byTypeB = 2;
        m_oOther.m_byTypeB = 1;
        m_oOtherPet.m_byTypeB = 3;
        m_oMonster.m_byTypeB = 9;
        // The lists and journals expected below follow this order of adding.
        for (XMapObj* obj : std::initializer_list<XMapObj*>{&m_oMonster, &m_oPet1, &m_oCtrl, &m_oOther, &m_oSpark,
                                                             &m_oOtherPet, &m_oPet2})
            m_oMap.AddMapObj(obj);
        m_oMap.CollideReg(XMap::COLLIDE_BODY, 1, m_oMonster.Body());
        m_aJournal.clear();
    }
    ~MapClear() override {
        while (m_oMap.m_pHead) m_oMap.DelMapObj(m_oMap.m_pHead);
        XCamera::Instance()->m_fX = 0;
    }

    std::vector<XMapObj*> Listed() const {
        std::vector<XMapObj*> objs;
        for (XMapObj* obj = m_oMap.m_pHead; obj; obj = obj->m_pLinkNext) objs.push_back(obj);
        return objs;
    }

    JournalRole m_oCtrl{m_aJournal, "ctrl", 0};
    JournalRole m_oPet1{m_aJournal, "pet1", 0};
    JournalRole m_oPet2{m_aJournal, "pet2", 0};
    JournalRole m_oOther{m_aJournal, "other", 0};
    JournalRole m_oOtherPet{m_aJournal, "otherpet", 0};
    JournalRole m_oMonster{m_aJournal, "monster"};
    JournalEffect m_oSpark{m_aJournal, "spark", nullptr};
};

TEST_F(MapClear, ClearMapObjKeepsTheControlledRoleAndItsPetsAndCleansUpAllButPlayers) {
    m_oMap.ClearMapObj();
    EXPECT_EQ(Listed(), (std::vector<XMapObj*>{&m_oPet1, &m_oCtrl, &m_oPet2}));
    // Players and their pets leave without going back to a pool; the others are cleaned up.
    EXPECT_EQ(m_aJournal, (Journal{"monster leave", "monster cleanup", "other leave", "otherpet leave"}));
    // The effect adds nothing to the journal above, so its cleared owner is the sign that it left.
    EXPECT_EQ(m_oSpark.m_pLinkOwner, nullptr);
    EXPECT_EQ(m_oMap.GetAreaCount(XMap::COLLIDE_BODY, 1), 0);
    // The camera takes its step toward the role at once: a quarter of the way to 30 short of it.
    EXPECT_FLOAT_EQ(XCamera::Instance()->m_fX, (0 + (0 + 1470) / 2.0f) / 2.0f);
}

TEST_F(MapClear, WithoutAControlledRoleOnlyTheCollisionListsEmpty) {
    m_oMap.SetControl(nullptr);
    EXPECT_EQ(XJoystick::m_opCtrlRole, nullptr);
    m_oMap.ClearMapObj();
    m_oMap.ClearAllMapobj();
    EXPECT_EQ(Listed().size(), 7u);
    EXPECT_TRUE(m_aJournal.empty());
    EXPECT_EQ(m_oMap.GetAreaCount(XMap::COLLIDE_BODY, 1), 0);
    EXPECT_EQ(XCamera::Instance()->m_fX, 0.0f);
}

TEST_F(MapClear, ClearAllMapobjCleansUpEveryObjectAndForgetsTheRoles) {
    m_oMap.m_apNpc[3] = &m_oMonster;
    m_oMap.m_byNpcNum = 4;
    m_oMap.m_pTouchRole = &m_oMonster;
    EXPECT_EQ(XJoystick::m_opCtrlRole, &m_oCtrl);
    m_oMap.ClearAllMapobj();
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(m_aJournal, (Journal{"monster leave", "monster cleanup", "pet1 leave", "pet1 cleanup", "ctrl leave",
                                   "ctrl cleanup", "other leave", "other cleanup", "otherpet leave", "otherpet cleanup",
                                   "pet2 leave", "pet2 cleanup"}));
    EXPECT_EQ(m_oMap.m_pCtrlRole, nullptr);
    EXPECT_EQ(m_oMap.m_pTouchRole, nullptr);
    EXPECT_EQ(XJoystick::m_opCtrlRole, nullptr);
    EXPECT_EQ(m_oMap.m_apNpc[3], nullptr);
    // The number bounds the slots in use and does not count live NPCs, so it stays at 4 although
    // slot 3 is now null.
    EXPECT_EQ(m_oMap.m_byNpcNum, 4);
    EXPECT_EQ(m_oMap.GetAreaCount(XMap::COLLIDE_BODY, 1), 0);
}

TEST(MapForget, AnObjectBackInItsPoolIsForgottenByEveryMap) {
    XMap town, dungeon;
    XRole* npc = XMemPool<XRole>::TakeFromPool();
    XRole* player = XMemPool<XRole>::TakeFromPool();
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(player, nullptr);
    town.m_apNpc[2] = npc;
    town.m_byNpcNum = 3;
    town.m_pTouchRole = npc;
    town.SetControl(player);
    dungeon.m_apNpc[0] = npc;
    // Set directly rather than through SetControl, which would also replace the player as the
    // joystick's role.
    dungeon.m_pCtrlRole = npc;
    // The NPC was never added to either map's object list, so forgetting it cannot depend on being
    // listed.
    npc->Cleanup();
    EXPECT_EQ(town.m_apNpc[2], nullptr);
    EXPECT_EQ(town.m_byNpcNum, 3);
    EXPECT_EQ(town.m_pTouchRole, nullptr);
    EXPECT_EQ(town.m_pCtrlRole, player);
    EXPECT_EQ(dungeon.m_apNpc[0], nullptr);
    EXPECT_EQ(dungeon.m_pCtrlRole, nullptr);
    player->Cleanup();
    EXPECT_EQ(town.m_pCtrlRole, nullptr);
    EXPECT_EQ(XJoystick::m_opCtrlRole, nullptr);
}

TEST(MapForget, AMarkerBackInItsPoolIsForgotten) {
    struct Case {
        const char* how;
        void (*giveBack)(XEffect*);
    };
    const Case cases[] = {
        {"cleanup", [](XEffect* effect) { effect->Cleanup(); }},
        {"game effect", [](XEffect* effect) { effect->DelGameEffect(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        XMap town;
        town.m_pMarkerEff = XEffect::CreateGameEffect(0, 0, 26050);
        ASSERT_NE(town.m_pMarkerEff, nullptr);
        // A non-zero value, so that the reset to 0 along with the pointer can be seen.
        town.m_byShowMarker = 255;
        c.giveBack(town.m_pMarkerEff);
        EXPECT_EQ(town.m_pMarkerEff, nullptr);
        EXPECT_EQ(town.m_byShowMarker, 0);
    }
}

}  // namespace
}  // namespace xtest
