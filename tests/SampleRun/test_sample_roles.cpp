// The sample's role table: every role that fights in the old docks (the four
// classes a player picks, the pet, the monsters) is held in the map's walk
// band. A player left free runs past the stage's right edge while the edge
// still grows (a slow machine draws few frames for many logic ticks), and the
// next stage's monsters, standing at that edge, are never reached.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kRoleTable = XC_SOURCE_DIR "/assets/Server/full/Table/Role.xls.txt";
constexpr const char* kHeldInBand = "65535";

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

// The wWalkBand column of each row by role id.
std::map<std::string, std::string> WalkBands() {
    std::ifstream in(kRoleTable);
    std::map<std::string, std::string> bands;
    size_t column = 0;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = Fields(line);
        if (fields.empty() || fields[0].empty() || fields[0][0] == '#') continue;
        if (fields[0] == "NAM") {
            for (size_t i = 0; i < fields.size(); ++i)
                if (fields[i] == "wWalkBand") column = i;
            continue;
        }
        if (column && fields.size() > column && std::isdigit(static_cast<unsigned char>(fields[0][0])))
            bands[fields[0]] = fields[column];
    }
    return bands;
}

}  // namespace

TEST(SampleRoles, EveryRoleOfTheDungeonIsHeldInTheWalkBand) {
    const std::map<std::string, std::string> bands = WalkBands();
    ASSERT_FALSE(bands.empty()) << "no rows read from " << kRoleTable;
    // The player's four classes, the dungeon's monsters and the pet.
    for (const char* id : {"0", "1", "2", "3", "20", "21", "22", "23", "30"}) {
        const auto row = bands.find(id);
        ASSERT_NE(row, bands.end()) << "role " << id;
        EXPECT_EQ(row->second, kHeldInBand) << "role " << id;
    }
}
