#pragma once
// One pass of the animation reader on arbitrary file contents: the bytes as
// an XML document (de-scrambled when marked), the pass into the table, every
// entry checked, then the table emptied with all its counted memory back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "Role/Animation/XAniTableReader.h"
#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XFrameInfo.h"
#include "XBase/XMemLog.h"
#include "engine/io/XmlLoader.h"

namespace xfuzz {

inline void CheckEntries() {
    for (const XDrawAnimation* ani : XDrawAnimation::m_oapAni) {
        if (!ani) continue;
        Require((ani->m_wFrameCount == 0) || ani->m_pFrames);
        for (uint16_t i = 0; i < ani->m_wFrameCount; ++i) Require(ani->m_pFrames[i].m_byFlipX <= 1);
        Require(ani->m_byAdditive == 0 || ani->m_byAdditive == 255);
    }
}

inline int RunAnimationPass(const uint8_t* data, size_t size, XAniTableReader::Pass pass, const char* file) {
    QuietLog();
    if (size > (1u << 20)) return 0;
    std::vector<unsigned char> bytes(data, data + size);
    const uint32_t before = XMemLog::m_dwNew;
    {
        tinyxml2::XMLDocument doc;
        eng::parseXmlData(doc, bytes.data(), bytes.size());
        XAniTableReader::ReadPass(doc, pass, file);
    }
    CheckEntries();
    XDrawAnimation::ClearTable();
    Require(XMemLog::m_dwNew == before);
    return 0;
}

}  // namespace xfuzz
