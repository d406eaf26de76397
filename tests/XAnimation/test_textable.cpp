// The texture table: one object per Texture.xls row, the cut layout of each
// cut texture from its TexCut.xls rows, the refusals and the memory balance.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AnimationStage.h"
#include "Role/Animation/XTexTableReader.h"
#include "XBase/XMemLog.h"

namespace {

using xtest::AnimationStage;
using xtest::TexRow;

class TexTable : public AnimationStage {
protected:
    // Textures 0 to 9, each w = 10 + n, h = 20 + n.
    static std::vector<TexRow> TenTextures() {
        std::vector<TexRow> rows;
        for (uint16_t n = 0; n < 10; ++n) rows.push_back({n, uint16_t(10 + n), uint16_t(20 + n)});
        return rows;
    }

    // For an uncut texture the pointer is null and the count 0, which gives an empty vector. Such
    // a texture can thus be compared with {} like the others.
    static std::vector<uint16_t> Sheets(const XDrawTex& tex) {
        return std::vector<uint16_t>(tex.m_pwSheets, tex.m_pwSheets + tex.m_bySheetCount);
    }
    static std::vector<uint32_t> Rows(const XDrawTex& tex) {
        return std::vector<uint32_t>(tex.m_pdwCutRows, tex.m_pdwCutRows + tex.m_wCutRowCount);
    }
};

// The ids 0, 1 and 3 leave a gap on purpose. The reader goes by the number of rows and not by the
// largest id, so 2 is looked up in vain and 3 is not reached.
TEST_F(TexTable, RowsBecomeTexturesWithTheirDefaults) {
    LoadTable(XTableFile::stTblXSpr, TextureSource({{0, 64, 32}, {1, 640, 480}, {3, 7, 9}}));
    XTexTableReader::Read();
    // Three rows: row numbers 0 to 2 are looked at, row 2 does not exist.
    ASSERT_NE(XDrawTex::m_oapTex[0], nullptr);
    ASSERT_NE(XDrawTex::m_oapTex[1], nullptr);
    EXPECT_EQ(XDrawTex::m_oapTex[2], nullptr);
    EXPECT_EQ(XDrawTex::m_oapTex[3], nullptr) << "beyond the row count";
    const XDrawTex& tex = *XDrawTex::m_oapTex[1];
    EXPECT_EQ(tex.m_wIndex, 1);
    EXPECT_EQ(tex.m_wWidth, 640);
    EXPECT_EQ(tex.m_wHeight, 480);
    EXPECT_EQ(tex.m_pSprite, nullptr);
    EXPECT_EQ(tex.m_fChildScaleY, 1.0f);
    EXPECT_EQ(tex.m_dwExtra, 0u);
    EXPECT_EQ(tex.m_pdwCutRows, nullptr);
    EXPECT_EQ(tex.m_pwSheets, nullptr);
    // The test loads no cut rows, so the cut step runs on an empty table and logs this warning,
    // while the textures themselves stay.
    EXPECT_TRUE(m_oLog.contains("[Warning]XDrawTex::Initialize sprite cut num is 0!"));
}

// There is a cut row but no texture it could belong to. The missing cut warning shows that the
// second step was not entered at all.
TEST_F(TexTable, EmptyTextureTableLeavesBothStepsUndone) {
    LoadTable(XTableFile::stTblXSprCut, CutSource({{0, 7, 5}}));
    XTexTableReader::Read();
    for (uint32_t n = 0; n < 16; ++n) EXPECT_EQ(XDrawTex::m_oapTex[n], nullptr) << n;
    EXPECT_TRUE(m_oLog.contains("[Warning]XDrawTex::Initialize sprite num is 0!"));
    EXPECT_FALSE(m_oLog.contains("sprite cut num")) << "the cut step does not run";
}

// One cut table and the grouping expected for textures 5 and 9, the two that the cases use. The
// sheets are listed without repeats, the rows are not.
struct CutCase {
    const char* szName;
    std::vector<xtest::CutRow> astCuts;
    std::vector<uint16_t> awSheets5;  // texture 5's layout afterwards
    std::vector<uint32_t> adwRows5;
    std::vector<uint32_t> adwRows9;   // texture 9's cut rows
    const char* szLog;                // a line expected, or null
};

// The walk collects a run of neighbouring rows with the same texture and stores it when the run
// closes. With a missing texture 12, the run of texture 5 is closed by then and survives. With a
// missing row 2, the run of texture 5 is still open and is lost, while that of texture 9 was
// already stored.
TEST_F(TexTable, CutRowsGroupByTexture) {
    // These are the six sheets that are kept. The seventh row names sheet 7, which is left out,
    // though the row itself still counts among the rows of texture 5.
    const std::vector<uint16_t> seven = {1, 2, 3, 4, 5, 6};
    const CutCase cases[] = {
        {"two textures", {{0, 7, 5}, {1, 7, 5}, {2, 8, 5}, {3, 1, 9}, {4, 1, 9}}, {7, 8}, {0, 1, 2}, {3, 4}, nullptr},
        {"missing texture ends the walk",
         {{0, 7, 5}, {1, 8, 5}, {2, 2, 12}, {3, 3, 9}}, {7, 8}, {0, 1}, {}, "[ERROR]Tex 12 is not exist!"},
        {"seventh sheet is not collected",
         {{0, 1, 5}, {1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 5, 5}, {5, 6, 5}, {6, 7, 5}, {7, 1, 9}},
         seven, {0, 1, 2, 3, 4, 5, 6}, {7}, "[ERROR]Tex cut num must be less than 6!"},
        {"missing cut row ends the walk", {{0, 3, 9}, {1, 7, 5}, {3, 8, 5}}, {}, {}, {0},
         "[ERROR]Tex cut 2 is not exist!"},
        {"the later run wins", {{0, 1, 5}, {1, 2, 5}, {2, 3, 9}, {3, 4, 5}}, {4}, {3}, {2}, nullptr},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.szName);
        // The source tables and the textures are both emptied, so no layout from the case before
        // can pass for a result of this one.
        Clear();
        m_oLog.clear();
        LoadTable(XTableFile::stTblXSpr, TextureSource(TenTextures()));
        LoadTable(XTableFile::stTblXSprCut, CutSource(c.astCuts));
        XTexTableReader::Read();
        const XDrawTex& tex5 = *XDrawTex::m_oapTex[5];
        const XDrawTex& tex9 = *XDrawTex::m_oapTex[9];
        EXPECT_EQ(Sheets(tex5), c.awSheets5);
        EXPECT_EQ(Rows(tex5), c.adwRows5);
        EXPECT_EQ(Rows(tex9), c.adwRows9);
        // The extra bytes are those of the arrays the texture holds.
        for (const XDrawTex* tex : {&tex5, &tex9})
            EXPECT_EQ(tex->m_dwExtra, tex->m_wCutRowCount * sizeof(uint32_t) + tex->m_bySheetCount * sizeof(uint16_t));
        EXPECT_EQ(XDrawTex::m_oapTex[4]->m_pdwCutRows, nullptr) << "an uncut texture";
        if (c.szLog) {
            EXPECT_TRUE(m_oLog.contains(c.szLog)) << c.szLog;
        }
    }
}

TEST_F(TexTable, MemoryComesBackAfterTheTableIsCleared) {
    const uint32_t before = XMemLog::m_dwNew;
    LoadTable(XTableFile::stTblXSpr, TextureSource(TenTextures()));
    // Texture 5 comes in two runs, rows 0 to 1 and rows 3 to 4, with texture 9 between them. The
    // second run replaces the first, whose arrays must be freed for the balance to come out.
    LoadTable(XTableFile::stTblXSprCut, CutSource({{0, 1, 5}, {1, 2, 5}, {2, 3, 9}, {3, 4, 5}, {4, 4, 5}}));
    XTexTableReader::Read();
    const uint32_t filled = XMemLog::m_dwNew;
    EXPECT_GT(filled, before);
    // Runs the cut step again over textures that already have a layout. The counter stays level
    // only if the old arrays go when the new ones come.
    XTexTableReader::GroupCuts(XTableFile::stTblXSprCut);
    EXPECT_EQ(uint32_t(XMemLog::m_dwNew), filled) << "a second grouping replaces the first";
    XDrawTex::ClearTable();
    // The source tables are still loaded at this point, so their memory is not part of this count.
    EXPECT_EQ(uint32_t(XMemLog::m_dwNew), before);
}

TEST_F(TexTable, RowsFrom65536OnAreRefused) {
    std::vector<TexRow> rows;
    // The loop includes kTables and so makes 65537 rows. Row 0 alone has width 1; if row 65536
    // were cut to 16 bits it would land on row 0 and leave a width of 2 there.
    for (uint32_t n = 0; n <= XDrawTex::kTables; ++n) rows.push_back({n, uint16_t(n == 0 ? 1 : 2), 3});
    LoadTable(XTableFile::stTblXSpr, TextureSource(rows));
    XTexTableReader::Read();
    ASSERT_NE(XDrawTex::m_oapTex[0], nullptr);
    EXPECT_EQ(XDrawTex::m_oapTex[0]->m_wWidth, 1) << "row 65536 does not wrap onto row 0";
    ASSERT_NE(XDrawTex::m_oapTex[XDrawTex::kTables - 1], nullptr);
    EXPECT_EQ(XDrawTex::m_oapTex[XDrawTex::kTables - 1]->m_wIndex, 0xFFFF);
    EXPECT_TRUE(m_oLog.contains("[ERROR]XDrawTex::Initialize sprite num 65537 is more than 65536!"));
}

}  // namespace
