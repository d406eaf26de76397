// The depth sort over many ticks and at the limit of its fixed arrays.
#include "FrameStage.h"

namespace xtest {
namespace {

class MapSort : public FrameStage {
protected:
    ~MapSort() override {
        while (m_oMap.m_pHead) m_oMap.XLM_DelLinkItem(m_oMap.m_pHead);
    }
    // `count` objects of one draw class, named in list order, the list's y
    // rising so that a sort by depth turns it round.
    void Fill(uint32_t count, uint8_t drawClass) {
        for (uint32_t i = 0; i < count; ++i) {
            m_aDots.push_back(std::make_unique<Dot>(int(m_aDots.size()), float(i), drawClass));
            m_oMap.AddMapObj(m_aDots.back().get());
        }
    }
    std::vector<int> Order() const {
        std::vector<int> names;
        for (XMapObj* obj = m_oMap.m_pHead; obj; obj = obj->m_pLinkNext) names.push_back(static_cast<Dot*>(obj)->m_nName);
        return names;
    }

    std::vector<std::unique_ptr<Dot>> m_aDots;
};

TEST_F(MapSort, TwoFirstObjectsSwapEveryTickWhileTheOthersKeepTheirDepthOrder) {
    Fill(2, 1);
    Fill(2, 0);
    Fill(1, 2);
    std::vector<std::vector<int>> ticks;
    for (int tick = 0; tick < 3; ++tick) {
        m_oMap.OnFrame();
        ticks.push_back(Order());
    }
    const std::vector<std::vector<int>> expected = {{1, 0, 3, 2, 4}, {0, 1, 3, 2, 4}, {1, 0, 3, 2, 4}};
    EXPECT_EQ(ticks, expected);
}

TEST_F(MapSort, ADrawClassOverItsArraysIsLeftAsItWasWithALogAndTheListStaysWhole) {
    struct Case {
        uint32_t count;
        uint8_t drawClass;
        bool sorted;
    };
    const Case cases[] = {
        {XMap::SORT_SLOTS, 0, true},      {XMap::SORT_SLOTS + 1, 0, false}, {XMap::SORT_SLOTS + 1, 1, false},
        {XMap::SORT_SLOTS + 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " of class " << int(c.drawClass));
        while (m_oMap.m_pHead) m_oMap.XLM_DelLinkItem(m_oMap.m_pHead);
        m_aDots.clear();
        LogCapture log;
        Fill(1, 2);  // a last one first in the list: any sort moves it
        Fill(c.count, c.drawClass);
        const std::vector<int> before = Order();
        m_oMap.SortMapObj();
        EXPECT_EQ(Order() != before, c.sorted);
        EXPECT_EQ(m_oMap.m_dwCount, c.count + 1);
        EXPECT_EQ(Order().size(), c.count + 1);
        EXPECT_EQ(log.contains("[XMap::SortMapObj] draw class [" + std::to_string(c.drawClass) + "] over [1024] objects, not sorted!"),
                  !c.sorted);
    }
}

TEST_F(MapSort, AFullDepthClassBesideFullFirstAndLastClassesSortsThemAll) {
    Fill(XMap::SORT_SLOTS, 2);
    Fill(XMap::SORT_SLOTS, 0);
    Fill(XMap::SORT_SLOTS, 1);
    m_oMap.SortMapObj();
    const std::vector<int> order = Order();
    ASSERT_EQ(order.size(), 3u * XMap::SORT_SLOTS);
    const int n = XMap::SORT_SLOTS;
    EXPECT_EQ(order.front(), 3 * n - 1);        // the first ones, reversed
    EXPECT_EQ(order[size_t(n)], 2 * n - 1);     // then the deepest ordinary one
    EXPECT_EQ(order[size_t(2 * n - 1)], n);     // down to the nearest
    EXPECT_EQ(order[size_t(2 * n)], 0);         // the last ones in their order
    EXPECT_EQ(order.back(), n - 1);
}

}  // namespace
}  // namespace xtest
