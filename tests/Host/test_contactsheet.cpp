// The contact sheet keeps one thumbnail per stretch of a state: the last
// frame saved in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XContactSheet.h"

namespace {

struct Saved {
    unsigned frame;
    const char* state;
};

// Each saved frame (16 x 9, grey) goes on the sheet as the host puts it.
XContactSheet SheetOf(const std::vector<Saved>& saves) {
    XContactSheet sheet(8);
    const std::vector<uint8_t> frame(16 * 9 * 4, 128);
    for (const Saved& s : saves) sheet.Add(frame, 16, 9, s.state, std::to_string(s.frame) + " " + s.state);
    return sheet;
}

std::vector<std::string> Labels(const XContactSheet& sheet) {
    std::vector<std::string> labels;
    for (size_t i = 0; i < sheet.GetCount(); ++i) labels.push_back(sheet.GetLabel(i));
    return labels;
}

TEST(ContactSheet, ShowsTheLastFrameSavedInEachStretchOfAState) {
    const struct {
        std::vector<Saved> saves;
        std::vector<std::string> shown;
    } cases[] = {
        {{{1, "A"}}, {"1 A"}},
        {{{12, "LOADING"}, {60, "LOADING"}, {120, "LOADING"}}, {"120 LOADING"}},
        // A town, the dungeon and the town again: the town twice, each time as it ended.
        {{{5, "CITY"}, {60, "CITY"}, {61, "DUNGEON"}, {120, "DUNGEON"}, {150, "CITY"}, {180, "CITY"}},
         {"60 CITY", "120 DUNGEON", "180 CITY"}},
        {{{3, "A"}, {4, "B"}, {5, "C"}}, {"3 A", "4 B", "5 C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.back());
        EXPECT_EQ(Labels(SheetOf(c.saves)), c.shown);
    }
}

TEST(ContactSheet, WhenFullTheLatestStateTakesTheLastPlace) {
    std::vector<Saved> saves;
    std::vector<std::string> names;
    for (unsigned i = 0; i <= XContactSheet::kMaxThumbs + 1; ++i) names.push_back("S" + std::to_string(i));
    for (unsigned i = 0; i < names.size(); ++i) saves.push_back({i + 1, names[i].c_str()});
    saves.push_back({999, names.back().c_str()});
    const std::vector<std::string> labels = Labels(SheetOf(saves));
    ASSERT_EQ(labels.size(), XContactSheet::kMaxThumbs);
    EXPECT_EQ(labels[XContactSheet::kMaxThumbs - 2], std::to_string(XContactSheet::kMaxThumbs - 1) + " S" +
                                                         std::to_string(XContactSheet::kMaxThumbs - 2));
    EXPECT_EQ(labels.back(), "999 " + names.back());
}

}  // namespace
