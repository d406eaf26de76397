/*
 * Gathers scaled-down frames in m_aThumbs and composes them into one PNG. Wants tells the caller
 * whether a frame is worth reading back, Add shrinks it and replaces the last thumbnail or appends
 * a new one, and Write lays them out in a grid of equal cells. Add and Wants compare with the last
 * thumbnail's state alone, so a state that returns after another one gets a second place.
 */
#include "XContactSheet.h"

#include <algorithm>

#include "XPngWriter.h"
#include "XTinyFont.h"

namespace {

constexpr uint32_t kGap = 8;         // around and between the cells
constexpr uint32_t kLabelScale = 2;  // label pixels per font pixel
// Write starts the label 4 pixels below the thumbnail, and the 8 extra pixels leave as many under
// it.
constexpr uint32_t kLabelBand = XTinyFont::kGlyphH * kLabelScale + 8;
constexpr uint32_t kBackground = 0x202020, kInk = 0xFFFFFF;

}  // namespace

void XContactSheet::Add(const std::vector<uint8_t>& aRgba, uint32_t dwWidth, uint32_t dwHeight,
                        const std::string& szState, const std::string& szLabel) {
    // A frame whose byte count does not fit its size is dropped silently; Shrink indexes the
    // pixels without checks and relies on this.
    if (!dwWidth || !dwHeight || aRgba.size() != size_t(dwWidth) * dwHeight * 4) return;
    // Rounded up so that no thumbnail is wider than m_dwThumbWidth: at 320, a frame 1280 wide
    // gives step 4, one 1281 wide gives step 5 and a thumbnail of 256.
    const uint32_t dwStep = (dwWidth + m_dwThumbWidth - 1) / m_dwThumbWidth;
    XThumb stThumb = Shrink(aRgba, dwWidth, dwHeight, dwStep);
    stThumb.m_szLabel = szLabel;
    stThumb.m_szState = szState;
    const bool bSameState = !m_aThumbs.empty() && m_aThumbs.back().m_szState == szState;
    // One pop serves both cases, so the list cannot grow past kMaxThumbs.
    if (bSameState || m_aThumbs.size() == kMaxThumbs) m_aThumbs.pop_back();
    m_aThumbs.push_back(std::move(stThumb));
}

bool XContactSheet::Wants(uint32_t dwFrame, const std::string& szState) const {
    return dwFrame % kEvery == 0 || m_aThumbs.empty() || m_aThumbs.back().m_szState != szState;
}

XContactSheet::XThumb XContactSheet::Shrink(const std::vector<uint8_t>& aRgba, uint32_t dwWidth, uint32_t dwHeight,
                                            uint32_t dwStep) {
    // Rounding down leaves out the pixels of an incomplete square at the right and bottom; a side
    // shorter than dwStep still gives one pixel.
    XThumb stThumb{{}, std::max(1u, dwWidth / dwStep), std::max(1u, dwHeight / dwStep), {}, {}};
    stThumb.m_aRgba.resize(size_t(stThumb.m_dwWidth) * stThumb.m_dwHeight * 4);
    for (uint32_t ty = 0; ty < stThumb.m_dwHeight; ++ty) {
        for (uint32_t tx = 0; tx < stThumb.m_dwWidth; ++tx) {
            uint32_t adwSum[4] = {}, dwCount = 0;
            // The min matters when the side was raised to 1: the frame is then shorter than one
            // square.
            for (uint32_t y = ty * dwStep; y < std::min(dwHeight, (ty + 1) * dwStep); ++y) {
                for (uint32_t x = tx * dwStep; x < std::min(dwWidth, (tx + 1) * dwStep); ++x) {
                    const uint8_t* pPixel = &aRgba[(size_t(y) * dwWidth + x) * 4];
                    for (int c = 0; c < 4; ++c) adwSum[c] += pPixel[c];
                    ++dwCount;
                }
            }
            uint8_t* pOut = &stThumb.m_aRgba[(size_t(ty) * stThumb.m_dwWidth + tx) * 4];
            for (int c = 0; c < 4; ++c) pOut[c] = uint8_t(adwSum[c] / std::max(1u, dwCount));
        }
    }
    return stThumb;
}

// Copies row by row without clipping, so the caller must leave room; Write does so by sizing its
// cells to the largest thumbnail.
void XContactSheet::Place(const XThumb& stThumb, std::vector<uint8_t>& aSheet, uint32_t dwSheetWidth, uint32_t x,
                          uint32_t y) {
    const size_t nRow = size_t(stThumb.m_dwWidth) * 4;
    for (uint32_t row = 0; row < stThumb.m_dwHeight; ++row)
        std::copy_n(&stThumb.m_aRgba[row * nRow], nRow, &aSheet[((size_t(y) + row) * dwSheetWidth + x) * 4]);
}

bool XContactSheet::Write(const std::string& szPath) const {
    if (m_aThumbs.empty()) return false;
    uint32_t dwCellW = 0, dwCellH = 0;
    for (const XThumb& stThumb : m_aThumbs) {
        // Labels count too, or a long one would run into the next cell.
        dwCellW = std::max({dwCellW, stThumb.m_dwWidth, XTinyFont::Width(stThumb.m_szLabel, kLabelScale)});
        dwCellH = std::max(dwCellH, stThumb.m_dwHeight + kLabelBand);
    }
    const uint32_t dwColumns = std::min(kColumns, uint32_t(m_aThumbs.size()));
    // Rounded up: 5 thumbnails make 4 columns and (5 + 3) / 4 = 2 rows. The check for an empty
    // list above keeps the divisor from being 0.
    const uint32_t dwRows = (uint32_t(m_aThumbs.size()) + dwColumns - 1) / dwColumns;
    const uint32_t dwWidth = kGap + dwColumns * (dwCellW + kGap), dwHeight = kGap + dwRows * (dwCellH + kGap);
    std::vector<uint8_t> aSheet(size_t(dwWidth) * dwHeight * 4);
    for (size_t i = 0; i < aSheet.size(); i += 4) {
        aSheet[i] = uint8_t(kBackground >> 16);
        aSheet[i + 1] = uint8_t(kBackground >> 8);
        aSheet[i + 2] = uint8_t(kBackground);
        aSheet[i + 3] = 255;
    }
    for (size_t i = 0; i < m_aThumbs.size(); ++i) {
        const uint32_t x = kGap + uint32_t(i % dwColumns) * (dwCellW + kGap);
        const uint32_t y = kGap + uint32_t(i / dwColumns) * (dwCellH + kGap);
        Place(m_aThumbs[i], aSheet, dwWidth, x, y);
        XTinyFont::Draw(aSheet, dwWidth, dwHeight, int(x), int(y + m_aThumbs[i].m_dwHeight + 4), m_aThumbs[i].m_szLabel,
                        kLabelScale, kInk);
    }
    return XPngWriter::Write(szPath, aSheet, dwWidth, dwHeight, false);
}
