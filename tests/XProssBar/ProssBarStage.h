#pragma once
// Progress bars on the UI manager's stage (64 x 48 design units, one a
// pixel): five band pictures of 20 x 8, one colour each, as sprite frames;
// a bar 40 x 8 at (2, 10) on top of UI layer 0, so each picture is stretched
// twice over; its row of pixels read back as one character a column; and
// Lua counters of 194 and 195 filtered by the bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XItemWindow/ItemWindowStage.h"
#include "XUI/Control/XProssBar.h"

namespace xtest {

class ProssBarStage : public ItemWindowStage {
protected:
    static constexpr float kX = 2, kY = 10, kW = 40, kH = 8;
    static constexpr int kBands = 5;
    static constexpr int kColours[kBands][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}};

    ProssBarStage() {
        std::vector<std::string> paths;
        for (int i = 0; i < kBands; ++i)
            paths.push_back(Solid("band" + std::to_string(i) + ".png", 20, 8, kColours[i][0], kColours[i][1],
                                  kColours[i][2]));
        StartPacks();
        for (int i = 0; i < kBands; ++i) m_aBands.push_back(FrameOf(paths[i], "band" + std::to_string(i)));
    }

    // A shown bar of `style` with the first `pictures` band pictures, 194 and
    // 195 counted under "add" and "end"; in `parent`, else on top of layer 0.
    XProssBar* Bar(uint8_t style = XProssBar::STYLE_LEFT, int pictures = 1, XBaseWindow* parent = nullptr) {
        auto* bar = static_cast<XProssBar*>(Place(XProssBar::Create(), kX, kY, kW, kH, parent, 0));
        if (!bar) {
            ADD_FAILURE() << "the bar pool gave nothing";
            return nullptr;
        }
        bar->SetStyle(style);
        for (int i = 0; i < pictures; ++i) bar->AddBar(m_aBands[i].c_str());
        Count(194, reinterpret_cast<uintptr_t>(bar), "add");
        Count(195, reinterpret_cast<uintptr_t>(bar), "end");
        return bar;
    }

    // The bar's middle row, columns kX to kX + kW: '0' to '4' a band's colour,
    // '.' nothing, '+' anything else (the white flash over a band).
    std::string Row() const {
        std::string row;
        for (int x = int(kX); x < int(kX + kW); ++x) {
            const eng::Color4B p = Pixel(x, int(kY + kH / 2));
            char c = '+';
            if (p.r < 8 && p.g < 8 && p.b < 8) c = '.';
            for (int i = 0; i < kBands; ++i)
                if (Near(p.r, kColours[i][0]) && Near(p.g, kColours[i][1]) && Near(p.b, kColours[i][2])) c = char('0' + i);
            row += c;
        }
        return row;
    }
    // `n` columns of `c` followed by columns of `rest` up to the bar's width.
    static std::string Cols(int n, char c, char rest = '.') {
        return std::string(size_t(n), c) + std::string(size_t(int(kW) - n), rest);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    std::vector<std::string> m_aBands;  // frame names of the band pictures

private:
    static bool Near(int got, int want) { return got >= want - 8 && got <= want + 8; }
};

}  // namespace xtest
