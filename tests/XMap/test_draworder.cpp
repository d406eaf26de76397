// The depth order of the object list and the two drawing passes.
#include <gtest/gtest.h>

#include <memory>

#include "MapStage.h"

namespace {

using xtest::JournalRole;
using xtest::MapStage;

class DrawOrder : public MapStage {
protected:
    JournalRole& Add(const char* name, float y, uint8_t drawClass = 0) {
        m_aRoles.push_back(std::make_unique<JournalRole>(m_aJournal, name));
        JournalRole& role = *m_aRoles.back();
        role.m_fY = y;
        role.m_byDrawClass = drawClass;
        m_oMap.AddRole(&role);
        return role;
    }
    std::string Order() const {
        std::string text;
        for (XMapObj* obj = m_oMap.m_pHead; obj; obj = obj->m_pLinkNext)
            text += static_cast<JournalRole*>(obj)->m_szName + " ";
        return text;
    }

    std::vector<std::unique_ptr<JournalRole>> m_aRoles;
};

TEST_F(DrawOrder, FirstClassLeadsLastClassTrailsAndTheRestGoFromTheBackLargerYFirst) {
    struct Case {
        std::vector<std::pair<float, uint8_t>> objs;  // y and draw class, named a, b, c ... in list order
        const char* order;
    };
    const Case cases[] = {
        {{{10, 0}, {30, 0}, {20, 0}}, "b c a "},
        {{{10, 0}, {10, 0}, {30, 0}, {10, 0}}, "c a b d "},  // equal depths keep their order
        {{{99, 2}, {10, 0}, {50, 0}}, "c b a "},             // last whatever its depth
        {{{5, 2}, {1, 2}, {10, 0}}, "c a b "},
        {{{10, 0}, {0, 1}, {90, 0}, {0, 1}}, "d b c a "},    // the first ones, each put at the head
        {{{0, 1}, {0, 2}, {0, 1}}, "c a b "},                // no ordinary object
        {{{0, 7}, {30, 3}}, "b a "},                         // other classes go by depth
        {{{5, 2}}, "a "},
    };
    for (const Case& c : cases) {
        m_aRoles.clear();
        std::string name = "a";
        for (const auto& obj : c.objs) {
            Add(name.c_str(), obj.first, obj.second);
            ++name[0];
        }
        m_oMap.SortMapObj();
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(m_oMap.m_dwCount, c.objs.size());
        EXPECT_EQ(m_oMap.m_pTail->m_pLinkNext, nullptr);
        EXPECT_EQ(m_oMap.m_pHead->m_pLinkPrev, nullptr);
    }
}

TEST_F(DrawOrder, TheFrameSortsAndTheDrawGoesShadowsFirstThenObjectsInThatOrder) {
    Add("near", 80);
    Add("top", 0, 2);
    Add("far", 20);
    m_oMap.OnFrame();
    m_aJournal.clear();
    m_oMap.visit();
    const xtest::Journal expected = {"near shadow", "far shadow", "top shadow",
                                     "near draw",   "far draw",   "top draw"};
    EXPECT_EQ(m_aJournal, expected);
}

}  // namespace
