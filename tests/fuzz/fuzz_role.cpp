// Role.xml and the act sets on arbitrary Role.xml contents (parsed as the
// game loads them), over an XRole.xls of a few rows, one of which names an
// animation set out of range: every role id read takes its act ids, and
// every act set loaded and given back leaves every animation's reference
// count where it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "Role/XRole.h"
#include "XHelper/XTable/XTableFile.h"
#include "engine/io/XmlLoader.h"
#include "support/RecordingAnimation.h"
#include "xtable/XTableWriter.h"

namespace {

constexpr uint16_t kAnis = 16;  // animations 0-15 exist

// XRole.xls rows 0-5: row 4 uses animation set 600, row 5 set 1, the others
// their own. Bytes 0-21 and 24-78 are single-byte fillers, 22-23 the set.
bool LoadRoleTable() {
    std::string dtd = "DTD", nam = "NAM", ran = "RAN";
    for (int at = 0; at < 78; ++at) {
        dtd += at == 22 ? "\tWORD" : "\tBYTE";
        nam += "\tc" + std::to_string(at);
        ran += at == 22 ? "\t[0,65535]" : "\t[0,255]";
    }
    std::string source = dtd + "\n" + nam + "\n" + ran + "\n";
    for (int id = 0; id < 6; ++id) {
        source += std::to_string(id);
        const int set = id == 4 ? 600 : id == 5 ? 1 : 0xFFFF;
        for (int at = 0; at < 78; ++at) source += "\t" + std::to_string(at == 22 ? set : at == 71 ? 100 : 0);
        source += "\n";
    }
    std::string bytes, error;
    if (!xtable::writeTable(source, {}, bytes, error)) return false;
    return XTableFile::stTblRole.LoadTableFromMemory(&bytes[0], bytes.size()) == 1;
}

struct Stage {
    Stage() {
        xfuzz::Require(LoadRoleTable());
        xfuzz::Require(XTableFile::stTblRole.GetRowData(0, int(sizeof(XRoleT))) != nullptr);
        for (uint16_t id = 0; id < kAnis; ++id) m_oAnis.Add(id, 2);
    }
    xtest::AnimationTableScope m_oAnis;
};

bool AllReleased(Stage& stage) {
    for (uint16_t id = 0; id < kAnis; ++id)
        if (stage.m_oAnis[id].m_dwRef) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    static Stage* stage = new Stage;
    std::vector<unsigned char> file(data, data + size);
    tinyxml2::XMLDocument doc;
    eng::parseXmlData(doc, file.data(), file.size());
    XRole::ReadRoleXml(doc, "Table/Role.xml");
    XRole role;
    for (uint16_t id = 0; id < XRole::kRoleIDs; ++id) {
        if (!XRole::m_oastRoleInfo[id].m_pRoleT) continue;
        xfuzz::Require(id < 6);  // only rows of the table are read
        role.SetRoleID(id);
        for (uint8_t set = 1; set < XRole::kSets; ++set) {
            xfuzz::Require(role.LoadAction(set));
            role.SetRoleID(uint16_t((id + set) % 6));  // a new id with the set loaded
            for (uint8_t act = 0; act < XRole::kActs; ++act) role.ChangeAct(act, true, 9);
        }
        xfuzz::Require(role.LoadAction(0));
        xfuzz::Require(AllReleased(*stage));
    }
    return 0;
}
