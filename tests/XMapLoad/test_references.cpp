// What a loaded map holds of the texture objects and the effect pool, and
// that it gives all of it back.
#include <gtest/gtest.h>

#include "MapTownStage.h"
#include "Role/XEffect.h"

namespace xtest {
namespace {

using MapReferences = MapTownStage;

uint32_t EffectsInUse() {
    auto* pool = XMemPool<XEffect>::GetMemPoolInst();
    return pool->GetCapacity() - pool->GetFreeCount();
}

// References of the town's four pictures.
std::vector<uint32_t> TownRefs() {
    std::vector<uint32_t> refs;
    for (uint16_t row : {kSkyTex, kHillsTex, kGroundTex, kFrontTex}) refs.push_back(XDrawTex::m_oapTex[row]->m_dwRef);
    return refs;
}

TEST_F(MapReferences, EachCopyHoldsOneReferenceAndResetGivesThemBack) {
    const std::vector<uint32_t> none{0, 0, 0, 0};
    const std::vector<uint32_t> town{1, 6, 20, 10};
    const uint32_t effects = EffectsInUse();
    RecordingMapPtr map = Load(kTownMap);
    EXPECT_EQ(TownRefs(), town);
    EXPECT_EQ(EffectsInUse(), effects + 2);  // the decoration effect and the marker
    ASSERT_NE(Tex(kHillsTex).m_pSprite, nullptr);  // the first reference loaded it
    EXPECT_TRUE(map->InitByID(kTownMap));  // a reload starts with a reset
    EXPECT_EQ(TownRefs(), town);
    EXPECT_EQ(EffectsInUse(), effects + 2);
    map->Reset();
    EXPECT_EQ(TownRefs(), none);
    EXPECT_EQ(Tex(kHillsTex).m_pSprite, nullptr);  // the last one released it
    EXPECT_EQ(EffectsInUse(), effects + 1);  // the marker stays
    EXPECT_TRUE(map->InitByID(kTownMap));
    map.reset();
    EXPECT_EQ(TownRefs(), none);
    EXPECT_EQ(EffectsInUse(), effects);
}

TEST_F(MapReferences, AnEntryWithoutATextureObjectTakesNoReference) {
    // The picture's row is there but the object is not (the table reader
    // made none): the copies are placed and hold nothing.
    XDrawTex* hills = std::exchange(XDrawTex::m_oapTex[kHillsTex], nullptr);
    RecordingMapPtr map = Load(kTownMap);
    EXPECT_EQ(map->m_anSpriteNum[kHillsLayer], 6);
    map.reset();
    XDrawTex::m_oapTex[kHillsTex] = hills;
    EXPECT_EQ(hills->m_dwRef, 0u);
    EXPECT_EQ(TownRefs(), (std::vector<uint32_t>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace xtest
