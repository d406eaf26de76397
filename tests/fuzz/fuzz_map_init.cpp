// A map loaded from a Map.xls row and a decoration table of the fuzzer's
// bytes. The first 27 bytes are the row (byte 0 also picks the decoration
// table's name: none, the table, the table by an absolute name, or by a name
// that climbs out of the package root; bit 2 names an NPC table); every 16
// bytes after them are a gap byte (its low 4 bits skip row ids) and a 15-byte
// decoration row (see SprCells). Texture.xls has rows 0-3, of which 0-2 have texture
// objects. After the load each layer holds at most 256 entries, the texture
// references match the copies placed, and the reset and the map's end give
// every reference and effect back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "FuzzTempFile.h"
#include "Role/Animation/XDrawTex.h"
#include "Role/XEffect.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XMap.h"
#include "XMap/XMapSprT.h"
#include "platform/Storage.h"

namespace {

using xfuzz::Require;

const size_t kRowBytes = 27;
const size_t kRecord = 16;
const uint16_t kTextures = 3;  // with an object; row 3 has none

// A texture object that only counts: no picture is ever loaded.
class FuzzTex final : public XDrawTex {
public:
    explicit FuzzTex(uint16_t row) : XDrawTex(row, 64, 32) {}
    void OnLoad() override {}
    void OnRelease() override {}
};

uint16_t U16(const uint8_t* p) {
    uint16_t value = 0;
    std::memcpy(&value, p, sizeof value);
    return value;
}

std::string Cell(const uint8_t* p, int size) { return std::to_string(size == 1 ? int(p[0]) : int(U16(p))); }

// The package root of this process, where relative names are found.
const std::string& Root() {
    static const std::string s_szRoot = [] {
        const std::string root = xfuzz::TempPath("fuzz_map_init", "");
        std::error_code error;
        std::filesystem::create_directories(root, error);
        Require(!error);
        plat::setPackageRoot(root);
        return root;
    }();
    return s_szRoot;
}

std::string SprName(uint8_t pick) {
    switch (pick & 3) {
        case 1: return "spr.xls";
        case 2: return Root() + "/spr.xls";
        case 3: return "../spr.xls";
        default: return "";
    }
}

std::string MapText(const uint8_t* row) {
    static const int sizes[] = {1, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 2};
    std::string types = "DTD", names = "NAM", ranges = "RAN", cells = "1";
    int at = 0;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        types += sizes[i] == 1 ? "\tBYTE" : "\tWORD";
        names += "\tc" + std::to_string(i);
        ranges += sizes[i] == 1 ? "\t[0,255]" : "\t[0,65535]";
        cells += "\t" + Cell(row + at, sizes[i]);
        at += sizes[i];
    }
    const std::string spr = SprName(row[0]);
    // A missing cell has no text: the NPC table comes only after a decoration table.
    if (!spr.empty()) cells += "\t" + spr;
    if (!spr.empty() && (row[0] & 4)) cells += "\tnpc.xls";
    return types + "\tSTRING\tSTRING\r\n" + names + "\tf1\tf2\r\n" + ranges + "\t[0,0]\t[0,0]\r\n" + cells + "\r\n";
}

// One decoration row of 15 bytes as table cells. Texts make good seeds, so
// the kind is taken modulo 3, the layer byte keeps bits 0-2 and 7, a
// texture's id names one of the rows 0-3 and the parallax stays below 1,024.
std::string SprCells(const uint8_t* row) {
    const uint8_t kind = row[2] % 3;
    const uint16_t id = kind == 0 ? U16(row) & 3 : U16(row);
    std::string cells = "\t" + std::to_string(id) + "\t" + std::to_string(kind) + "\t" + std::to_string(row[3] & 0x87);
    for (int at = 4; at < 12; at += 2) cells += "\t" + std::to_string(int(int16_t(U16(row + at))));
    return cells + "\t" + std::to_string(row[12]) + "\t" + std::to_string(U16(row + 13) & 0x3FF);
}

std::string SprText(const uint8_t* data, size_t size) {
    std::string text =
        "DTD\tWORD\tBYTE\tBYTE\tSHORT\tSHORT\tSHORT\tSHORT\tBYTE\tWORD\r\nNAM\ta\tb\tc\td\te\tf\tg\th\ti\r\n"
        "RAN\t[0,65535]\t[0,255]\t[0,255]\t[-32768,32767]\t[-32768,32767]\t[-32768,32767]\t[-32768,32767]\t[0,255]"
        "\t[0,65535]\r\n";
    uint32_t id = 0;
    for (size_t at = 0; at + kRecord <= size; at += kRecord) {
        id += data[at] & 0x0F;  // skipped row ids
        text += std::to_string(id++) + SprCells(data + at + 1) + "\r\n";
    }
    return text;
}

void LoadTextures() {
    std::string text = "DTD\tSTRING\tWORD\tWORD\tBYTE\r\nNAM\ta\tb\tc\td\r\nRAN\t[0,0]\t[0,65535]\t[0,65535]\t[0,255]\r\n"
                       "0\ta.png\t64\t32\t0\r\n1\tb.png\t1\t32\t0\r\n2\tc.png\t65535\t32\t0\r\n3\td.png\t8\t8\t0\r\n";
    Require(XTableFile::stTblXSpr.LoadTableFromMemory(&text[0], text.size()) == 1);
    for (uint16_t n = 0; n < kTextures; ++n) XDrawTex::m_oapTex[n] = new FuzzTex(n);
}

uint32_t EffectsInUse() {
    auto* pool = XMemPool<XEffect>::GetMemPoolInst();
    return pool->GetCapacity() - pool->GetFreeCount();
}

void CheckLayers(const XMap& map) {
    uint32_t copies[kTextures] = {};
    for (uint8_t layer = 0; layer < XMap::LAYERS; ++layer) {
        Require(map.m_anSpriteNum[layer] <= XMap::LAYER_ENTRIES);
        for (uint16_t i = 0; i < map.m_anSpriteNum[layer]; ++i) {
            const XMapSpriteObj& entry = map.m_astSprObj[layer][i];
            Require(entry.m_byKind == (layer % 2 ? XMapSpriteObj::KIND_EFFECT : XMapSpriteObj::KIND_TEXTURE));
            if (entry.m_byKind == XMapSpriteObj::KIND_TEXTURE && entry.m_wTexID < kTextures) ++copies[entry.m_wTexID];
        }
    }
    for (uint16_t n = 0; n < kTextures; ++n) Require(XDrawTex::m_oapTex[n]->m_dwRef == copies[n]);
}

void CheckAllBack() {
    for (uint16_t n = 0; n < kTextures; ++n) Require(XDrawTex::m_oapTex[n]->m_dwRef == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    if (size < kRowBytes || size > (1u << 14)) return 0;
    static const bool s_bTextures = (LoadTextures(), true);
    (void)s_bTextures;
    std::string map = MapText(data);
    Require(XTableFile::stMap.LoadTableFromMemory(&map[0], map.size()) == 1);
    const std::string spr = SprText(data + kRowBytes, size - kRowBytes);
    Require(xfuzz::WriteTempFile(Root() + "/spr.xls", reinterpret_cast<const uint8_t*>(spr.data()), spr.size()));
    const uint32_t effects = EffectsInUse();
    XMap* town = new XMap;
    town->InitByID(1);
    CheckLayers(*town);
    town->Reset();
    CheckAllBack();
    town->InitByID(1);
    CheckLayers(*town);
    town->release();
    CheckAllBack();
    Require(EffectsInUse() == effects);
    return 0;
}
