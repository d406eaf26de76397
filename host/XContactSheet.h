#pragma once
// One picture of a whole run: for each stretch of a state, the last frame it
// was given in it, scaled down to a thumbnail with its label (frame number and
// state) under it, four to a row. A state's first frames are often still
// loading; its last one shows what it came to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class XContactSheet {
public:
    // A sheet of at most kMaxThumbs: once full, the latest state takes the last place.
    static constexpr size_t kMaxThumbs = 64;
    static constexpr uint32_t kColumns = 4;
    // Frames between the frames a state gives the sheet: its thumbnail is at
    // most kEvery - 1 frames older than the state's end. Reading back a
    // 1280 x 720 frame from the headless GL takes about 7 ms and its thumbnail
    // 3 ms, more than half of a frame at 60 a second; every 8th costs about a
    // millisecond a frame and leaves a thumbnail at most 0.12 s before the end.
    static constexpr uint32_t kEvery = 8;

    // Thumbnails at most dwThumbWidth pixels wide.
    explicit XContactSheet(uint32_t dwThumbWidth) : m_dwThumbWidth(dwThumbWidth ? dwThumbWidth : 1) {}

    // A frame of RGBA rows, the top row first, saved in state szState, and its
    // label. It takes the place of the one before when that was of the same state.
    void Add(const std::vector<uint8_t>& aRgba, uint32_t dwWidth, uint32_t dwHeight, const std::string& szState,
             const std::string& szLabel);
    // Whether frame dwFrame, drawn in szState, should be read back for the
    // sheet: a state's first frame (a state shorter than kEvery still shows)
    // and every kEvery-th.
    bool Wants(uint32_t dwFrame, const std::string& szState) const;
    // Writes the sheet as PNG; false when it holds nothing or cannot be written.
    bool Write(const std::string& szPath) const;
    size_t GetCount() const { return m_aThumbs.size(); }
    const std::string& GetLabel(size_t i) const { return m_aThumbs[i].m_szLabel; }

private:
    struct XThumb {
        std::vector<uint8_t> m_aRgba;
        uint32_t m_dwWidth, m_dwHeight;
        std::string m_szLabel;
        std::string m_szState;
    };

    // The frame averaged over squares of dwStep x dwStep pixels.
    static XThumb Shrink(const std::vector<uint8_t>& aRgba, uint32_t dwWidth, uint32_t dwHeight, uint32_t dwStep);
    static void Place(const XThumb& stThumb, std::vector<uint8_t>& aSheet, uint32_t dwSheetWidth, uint32_t x,
                      uint32_t y);

    uint32_t m_dwThumbWidth;
    std::vector<XThumb> m_aThumbs;
};
