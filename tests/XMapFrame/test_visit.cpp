// What a drawn frame does besides drawing: the town's visibility pass and its
// player limit, the right edge growing after a stage change, and the frames
// that draw no map at all.
#include "FrameStage.h"

namespace xtest {
namespace {

using MapVisit = FrameStage;

// Puts the whole visibility state in one string, in the order the roles were added, so that a
// failed comparison shows at once which role differs.
std::string Seen(const std::vector<JournalRole*>& roles) {
    std::string seen;
    for (JournalRole* role : roles) seen += role->m_szName + (role->GetEnableSee() ? "+ " : "- ");
    return seen;
}

TEST_F(MapVisit, ATownShowsEveryoneButKind4AndHidesTheOtherPlayersPastItsLimit) {
    struct Case {
        int type;
        uint8_t drawPlayers;
        const char* seen;
    };
    // The limit counts the other players in the order they were added, and the controlled role
    // does not use it up: with a limit of 1, p1 is seen and p2 is not, and with 0 "me" still is.
    // In the TYPE_IZ case the visit leaves the flags alone, so the zeros set below remain.
    const Case cases[] = {
        {XMap::TYPE_TOWN, 50, "me+ p1+ n4- n5+ p2+ "},  // a hidden extra NPC (kind 5) shows again
        {XMap::TYPE_TOWN, 1, "me+ p1+ n4- n5+ p2- "},
        {XMap::TYPE_TOWN, 0, "me+ p1- n4- n5+ p2- "},
        {XMap::TYPE_IZ, 0, "me- p1- n4- n5- p2- "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " limit " << int(c.drawPlayers));
        StageMap map;
        map.m_nType = c.type;
        map.m_byDrawPlayerNum = c.drawPlayers;
        std::vector<std::unique_ptr<JournalRole>> owned;
        std::vector<JournalRole*> roles;
        for (auto name_kind : std::vector<std::pair<const char*, uint8_t>>{{"me", 1}, {"p1", 1}, {"n4", 4}, {"n5", 5}, {"p2", 1}}) {
            owned.push_back(std::make_unique<JournalRole>(m_aJournal, name_kind.first, 0));
            JournalRole& role = *owned.back();
            role.m_byTypeB = name_kind.second;
            map.AddRole(&role);
            // Hidden after joining, so a "+" in the result can only come from the visit.
            role.SetEnableSee(0);
            roles.push_back(&role);
        }
        map.SetControl(roles[0]);
        map.visit();
        EXPECT_EQ(Seen(roles), c.seen);
    }
}

TEST_F(MapVisit, TheRightEdgeGrowsEightPixelsADrawnFrameToItsTargetAndWidensTheCameraScene) {
    // Twenty pixels are missing, so two full steps give 1008 and 1016 and the third is cut to 4 to
    // stop at 1020. The scene height is the top less the bottom, 400 - 100 = 300.
    m_oMap.m_dwRightX = 1000;
    m_oMap.m_dwRightXTarget = 1020;
    m_oMap.m_wTopY = 400;
    m_oMap.m_wBottomY = 100;
    XCamera& camera = *XCamera::Instance();
    std::vector<uint32_t> edges;
    std::vector<int> scenes;
    for (int frame = 0; frame < 4; ++frame) {
        m_oMap.visit();
        edges.push_back(m_oMap.m_dwRightX);
        scenes.push_back(camera.m_nSceneW);
        EXPECT_EQ(camera.m_nSceneH, 300);
    }
    EXPECT_EQ(edges, std::vector<uint32_t>({1008, 1016, 1020, 1020}));
    EXPECT_EQ(scenes, std::vector<int>({1008, 1016, 1020, 1020}));
    m_oMap.OnFrame();  // ticks do not grow it
    EXPECT_EQ(m_oMap.m_dwRightX, 1020u);
}

TEST_F(MapVisit, AHiddenMapAndAnEffectChosenBeforeItsModeDrawNoObjectAndGrowNothing) {
    struct Case {
        uint8_t mapState, shaderType, simpleMode;
        bool draws;
    };
    // Only state 238 stops the edge. Shader type 1 with simple mode 0 draws no object, yet its
    // edge still moves from 0 to 8.
    const Case cases[] = {{238, 0, 0, false}, {0, 1, 0, false}, {0, 0, 0, true}, {0, 0, 255, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mapState) << " " << int(c.shaderType) << " " << int(c.simpleMode));
        m_aJournal.clear();
        StageMap map;
        JournalRole role(m_aJournal, "r", 0);
        map.AddRole(&role);
        // More than one step away from 0, so the 8 expected below is a full step and not the
        // target itself.
        map.m_dwRightXTarget = 16;
        XMap::m_byIZMapState = c.mapState;
        XScrSprite::m_byShaderType = c.shaderType;
        XScrSprite::m_bySimpleMode = c.simpleMode;
        // Drops anything noted since the map was made, leaving only the visit's own entries to
        // compare.
        m_aJournal.clear();
        map.visit();
        EXPECT_EQ(m_aJournal, c.draws ? Journal({"r shadow", "r draw"}) : Journal());
        EXPECT_EQ(map.m_dwRightX, c.mapState == 238 ? 0u : 8u);
    }
}

}  // namespace
}  // namespace xtest
