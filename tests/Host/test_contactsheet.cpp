// The contact sheet keeps one thumbnail per stretch of a state: the last
// frame given in it; the host gives it the frames it asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XContactSheet.h"

namespace {

struct Saved {
    unsigned frame;
    const char* state;
};

const std::vector<uint8_t> kFrame(16 * 9 * 4, 128);  // 16 x 9, grey

void Give(XContactSheet& sheet, unsigned frame, const std::string& state) {
    sheet.Add(kFrame, 16, 9, state, std::to_string(frame) + " " + state);
}

// Each saved frame goes on the sheet as the host puts it.
XContactSheet SheetOf(const std::vector<Saved>& saves) {
    XContactSheet sheet(8);
    for (const Saved& s : saves) Give(sheet, s.frame, s.state);
    return sheet;
}

std::vector<std::string> Labels(const XContactSheet& sheet) {
    std::vector<std::string> labels;
    for (size_t i = 0; i < sheet.GetCount(); ++i) labels.push_back(sheet.GetLabel(i));
    return labels;
}

TEST(ContactSheet, ShowsTheLastFrameGivenInEachStretchOfAState) {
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

// The run's frames from 1 on, each stretch of a state so many frames long; the
// host reads back for the sheet the frames it asks for.
struct Stretch {
    const char* state;
    unsigned frames;
};

std::vector<std::string> ShownOfRun(const std::vector<Stretch>& run) {
    XContactSheet sheet(8);
    unsigned frame = 0;
    for (const Stretch& s : run) {
        for (unsigned i = 0; i < s.frames; ++i)
            if (sheet.Wants(++frame, s.state)) Give(sheet, frame, s.state);
    }
    return Labels(sheet);
}

std::string Shown(unsigned frame, const char* state) { return std::to_string(frame) + " " + state; }

TEST(ContactSheet, AsksForAFrameOfEachStateEveryFewFramesAndItsFirst) {
    constexpr unsigned k = XContactSheet::kEvery;
    static_assert(k >= 3, "the short stretches below fall between two of its frames");
    const struct {
        const char* name;
        std::vector<Stretch> run;
        std::vector<std::string> shown;
    } cases[] = {
        // Ends one frame after its k-th: the k-th shows, not the first.
        {"long state", {{"A", 5 * k + 1}}, {Shown(5 * k, "A")}},
        {"first frame only", {{"A", 1}}, {Shown(1, "A")}},
        // B lasts 2 frames between two of the cadence's: its first shows.
        {"short state between",
         {{"A", k}, {"B", 2}, {"C", 2 * k - 2}},
         {Shown(k, "A"), Shown(k + 1, "B"), Shown(3 * k, "C")}},
        // B starts on one of the cadence's frames and ends just before the next.
        {"on the cadence",
         {{"A", k - 1}, {"B", k}, {"C", 1}},
         {Shown(1, "A"), Shown(k, "B"), Shown(2 * k, "C")}},
        {"back to a state",
         {{"CITY", 2 * k + 1}, {"DUNGEON", 3 * k}, {"CITY", k}},
         {Shown(2 * k, "CITY"), Shown(5 * k, "DUNGEON"), Shown(6 * k, "CITY")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownOfRun(c.run), c.shown);
    }
}

}  // namespace
