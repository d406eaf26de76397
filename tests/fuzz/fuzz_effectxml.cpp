// The effect records' reader on arbitrary Effect.xml contents (de-scrambled
// and parsed as the game loads them): it reads within the 4096 records, and
// reading the same document again gives the same records.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "Role/XEffect.h"
#include "engine/io/XmlLoader.h"

namespace {

std::vector<XEffect::tagEffInfo> Records() {
    return std::vector<XEffect::tagEffInfo>(std::begin(XEffect::m_oastEffInfo), std::end(XEffect::m_oastEffInfo));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    std::vector<unsigned char> file(data, data + size);
    tinyxml2::XMLDocument doc;
    eng::parseXmlData(doc, file.data(), file.size());
    XEffect::ReadEffectXml(doc, "Table/Effect.xml");
    const std::vector<XEffect::tagEffInfo> first = Records();
    XEffect::ReadEffectXml(doc, "Table/Effect.xml");
    const std::vector<XEffect::tagEffInfo> again = Records();
    xfuzz::Require(std::memcmp(first.data(), again.data(), first.size() * sizeof(XEffect::tagEffInfo)) == 0);
    // No skill table is loaded here: no record may point at a row.
    for (const XEffect::tagEffInfo& info : again) xfuzz::Require(info.m_pSkillRow == nullptr);
    return 0;
}
