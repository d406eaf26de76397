#pragma once
// Builds the texture table at start-up: one XDrawTex per row of Texture.xls,
// then the cut layout of each cut texture from TexCut.xls, whose rows of one
// texture stand together. Loader thread.
#include <cstdint>

class XTable;

class XTexTableReader {
public:
    XTexTableReader() = delete;

    // Texture.xls and TexCut.xls of the table registry into XDrawTex::m_oapTex.
    static void Read();
    // The cut grouping of `cuts` (TexCut.xls rows) onto the textures already
    // in XDrawTex::m_oapTex.
    static void GroupCuts(const XTable& cuts);
};
