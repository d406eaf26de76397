// A dungeon loaded from a stage table and the zone, drop and item rows of the
// fuzzer's bytes, in the application package as a downloaded map's tables
// would be. The first 91 bytes are the zone row, the next 15 drop row 1, the
// next 88 item rows 0-3 (22 bytes each); every 26 bytes after them are a gap
// byte (its low 2 bits skip row ids) and a 25-byte stage row. Byte 0 also
// picks the stage table's name: plain, absolute, or climbing out of the root;
// a decoration table without decorations comes before it.
// Config.xls rows 20 and 42 are the zone row's bytes 11-22 and 23-34 (bytes
// the maps do not read).
// An instance dungeon and then an events dungeon are fought through every
// stage they count; the events dungeon also lets its portal monsters out,
// sends them back and hears every role's death. Every role a map holds is on
// it, every drop and portal is a role on it, and once its objects are cleaned
// up every role is back in its pool and no portal or role to protect is left.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "FuzzTempFile.h"
#include "Role/XRole.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XEventsIZMap.h"
#include "XMap/XIZMap.h"
#include "platform/Storage.h"

namespace {

using xfuzz::Require;

constexpr size_t kZoneBytes = 91, kDropBytes = 15, kItemBytes = 22, kItems = 4, kStageBytes = 25;
constexpr size_t kHead = kZoneBytes + kDropBytes + kItemBytes * kItems;
constexpr size_t kRecord = kStageBytes + 1;
constexpr size_t kConfigBytes = 12, kConfigAt = 11;  // two Config.xls rows inside the zone row
constexpr uint16_t kZone = 10;

int RolesInUse() {
    int count = 0;
    XMemPool<XRole>::ForEachInUse([&count](XRole*) { ++count; });
    return count;
}

// A table of `width` byte columns.
std::string Head(size_t width) {
    std::string types = "DTD", names = "NAM", ranges = "RAN";
    for (size_t i = 0; i < width; ++i) {
        types += "\tBYTE";
        names += "\tc" + std::to_string(i);
        ranges += "\t[0,255]";
    }
    return types + "\r\n" + names + "\r\n" + ranges + "\r\n";
}

std::string Cells(uint32_t id, const uint8_t* row, size_t width) {
    std::string text = std::to_string(id);
    for (size_t i = 0; i < width; ++i) text += "\t" + std::to_string(int(row[i]));
    return text + "\r\n";
}

void Load(XTable& table, std::string text) { Require(table.LoadTableFromMemory(&text[0], text.size()) == 1); }

std::string StageName(uint8_t pick, const std::string& root) {
    switch (pick % 3) {
        case 1: return root + "/stages.xls";
        case 2: return "../stages.xls";
        default: return "stages.xls";
    }
}

void LoadRows(const uint8_t* data, const std::string& root) {
    Load(XTableFile::stInstZones, Head(kZoneBytes) + Cells(kZone, data, kZoneBytes));
    Load(XTableFile::stDrop, Head(kDropBytes) + Cells(1, data + kZoneBytes, kDropBytes));
    std::string items = Head(kItemBytes);
    for (uint32_t i = 0; i < kItems; ++i) items += Cells(i, data + kZoneBytes + kDropBytes + i * kItemBytes, kItemBytes);
    Load(XTableFile::stItemLogic, items);
    Load(XTableFile::stConfig, Head(kConfigBytes) + Cells(20, data + kConfigAt, kConfigBytes) +
                                   Cells(42, data + kConfigAt + kConfigBytes, kConfigBytes));
    // Map.xls row 1: the band 0-3,000 x 100-300, no music, weather 0 always.
    const std::string map =
        "DTD\tBYTE\tWORD\tWORD\tWORD\tWORD\tWORD\tBYTE\tBYTE\tBYTE\tBYTE\tBYTE\tBYTE\tWORD\tSTRING\tSTRING\r\n"
        "NAM\ta\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl\tm\tn\to\r\n"
        "RAN\t[0,255]\t[0,65535]\t[0,65535]\t[0,65535]\t[0,65535]\t[0,65535]\t[0,255]\t[0,255]\t[0,255]\t[0,255]"
        "\t[0,255]\t[0,255]\t[0,65535]\t[0,0]\t[0,0]\r\n"
        "1\t0\t0\t300\t3000\t200\t65535\t0\t100\t0\t0\t0\t0\t0\tspr.xls\t" + StageName(data[0], root) + "\r\n";
    Load(XTableFile::stMap, map);
}

std::string StageText(const uint8_t* data, size_t size) {
    std::string text = Head(kStageBytes);
    uint32_t id = 0;
    for (size_t at = 0; at + kRecord <= size; at += kRecord) {
        id += data[at] & 3;
        text += Cells(id++, data + at + 1, kStageBytes);
    }
    return text;
}

bool OnMap(const XMap& map, const XMapObj* obj) {
    for (XMapObj* it = map.m_pHead; it; it = it->m_pLinkNext)
        if (it == obj) return true;
    return false;
}

void CheckPortals(const XEventsIZMap& map) {
    Require(map.m_byPortalNum <= XEventsIZMap::PORTALS);
    for (const XEventsIZMap::tagPortal& slot : map.m_astPortal)
        Require(!slot.m_pPortal || OnMap(map, slot.m_pPortal));
    Require(!map.m_pGuardRole || OnMap(map, map.m_pGuardRole));
}

template <class Map>
void CheckRoles(const Map& map) {
    for (XMapObj* obj = map.m_pHead; obj; obj = obj->m_pLinkNext) {
        Require(obj->m_pMap == &map);
        if (auto* role = dynamic_cast<XRole*>(obj); role && role->m_pDropRole) Require(OnMap(map, role->m_pDropRole));
    }
    if constexpr (std::is_same_v<Map, XEventsIZMap>) CheckPortals(map);
}

// The kind's own calls of one stage step.
void StepKind(XIZMap& map, int) {
    map.IsHaveBossCurStage();
    map.GetBossId();
}

void StepKind(XEventsIZMap& map, int step) {
    unsigned short x = 0, y = 0;
    map.GetPortalPosByStage(uint8_t(step), x, y);
    map.PortalNpc(step & 1 ? 255 : 0);
    map.GetPortalEnableNum();
}

void HearDeaths(XIZMap&) {}

void HearDeaths(XEventsIZMap& map) {
    for (XMapObj* obj = map.m_pHead; obj; obj = obj->m_pLinkNext)
        if (auto* role = dynamic_cast<XRole*>(obj)) map.OnRoleDead(role);
    CheckPortals(map);
}

// The map of kind Map fought through every stage it counts, then emptied.
template <class Map>
void Fight(int baseline) {
    Map* map = Map::CreateByID(1, kZone);
    Require(map != nullptr);
    CheckRoles(*map);
    map->LoadNextStageRes();
    CheckRoles(*map);
    unsigned char count = map->m_byStageNum, boss = 0;
    map->GetIZInfo(count, boss);
    // A refused table leaves no stage to enter.
    if (!map->m_pStageTable) count = 0;
    // Every stage cleared in turn: as many as counted, and one more step refused.
    for (int step = 0; step <= count; ++step) {
        StepKind(*map, step);
        const bool entered = map->OnEnterNextStage();
        Require(entered == (step < count));
        CheckRoles(*map);
    }
    Require(!map->OnEnterNextStage());
    HearDeaths(*map);
    while (XMapObj* obj = map->m_pHead) obj->Cleanup();
    if constexpr (std::is_same_v<Map, XEventsIZMap>) {
        for (const XEventsIZMap::tagPortal& slot : map->m_astPortal) Require(!slot.m_pPortal);
        Require(!map->m_pGuardRole);
    }
    map->release();
    Require(RolesInUse() == baseline);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    if (size < kHead || size > (1u << 14)) return 0;
    static const std::string root = [] {
        const std::string dir = xfuzz::TempPath("fuzz_iz_stages", "");
        mkdir(dir.c_str(), 0700);
        plat::setPackageRoot(dir);
        return dir;
    }();
    static const int baseline = RolesInUse();
    // The decoration table the stage table comes after: one row of a kind no
    // layer takes (byte 2 is the kind).
    static const bool s_bSpr = [] {
        static const uint8_t kNoKind[15] = {0, 0, 2};
        const std::string spr = Head(sizeof kNoKind) + Cells(0, kNoKind, sizeof kNoKind);
        return xfuzz::WriteTempFile(root + "/spr.xls", reinterpret_cast<const uint8_t*>(spr.data()), spr.size());
    }();
    Require(s_bSpr);
    LoadRows(data, root);
    const std::string stages = StageText(data + kHead, size - kHead);
    Require(xfuzz::WriteTempFile(root + "/stages.xls", reinterpret_cast<const uint8_t*>(stages.data()), stages.size()));

    Fight<XIZMap>(baseline);
    Fight<XEventsIZMap>(baseline);
    return 0;
}
