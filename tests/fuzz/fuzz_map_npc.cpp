// A town's NPC loaders over an NPC table of arbitrary bytes, in the
// application package as a downloaded map's table would be: the town load,
// extra loads under two masks with a removal between them and their release.
// The NPC entries never pass the 20 slots, every entry set is a role on the
// map, and once the map's objects are cleaned up every role is back in its
// pool.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "FuzzTempFile.h"
#include "Role/XRole.h"
#include "XMap/XMap.h"
#include "platform/Storage.h"

namespace {

using xfuzz::Require;

constexpr const char* kTable = "npc.xls";

int RolesInUse() {
    int count = 0;
    XMemPool<XRole>::ForEachInUse([&count](XRole*) { ++count; });
    return count;
}

void CheckEntries(XMap& map) {
    Require(map.m_byNpcNum <= XMap::NPC_SLOTS && map.m_byAddNpcNum <= map.m_byNpcNum);
    for (uint8_t i = 0; i < map.m_byNpcNum; ++i)
        if (XRole* npc = map.m_apNpc[i]) Require(npc->m_pMap == &map && npc->m_pLinkOwner);
    for (uint8_t i = map.m_byNpcNum; i < XMap::NPC_SLOTS; ++i) Require(!map.m_apNpc[i]);
}

void CleanUp(XMap& map) {
    while (XMapObj* obj = map.m_pHead) obj->Cleanup();
    map.m_byNpcNum = map.m_byAddNpcNum = 0;
    for (XRole*& npc : map.m_apNpc) npc = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    static const std::string root = [] {
        const std::string dir = xfuzz::TempPath("fuzz_map_npc", "");
        mkdir(dir.c_str(), 0700);
        plat::setPackageRoot(dir);
        return dir;
    }();
    static XMap* map = new XMap;
    static const int baseline = RolesInUse();
    Require(xfuzz::WriteTempFile(root + "/" + kTable, data, size));

    map->LoadMapInfo(kTable);
    CheckEntries(*map);
    map->LoadAddMapInfo(kTable, 0xFF);
    CheckEntries(*map);
    map->RemoveAddNPCByIndex(0xA5);
    CheckEntries(*map);
    map->LoadAddMapInfo(kTable, uint8_t(size));
    CheckEntries(*map);
    map->ReleaseAddMapInfo();
    CheckEntries(*map);
    CleanUp(*map);
    Require(RolesInUse() == baseline);
    return 0;
}
