// The list: children stacked from the top edge down or from the left edge
// across, its size following running totals of its content, a maximum that
// drops the oldest child, and children kept instead of cleaned up.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ContainerStage.h"

namespace {

using xtest::Place;
using List = xtest::ContainerStage;

// One stacking case: a list of a given style, size and offset is filled and drawn, then checked
// for its own size, its content totals and its children's places. Pairs are x and y, or width and
// height.
struct StackCase {
    const char* what;
    uint8_t style;
    Place size;    // before the children
    // Along the stacking direction the offset is the gap before each child, the first included;
    // across it, a single indent shared by all children.
    Place offset;
    std::vector<Place> children;  // sizes
    Place grown;
    // What GetChildSize reports: along the stacking direction the sum of each child plus its gap,
    // across it the largest child without the indent. Three 40-high children with a gap of 5 give
    // 135; a 70-wide child indented by 3 still gives 70.
    Place content;
    // In list order, with y growing upwards: in a list 200 high with a gap of 5, the first 40-high
    // child lies at 200 - 5 - 40 = 155 and the next at 155 - 5 - 40 = 110.
    std::vector<Place> places;
};

TEST_F(List, ChildrenHangFromTheTopEdgeOrRunFromTheLeftAndTheListGrowsToThem) {
    const StackCase cases[] = {
        {"room to spare", XList::VERTICAL, {60, 200}, {0, 5}, {{50, 40}, {50, 40}, {50, 40}}, {60, 200}, {50, 135},
         {{0, 155}, {0, 110}, {0, 65}}},
        {"growing", XList::VERTICAL, {60, 100}, {0, 0}, {{50, 40}, {50, 40}, {50, 40}}, {60, 120}, {50, 120},
         {{0, 80}, {0, 40}, {0, 0}}},
        {"the widest child sets the width", XList::VERTICAL, {0, 0}, {3, 0}, {{20, 10}, {70, 10}}, {70, 20},
         {70, 20}, {{3, 10}, {3, 0}}},
        {"across", XList::HORIZONTAL, {0, 50}, {5, 2}, {{30, 10}, {20, 40}}, {60, 50}, {60, 40},
         {{5, 2}, {40, 2}}},
    };
    for (const StackCase& c : cases) {
        XList* list = MakeList(c.size.first, c.size.second);
        list->m_byStyle = c.style;
        list->m_fOffsetX = c.offset.first;
        list->m_fOffsetY = c.offset.second;
        for (const Place& child : c.children) Make(0, 0, child.first, child.second, list);
        // Adding children leaves the update flag set; the places are compared only after the draw.
        EXPECT_EQ(list->m_byUpdate, 1) << c.what;
        Draw(*list);
        EXPECT_EQ(SizeOf(*list), c.grown) << c.what;
        float w = 0, h = 0;
        list->GetChildSize(w, h);
        EXPECT_EQ(Place(w, h), c.content) << c.what;
        EXPECT_EQ(Places(*list), c.places) << c.what;
        list->Cleanup();
    }
}

TEST_F(List, AFullListDropsItsHeadForANewChild) {
    XList* list = MakeList(50, 0);
    list->m_nMaxChild = 3;
    std::vector<XBaseWindow*> children = Fill(list, 3, 50, 40);
    // Counted with the list already full, so that the comparison below covers only the exchange of
    // one child for another.
    const uint32_t freeBefore = FreeWindows();
    XBaseWindow* fourth = Make(0, 0, 50, 40, list);
    EXPECT_EQ(list->m_dwCount, 3u);
    EXPECT_EQ(list->m_pHead, children[1]);
    EXPECT_EQ(list->m_pTail, fourth);
    EXPECT_EQ(children[0]->m_pLinkOwner, nullptr);
    EXPECT_EQ(FreeWindows(), freeBefore) << "one out for the new child, the head back";
    // The dropped head leaves the running total too: 4 x 40 - 40 = 120.
    float w = 0, h = 0;
    list->GetChildSize(w, h);
    EXPECT_EQ(h, 120);
    Draw(*list);
    EXPECT_EQ(Places(*list), (std::vector<Place>{{0, 80}, {0, 40}, {0, 0}}));
}

// With a maximum of one, the child offered is also the oldest, the one a full list would drop to
// make room.
TEST_F(List, AFullListOfferedItsOwnHeadAgainKeepsIt) {
    XList* list = MakeList();
    list->m_nMaxChild = 1;
    XBaseWindow* only = Make(0, 0, 10, 10, list);
    const uint32_t freeBefore = FreeWindows();
    EXPECT_TRUE(list->AddChild(only));
    EXPECT_EQ(FreeWindows(), freeBefore) << "not cleaned up";
    EXPECT_EQ(list->m_pHead, only);
    EXPECT_EQ(list->m_dwCount, 1u);
}

TEST_F(List, NoMaximumAndAMaximumOfNoneLimitNothing) {
    for (int32_t maximum : {XList::NO_LIMIT, 0}) {
        XList* list = MakeList();
        list->m_nMaxChild = maximum;
        Fill(list, 5, 10, 10);
        EXPECT_EQ(list->m_dwCount, 5u) << maximum;
        list->Cleanup();
    }
}

TEST_F(List, WithoutTheReleaseFlagChildrenTakenOutAreKept) {
    XList* list = MakeList();
    list->m_byRelease = 0;
    std::vector<XBaseWindow*> children = Fill(list, 3, 10, 10);
    // Taken while all three children are out, so an unchanged count means that neither DelChild
    // nor Clear gave one back.
    const uint32_t freeBefore = FreeWindows();
    EXPECT_TRUE(list->DelChild(children[0]));
    list->Clear();
    EXPECT_EQ(FreeWindows(), freeBefore);
    for (XBaseWindow* child : children) EXPECT_EQ(child->m_pLinkOwner, nullptr);
}

TEST_F(List, WithTheReleaseFlagDelChildAndClearGiveChildrenBackAndClearEmptiesTheTotals) {
    const uint32_t freeAtStart = FreeWindows();
    XList* list = MakeList();
    // A minimum size: after one child leaves, the content is 10 x 30, so the width is held at 15
    // while the height follows the content to 30.
    list->SetCalSize(15, 25);
    std::vector<XBaseWindow*> children = Fill(list, 4, 10, 10);
    EXPECT_FALSE(list->DelChild(Make(0, 0, 1, 1))) << "not a child";
    EXPECT_TRUE(list->DelChild(children[1]));
    float w = 0, h = 0;
    list->GetChildSize(w, h);
    EXPECT_EQ(Place(w, h), Place(10, 30));
    EXPECT_EQ(SizeOf(*list), Place(15, 30));
    list->Clear();
    EXPECT_EQ(FreeWindows(), freeAtStart - 1) << "all but the stranger";
    list->GetChildSize(w, h);
    EXPECT_EQ(Place(w, h), Place(0, 0));
    EXPECT_EQ(SizeOf(*list), Place(15, 25));
    list->SetCalSize(0, 0);
    // Clearing the list again, though it is already empty, brings its size down to the new minimum
    // of zero.
    list->Clear();
    EXPECT_EQ(SizeOf(*list), Place(0, 0));
}

TEST_F(List, AHorizontalListShrinksToItsContentWhenAChildLeaves) {
    XList* list = MakeList(0, 10);
    list->m_byStyle = XList::HORIZONTAL;
    list->m_fOffsetX = 2;
    std::vector<XBaseWindow*> children = Fill(list, 3, 20, 10);
    // Three children of 20, each with a gap of 2, make 66 before any draw; taking one out leaves
    // 44.
    EXPECT_EQ(SizeOf(*list), Place(66, 10));
    list->DelChild(children[2]);
    EXPECT_EQ(SizeOf(*list), Place(44, 10));
    Draw(*list);
    EXPECT_EQ(Places(*list), (std::vector<Place>{{2, 0}, {24, 0}}));
}

TEST_F(List, TheTotalsCountAChildWhoseLinkIsRefused) {
    XList* list = MakeList();
    XList* other = MakeList();
    XBaseWindow* theirs = Make(0, 0, 10, 40, other);
    XBaseWindow* mine = Make(0, 0, 10, 10, list);
    // The place belongs to this list but the child is linked in another, so the link is refused
    // and the count stays at 1, while the height total still grows by 40.
    EXPECT_FALSE(list->InsertChild(mine, theirs));
    EXPECT_FALSE(list->InsertChild(nullptr, Make(0, 0, 10, 40)));
    EXPECT_EQ(list->m_dwCount, 1u);
    float w = 0, h = 0;
    list->GetChildSize(w, h);
    EXPECT_EQ(h, 50) << "10 of its own and 40 of the refused one, none of the null place";
}

}  // namespace
