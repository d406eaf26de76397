// The paged grid: where its children go and how large it grows, when it lays
// them out again, what it reads from a layout element and what it gives back
// to the pools.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ContainerStage.h"

namespace {

using xtest::Place;
using Grid = xtest::ContainerStage;

// The tests fill a pooled grid with plain windows, usually 50 x 40, draw it and compare the size
// and the children's places with worked values. Changing the child list or the minimum size raises
// m_byUpdate, and the next draw or UpdatePosition does the layout and lowers it. Settings written
// straight to the fields therefore show only after something else raises the mark. Places have y
// growing upwards, so the first row has the largest y. Counts of free pool windows show whether
// children were given back.
struct LayoutCase {
    const char* what;
    int children;
    uint32_t columns;
    uint32_t rows;
    float offset;  // x and y
    Place minimum;
    Place size;
    std::vector<Place> places;
};

TEST_F(Grid, PagesOfRowsHangFromTheTopEdgeAndTheGridGrowsToThemOrItsMinimum) {
    // In the first case the offset of 10 makes each 50 x 40 child take a 60 x 50 cell. A page
    // holds 3 x 2 = 6 children, so the seventh opens a second page at x = 180 + 10 = 190, and the
    // size is 2 x 180 by 2 x 50. Rows are measured down from the top: with the minimum height of
    // 150 the first row sits at 150 - 50 = 100 instead of 50. In the last case the width uses
    // 4294967296 because a float cannot hold 4294967295 and rounds up to it.
    const LayoutCase cases[] = {
        {"two pages", 7, 3, 2, 10, {0, 0}, {360, 100},
         {{10, 50}, {70, 50}, {130, 50}, {10, 0}, {70, 0}, {130, 0}, {190, 50}}},
        {"one page of the default rows", 4, 3, 10000, 10, {0, 0}, {180, 100},
         {{10, 50}, {70, 50}, {130, 50}, {10, 0}}},
        {"a larger minimum", 4, 3, 10000, 10, {400, 150}, {400, 150},
         {{10, 100}, {70, 100}, {130, 100}, {10, 50}}},
        // 3 x 1431655766 wraps to 2 in 32 bits: pages of two children.
        {"a page count past 32 bits", 4, 3, 1431655766u, 0, {0, 0}, {150, 80},
         {{0, 40}, {50, 40}, {100, 40}, {0, 0}}},
        // And to 1 here: a page for each child.
        {"the largest numbers", 3, 4294967295u, 4294967295u, 0, {0, 0}, {50.0f * 4294967296.0f, 40},
         {{0, 0}, {50, 0}, {100, 0}}},
    };
    for (const LayoutCase& c : cases) {
        XDataGrid* grid = MakeGrid();
        grid->m_dwColum = c.columns;
        grid->m_dwRow = c.rows;
        grid->m_fOffsetX = grid->m_fOffsetY = c.offset;
        grid->SetCalSize(c.minimum.first, c.minimum.second);
        Fill(grid, c.children, 50, 40);
        Draw(*grid);
        EXPECT_EQ(SizeOf(*grid), c.size) << c.what;
        EXPECT_EQ(Places(*grid), c.places) << c.what;
        EXPECT_EQ(grid->m_byUpdate, 0) << c.what;
        grid->Cleanup();
    }
}

TEST_F(Grid, NoColumnsRowsOrPagesLeaveTheChildrenWhereTheyAre) {
    // One field is zeroed per turn while the other two keep their defaults, so each zero must stop
    // the layout by itself.
    for (uint32_t XDataGrid::*field : {&XDataGrid::m_dwColum, &XDataGrid::m_dwRow, &XDataGrid::m_dwPage}) {
        XDataGrid* grid = MakeGrid(20, 20);
        Make(3, 4, 50, 40, grid);
        grid->*field = 0;
        Draw(*grid);
        EXPECT_EQ(Places(*grid), (std::vector<Place>{{3, 4}}));
        EXPECT_EQ(SizeOf(*grid), Place(20, 20));
        grid->Cleanup();
    }
}

TEST_F(Grid, EveryChangeOfTheChildListAndNothingElseLaysTheGridOutAgain) {
    XDataGrid* grid = MakeGrid();
    grid->m_dwColum = 3;
    std::vector<XBaseWindow*> children = Fill(grid, 3, 50, 40);
    // This draw lowers the mark left by filling the grid, so the mark checked below can only come
    // from InsertChild.
    Draw(*grid);
    XBaseWindow* inserted = Make(0, 0, 50, 40);
    ASSERT_TRUE(grid->InsertChild(children[0], inserted));
    EXPECT_EQ(grid->m_byUpdate, 1);
    Draw(*grid);
    EXPECT_EQ(Places(*grid), (std::vector<Place>{{0, 40}, {50, 40}, {100, 40}, {0, 0}}));
    // All the children have the same size, so the places alone cannot tell their order; the link
    // shows that the new window went in right after the first child.
    EXPECT_EQ(grid->m_pHead->m_pLinkNext, inserted);

    grid->m_dwColum = 2;  // as a script sets it: no mark
    Draw(*grid);
    EXPECT_EQ(Places(*grid), (std::vector<Place>{{0, 40}, {50, 40}, {100, 40}, {0, 0}})) << "until the list changes";
    // The new child raises the mark, and the column count of 2 takes effect with it: five children
    // make three rows, 120 high, at y = 80, 40 and 0.
    grid->AddToHead(Make(0, 0, 50, 40));
    Draw(*grid);
    EXPECT_EQ(Places(*grid), (std::vector<Place>{{0, 80}, {50, 80}, {0, 40}, {50, 40}, {0, 0}}));
}

TEST_F(Grid, DeletingAChildCleansItUpAndAWindowOfAnotherListIsLeftAlone) {
    XDataGrid* grid = MakeGrid();
    std::vector<XBaseWindow*> children = Fill(grid, 2, 50, 40);
    XBaseWindow* stranger = Make(0, 0, 10, 10);
    Draw(*grid);
    // Taken after the stranger is made and the mark is lowered, so the refused deletions must
    // change neither the count nor the mark.
    const uint32_t freeBefore = FreeWindows();
    EXPECT_FALSE(grid->DelChild(stranger));
    EXPECT_FALSE(grid->DelChild(nullptr));
    EXPECT_EQ(grid->m_byUpdate, 0);
    EXPECT_EQ(FreeWindows(), freeBefore);
    EXPECT_TRUE(grid->DelChild(children[0]));
    EXPECT_EQ(FreeWindows(), freeBefore + 1);
    EXPECT_EQ(grid->m_dwCount, 1u);
    EXPECT_EQ(grid->m_byUpdate, 1);
}

TEST_F(Grid, AChildCleanedUpByItselfLeavesTheGridAndIsCleanedOnce) {
    std::vector<std::string> trace;
    // The probe is a local object, not a pooled window, so it has to be out of the grid before the
    // stage cleans the grid up with whatever it still holds.
    xtest::Probe probe(trace, "p");
    XDataGrid* grid = MakeGrid();
    grid->AddChild(&probe);
    trace.clear();
    probe.Cleanup();
    EXPECT_EQ(trace, std::vector<std::string>{"p.cleanup"});
    EXPECT_EQ(grid->m_dwCount, 0u);
    EXPECT_EQ(probe.m_pLinkOwner, nullptr);
}

TEST_F(Grid, ClearGivesEveryChildBackToItsPoolAndShrinksToTheMinimum) {
    const uint32_t freeAtStart = FreeWindows();
    XDataGrid* grid = MakeGrid();
    grid->SetCalSize(30, 20);
    Fill(grid, 5, 50, 40);
    Draw(*grid);
    // With the default single column, five children stack to 50 x 200, above the minimum both
    // ways, so the later 30 x 20 must come from Clear. It does not wait for a draw and leaves no
    // mark behind.
    EXPECT_EQ(SizeOf(*grid), Place(50, 200));
    grid->Clear();
    EXPECT_EQ(FreeWindows(), freeAtStart);
    EXPECT_EQ(grid->m_dwCount, 0u);
    EXPECT_EQ(SizeOf(*grid), Place(30, 20));
    EXPECT_EQ(grid->m_byUpdate, 0);
    grid->Clear();  // empty: nothing
    EXPECT_EQ(FreeWindows(), freeAtStart);
}

TEST_F(Grid, TheMinimumRaisesTheSizeOnlyWhenSmallerAndEachRaiseMarksTheGrid) {
    XDataGrid* grid = MakeGrid(100, 10);
    grid->SetCalSize(50, 30);
    EXPECT_EQ(grid->m_byUpdate, 1);
    grid->UpdatePosition();
    float w = 0, h = 0;
    // GetChildSize answers with the height of 10 not yet raised, and SizeOf, read after it, with
    // 30. The width stays 100 because it already exceeds the minimum of 50.
    grid->GetChildSize(w, h);
    EXPECT_EQ(Place(w, h), Place(100, 10)) << "as it is";
    EXPECT_EQ(SizeOf(*grid), Place(100, 30));
    EXPECT_EQ(grid->m_byUpdate, 1);
    // This pass lowers the mark set by the raise. CmpCalSize then finds 100 x 30 no smaller than
    // 50 x 30 and leaves the mark down.
    grid->UpdatePosition();
    grid->CmpCalSize();
    EXPECT_EQ(grid->m_byUpdate, 0) << "nothing to raise";
}

struct XmlCase {
    const char* attrs;
    bool loaded;
    uint32_t columns, rows, pages;
};

TEST_F(Grid, ALayoutElementNeedsColumnsRowsAndPagesAndGivesItsSizeAsTheMinimum) {
    // The attributes are taken in the order colum, row, page, and reading stops at the first that
    // is missing or not a number. What was read before stays stored and the rest keep their
    // defaults: without colum the given row of 2 is never reached and 10000 remains, while without
    // page both 4 and 2 are kept.
    const XmlCase cases[] = {
        {R"(colum="4" row="2" page="3")", true, 4, 2, 3},
        {R"(row="2" page="3")", false, 1, 10000, 1},
        {R"(colum="4" page="3")", false, 4, 10000, 1},
        {R"(colum="4" row="2")", false, 4, 2, 1},
        {R"(colum="4" row="two" page="3")", false, 4, 10000, 1},
    };
    for (const XmlCase& c : cases) {
        tinyxml2::XMLDocument doc;
        const std::string xml = std::string(R"(<ui x="0" y="0" w="120" h="90" )") + c.attrs + "/>";
        ASSERT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        XDataGrid* grid = MakeGrid();
        EXPECT_EQ(grid->InitByXml(doc.FirstChildElement()), c.loaded) << c.attrs;
        EXPECT_EQ(grid->m_dwColum, c.columns) << c.attrs;
        EXPECT_EQ(grid->m_dwRow, c.rows) << c.attrs;
        EXPECT_EQ(grid->m_dwPage, c.pages) << c.attrs;
        // The minimum is expected in the failing cases too, so a refused element still leaves its
        // w and h in the grid.
        EXPECT_EQ(Place(grid->m_fCalW, grid->m_fCalH), Place(120, 90)) << c.attrs;
        grid->Cleanup();
    }
    EXPECT_FALSE(MakeGrid()->InitByXml(nullptr));
}

}  // namespace
