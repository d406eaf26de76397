// The grid's and the list's Lua functions on the real host: what each one
// sets (the setters store only, SetCalSize and the list's two styles mark the
// layout), the kit's number rule, and the refusals of wrong arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XUI/Control/XDataGrid.h"
#include "XUI/Control/XList.h"
#include "XUILua/UILuaStage.h"
#include "support/LuaRefusal.h"

namespace {

using xtest::ExpectRefused;
using xtest::LuaRefusal;

// Each test runs short Lua chunks against one pooled grid, known to the scripts as g, and one
// pooled list, known as l, then reads the C++ fields those chunks should have changed. Run gives
// back an empty string on success, so a script error fails the test with its own text, while Error
// hands back the message of a chunk meant to fail. Both containers live as long as the fixture, so
// settings carry over from one chunk to the next within a test.
class ContainerLua : public xtest::UILuaStage {
protected:
    ContainerLua() {
        m_pGrid = static_cast<XDataGrid*>(XDataGrid::Create());
        m_pList = static_cast<XList*>(XList::Create());
        Give("g", m_pGrid, "XDataGrid");
        Give("l", m_pList, "XList");
    }
    // This body runs before the base stage is torn down, so both containers go back, with any
    // children still in them, while the stage is standing.
    ~ContainerLua() override {
        m_pGrid->Cleanup();
        m_pList->Cleanup();
    }

    XDataGrid* m_pGrid = nullptr;
    XList* m_pList = nullptr;
};

TEST_F(ContainerLua, TheGridsSettersStoreWithoutMarkingTheLayout) {
    // Unsigned parameters drop the fraction and are held to the 32-bit range: 3.9 is stored as 3,
    // -1 as 0 and 2 ^ 40 as 4294967295. Offsets are floats and keep their sign and fraction.
    ASSERT_EQ("", Run("g:SetColumNum(3.9) g:SetRowNum(-1) g:SetPageNum(2 ^ 40) g:SetOffset(1.5, -2)"));
    EXPECT_EQ(m_pGrid->m_dwColum, 3u);
    EXPECT_EQ(m_pGrid->m_dwRow, 0u);
    EXPECT_EQ(m_pGrid->m_dwPage, 4294967295u);
    EXPECT_EQ(m_pGrid->m_fOffsetX, 1.5f);
    EXPECT_EQ(m_pGrid->m_fOffsetY, -2.0f);
    EXPECT_EQ(m_pGrid->m_byUpdate, 0);
    ASSERT_EQ("", Run("g:SetCalSize(30, 40)"));
    EXPECT_EQ(m_pGrid->m_fCalW, 30.0f);
    EXPECT_EQ(m_pGrid->m_fCalH, 40.0f);
    EXPECT_EQ(m_pGrid->m_byUpdate, 1);
}

TEST_F(ContainerLua, TheListTakesOnlyItsTwoStylesAndStoresItsOtherSettings) {
    struct StyleCase {
        const char* chunk;
        uint8_t style;
        uint8_t marked;
    };
    // The order matters, since the style carries over: 2 and 300 are ignored and must leave the
    // HORIZONTAL set by the first case. The last case finds the list already VERTICAL and still
    // expects a mark, so setting the same style again also asks for a layout.
    const StyleCase styles[] = {
        {"l:SetStyle(1)", XList::HORIZONTAL, 1}, {"l:SetStyle(2)", XList::HORIZONTAL, 0},
        {"l:SetStyle(300)", XList::HORIZONTAL, 0}, {"l:SetStyle(0)", XList::VERTICAL, 1},
        {"l:SetStyle(-1)", XList::VERTICAL, 1},  // 0, as every unsigned parameter takes it
    };
    for (const StyleCase& c : styles) {
        // Lowered before each chunk, so that a mark seen afterwards comes from that chunk alone.
        m_pList->m_byUpdate = 0;
        ASSERT_EQ("", Run(c.chunk));
        EXPECT_EQ(m_pList->m_byStyle, c.style) << c.chunk;
        EXPECT_EQ(m_pList->m_byUpdate, c.marked) << c.chunk;
    }
    m_pList->m_byUpdate = 0;
    ASSERT_EQ("", Run("l:SetMaxChildNum(3) l:SetIsReleaseChild(false) l:SetOffset(4, 5)"));
    EXPECT_EQ(m_pList->m_nMaxChild, 3);
    EXPECT_EQ(m_pList->m_byRelease, 0);
    EXPECT_EQ(m_pList->m_fOffsetX, 4.0f);
    EXPECT_EQ(m_pList->m_fOffsetY, 5.0f);
    EXPECT_EQ(m_pList->m_byUpdate, 0);
    // The largest unsigned value arrives in the field as NO_LIMIT.
    ASSERT_EQ("", Run("l:SetMaxChildNum(4294967295)"));
    EXPECT_EQ(m_pList->m_nMaxChild, XList::NO_LIMIT);
    ASSERT_EQ("", Run("l:SetMaxChildNum(0) l:SetIsReleaseChild(true)"));
    EXPECT_EQ(m_pList->m_nMaxChild, 0);
    EXPECT_EQ(m_pList->m_byRelease, 1);
    ASSERT_EQ("", Run("for i = 1, 4 do l:AddChild(XBaseWindow:Create()) end"));
    EXPECT_EQ(m_pList->m_dwCount, 4u) << "a maximum of 0 limits nothing";
}

TEST_F(ContainerLua, ClearGivesTheChildrenBack) {
    // Counted before the scripts create their six windows, so an equal count at the end means both
    // Clear calls returned all of them.
    const uint32_t freeAtStart = XMemPool<XBaseWindow>::GetMemPoolInst()->GetFreeCount();
    ASSERT_EQ("", Run("for i = 1, 3 do g:AddChild(XBaseWindow:Create()) l:AddChild(XBaseWindow:Create()) end"));
    // The minimum has to be set before Clear, which resizes the emptied grid to it at once; that
    // is where the width of 7 comes from.
    ASSERT_EQ("", Run("g:SetCalSize(7, 8) g:Clear() l:Clear()"));
    EXPECT_EQ(XMemPool<XBaseWindow>::GetMemPoolInst()->GetFreeCount(), freeAtStart);
    EXPECT_EQ(m_pGrid->m_dwCount + m_pList->m_dwCount, 0u);
    EXPECT_EQ(m_pGrid->m_fW, 7.0f);
}

TEST_F(ContainerLua, WrongArgumentsAreRefusedWithTheFunctionsName) {
    // The cases cover wrong types, too few and too many arguments, and a self of another class. A
    // nil self is reported with a different message from a self of the wrong class.
    const LuaRefusal refusals[] = {
        {"g:SetColumNum({})", "error in function 'SetColumNum'."},
        {"g:SetRowNum()", "error in function 'SetRowNum'."},
        {"g:SetPageNum(1, 2)", "error in function 'SetPageNum'."},
        {"g:SetOffset(1)", "error in function 'SetOffset'."},
        {"g:SetCalSize(1, 2, 3)", "error in function 'SetCalSize'."},
        {"g:Clear(1)", "error in function 'Clear'."},
        {"XDataGrid.SetOffset(l, 1, 2)", "error in function 'SetOffset'."},
        {"XDataGrid.SetPageNum(nil, 1)", "invalid 'self' in function 'SetPageNum'"},
        {"XDataGrid.Clear(XBaseWindow:Create())", "error in function 'Clear'."},
        {"l:SetStyle(true)", "error in function 'SetStyle'."},
        {"l:SetIsReleaseChild(1)", "error in function 'SetIsReleaseChild'."},
        {"l:SetMaxChildNum('many')", "error in function 'SetMaxChildNum'."},
        {"l:SetCalSize('w', 2)", "error in function 'SetCalSize'."},
        {"XList.Clear(g)", "error in function 'Clear'."},
        {"XList.SetStyle(nil, 1)", "invalid 'self' in function 'SetStyle'"},
    };
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    // A refused call must store nothing. Had SetStyle(true) been taken as 1, the list would now be
    // HORIZONTAL.
    EXPECT_EQ(m_pGrid->m_dwColum, 1u);
    EXPECT_EQ(m_pList->m_byStyle, XList::VERTICAL);
}

}  // namespace
