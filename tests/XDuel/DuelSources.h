#pragma once
// The text sources of the duel's pack: the tables every row read needs, in
// the table writer's source form, and the data XML (Role.xml, the two
// animation files with boxes, breaks, moves, effects, stays and cut-ins, and
// Effect.xml).
//
// Role 1 is the hero; roles 2 to 4 (brute, pick-up, trap) play role 1's
// animations through their animation set. Act n of role 1 plays animation
// 100 + n. Effects: 1001 the slash of the attack chain (free, one hit),
// 1002 the fifth attack's knock-up, 1003 the skill blast (bound), 1004 the
// hit spark, 1005 a touch (free, no hit limit) for pick-ups and traps, 1006
// the shove of skill slot 2 (a knock of 30 on the ground), 2601-2603 the
// status sparkles.
#include <cstdint>
#include <string>
#include <vector>

namespace xtest {

// One table in source form: its column types and rows (the id first).
struct TableText {
    std::vector<const char*> types;
    std::vector<std::vector<long>> rows;
};

inline std::string RangeOf(const std::string& type) {
    if (type == "BYTE") return "[0,255]";
    if (type == "SHORT") return "[-32768,32767]";
    if (type == "WORD") return "[0,65535]";
    if (type == "LONG") return "[-2147483648,2147483647]";
    return "[0,4294967295]";
}

inline std::string SourceOf(const TableText& table) {
    std::string dtd = "DTD", nam = "NAM", ran = "RAN";
    for (size_t i = 0; i < table.types.size(); ++i) {
        dtd += std::string("\t") + table.types[i];
        nam += "\tc" + std::to_string(i);
        ran += "\t" + RangeOf(table.types[i]);
    }
    std::string text = dtd + "\n" + nam + "\n" + ran + "\n";
    for (const std::vector<long>& row : table.rows) {
        for (size_t i = 0; i < row.size(); ++i) text += (i ? "\t" : "") + std::to_string(row[i]);
        text += "\n";
    }
    return text;
}

namespace duel {

constexpr uint16_t kHero = 1, kBrute = 2, kPickUp = 3, kTrap = 4;
constexpr uint16_t kSlash = 1001, kKnockUp = 1002, kBlast = 1003, kSpark = 1004, kTouch = 1005, kShove = 1006;
constexpr uint16_t kHealItem = 700, kManaItem = 701;
constexpr long kNone = 0xFFFF;
constexpr long kSklLvlBase = 50;  // the hero's skill rows: costs at 50 on, damage one row on
constexpr int kBlinkFrames = 30;  // Config row 13: invincibility after getting up
constexpr uint16_t kBodyTex = 7;  // the texture row every role frame shows (tests that draw make it)

// XRole.xls (79 bytes): name, -, -, walk 5, run 7, jump 9, -, -, -, plate 17,
// soul 19, shadow 20, animation set 22, -, -, skill-level base 32, -, -, -,
// damage percents 45-51, ride slots 53-67, death sound 69, its chance 71,
// scale 72, hurt sounds 73-77.
inline TableText RoleTable() {
    TableText t{{"WORD", "BYTE", "WORD", "WORD", "WORD", "WORD", "WORD", "WORD", "WORD", "SHORT", "BYTE", "WORD",
                 "WORD", "DWORD", "DWORD", "DWORD", "DWORD", "DWORD", "BYTE"},
                {}};
    for (int i = 0; i < 12; ++i) t.types.push_back("WORD");
    for (const char* type : {"WORD", "BYTE", "BYTE", "WORD", "WORD", "WORD"}) t.types.push_back(type);
    // id, soul chance, animation set, skill-level base, damage percent of slot 0.
    const long roles[][5] = {{kHero, 100, kNone, kSklLvlBase, 150}, {kBrute, 100, kHero, 0, 100},
                             {kPickUp, 0, kHero, 0, 100}, {kTrap, 0, kHero, 0, 100}};
    for (const auto& r : roles) {
        std::vector<long> row = {r[0], 0, 0, 0, 100, 200, 500, 0, 0, 0, 80, r[1], 1000, r[2], 0, 0, r[3], 0, 0, 0};
        for (long pct : {r[4], 100L, 100L, 100L}) row.push_back(pct);
        for (int i = 0; i < 8; ++i) row.push_back(0);
        for (long cell : {kNone, 0L, 100L, kNone, kNone, kNone}) row.push_back(cell);
        t.rows.push_back(row);
    }
    return t;
}

// Skill.xls (33 bytes): attacker hold 0, victim hold 1, knock distance 2,
// knock-up 4, their airborne twins 6 and 8, direction mode 10, knock-up
// frames 11, tint 12-14, -, hit effect 16, additive 18, light 19-24, camera
// 25, hit sounds 27 and 29, derived effect 31.
inline TableText SkillTable() {
    TableText t{{"BYTE", "BYTE", "SHORT", "SHORT", "SHORT", "SHORT", "BYTE", "BYTE", "BYTE", "BYTE", "BYTE", "BYTE",
                 "WORD", "BYTE", "BYTE", "BYTE", "BYTE", "BYTE", "BYTE", "BYTE", "WORD", "WORD", "WORD", "WORD"},
                {}};
    // id, holds, knock distance, knock-up, airborne distance and knock-up, mode, frames, hit effect.
    const long rows[][10] = {{kSlash, 2, 3, 0, 0, 0, 0, 0, 0, kSpark},
                             {kKnockUp, 2, 3, 60, 120, 60, 120, 1, 20, kSpark},
                             {kBlast, 0, 4, 0, 0, 0, 0, 0, 0, kSpark},
                             {kSpark, 0, 0, 0, 0, 0, 0, 0, 0, kNone},
                             {kTouch, 0, 0, 0, 0, 0, 0, 0, 0, kNone},
                             {kShove, 0, 2, 30, 0, 0, 0, 0, 0, kNone},
                             {9999, 0, 0, 40, 100, 40, 100, 1, 20, kNone}};
    for (const auto& r : rows)
        t.rows.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], 0, 0, 255, 0, r[9], 0, 0, 0, 0, 0,
                          0, 0, kNone, kNone, kNone, kNone});
    return t;
}

// SkillLvl.xls (74 bytes): per slot 0-3 from byte 10 on, 16 bytes each: the
// damage multiplier in ten-thousandths, -, the flat damage, the MP cost, -.
// Row 50 holds the costs of level 1 (10, 20, 30, 40); row 51 the damage of
// level 1 (multiplier 2.0, flat 5).
inline TableText SklLvlTable() {
    TableText t{{"DWORD", "DWORD", "WORD"}, {}};
    for (int slot = 0; slot < 4; ++slot)
        for (const char* type : {"DWORD", "WORD", "LONG", "DWORD", "WORD"}) t.types.push_back(type);
    for (long id : {kSklLvlBase, kSklLvlBase + 1}) {
        std::vector<long> row = {id, 0, 0, 0};
        for (long slot = 0; slot < 4; ++slot)
            for (long cell : {20000L, 0L, 5L, 10 * (slot + 1), 0L}) row.push_back(cell);
        t.rows.push_back(row);
    }
    return t;
}

// Config.xls (12 bytes): row 13 the get-up blink at byte 4; row 33 the SP per
// kill (4) and per hurt (8); row 34 the edition-100 MP regeneration, every
// 500 ms by 7.
inline TableText ConfigTable() {
    return {{"DWORD", "SHORT", "SHORT", "SHORT", "SHORT"},
            {{13, 0, kBlinkFrames, 0, 0, 0}, {33, 0, 20, 0, 5, 0}, {34, 500, 7, 0, 0, 0}}};
}

// ItemLogic.xls (22 bytes): kind, mode or amount, four values. Item 700
// heals 50 HP; item 701 gives 20 % of MaxMP.
inline TableText ItemLogicTable() {
    return {{"WORD", "DWORD", "DWORD", "DWORD", "DWORD", "DWORD"},
            {{kHealItem, 1000, 50, 0, 0, 0, 0}, {kManaItem, 1001, 1, 20, 0, 0, 0}}};
}

// Role 1's acts: every act the instance set loads, the attack chain's break
// frames, the fifth attack through "hitnext", skills with cool-downs, a
// super-armour skill and the endless zone's set.
inline std::string RoleXml() {
    std::string xml = "<Roles><Role id=\"1\">";
    for (int act = 0; act < 37; ++act) {
        xml += "<Act id=\"" + std::to_string(act) + "\" aniId=\"" + std::to_string(100 + act) + "\"";
        if (act == 7) xml += " hitnext=\"8\"";
        xml += "/>";
    }
    return xml + "</Role><Role id=\"2\"/><Role id=\"3\"/><Role id=\"4\"/></Roles>";
}

// One role animation: `frames` frames with the body box, `extra` added to
// the frame of its index.
struct AniText {
    int act;
    int frames;
    std::string head;                          // attributes of the animation
    std::vector<std::pair<int, std::string>> extra;  // frame index, attributes
};

inline std::string RoleFrames(const AniText& ani) {
    std::string xml = "<Animate id=\"" + std::to_string(100 + ani.act) + "\"" + ani.head + ">";
    for (int n = 0; n < ani.frames; ++n) {
        xml += "<Frame id=\"" + std::to_string(kBodyTex) + "\" rcX=\"-20\" rcY=\"0\" rcW=\"40\" rcH=\"80\" rcTh=\"10\"";
        for (const auto& [at, attrs] : ani.extra)
            if (at == n) xml += " " + attrs;
        xml += "/>";
    }
    return xml + "</Animate>";
}

inline std::string AnimationXml() {
    const std::string slash = "effId=\"1001\"";
    std::vector<AniText> anis = {
        {4, 4, "", {{1, slash}, {2, "break=\"1\""}}},
        {5, 4, "", {{1, slash}, {2, "break=\"1\""}}},
        {6, 4, "", {{1, slash}, {2, "break=\"1\""}}},
        {7, 4, "", {{1, slash}}},
        {8, 4, "", {{1, "effId=\"1002\""}}},
        {9, 4, "", {{1, slash}}},
        {10, 6, " cd=\"1500\"", {{0, "CutIn=\"1\""}, {1, "effId=\"1003\" movX=\"12\""}, {2, "stay=\"6\""}}},
        {11, 4, " cd=\"3000\"", {{0, "hurtbreak=\"1\""}, {1, "hurtbreak=\"1\" effId=\"1003\""}, {2, "hurtbreak=\"1\""}}},
        {12, 4, "", {{1, "effId=\"1006\""}}},
        {33, 4, "", {{1, slash}}},
    };
    std::string xml = "<Animations>";
    for (int act = 0; act < 37; ++act) {
        bool special = false;
        for (const AniText& ani : anis) special = special || ani.act == act;
        if (!special) anis.push_back({act, act == 3 ? 40 : 4, "", {}});
    }
    for (const AniText& ani : anis) xml += RoleFrames(ani);
    return xml + "</Animations>";
}

// 5001 the slash (a box in front), 5002 the spark and sparkles (no box, four frames),
// 5003 the touch (a box around).
inline std::string EffectAnimationXml() {
    std::string slash, touch, spark;
    for (int n = 0; n < 4; ++n) spark += R"(<Frame id="0"/>)";
    for (int n = 0; n < 3; ++n) {
        slash += R"(<Frame id="0" rcX="10" rcY="0" rcW="60" rcH="80" rcTh="20"/>)";
        touch += R"(<Frame id="0" rcX="-30" rcY="0" rcW="60" rcH="80" rcTh="20"/>)";
    }
    return "<Animations><Animate id=\"5001\">" + slash + "</Animate><Animate id=\"5002\">" + spark +
           "</Animate><Animate id=\"5003\">" + touch + "</Animate></Animations>";
}

inline std::string EffectXml() {
    return R"(<Effects><Effect id="1001" aniId="5001" bind="0" maxHit="1"/>)"
           R"(<Effect id="1002" aniId="5001" bind="0" maxHit="1"/><Effect id="1003" aniId="5001" bind="1" maxHit="-1"/>)"
           R"(<Effect id="1004" aniId="5002" bind="1" maxHit="-1"/><Effect id="1005" aniId="5003" bind="0" maxHit="-1"/>)"
           R"(<Effect id="1006" aniId="5001" bind="0" maxHit="1"/>)"
           R"(<Effect id="2601" aniId="5002" bind="1" maxHit="-1"/><Effect id="2602" aniId="5002" bind="1" maxHit="-1"/>)"
           R"(<Effect id="2603" aniId="5002" bind="1" maxHit="-1"/></Effects>)";
}

}  // namespace duel
}  // namespace xtest
