// The protocol description's loader on arbitrary description files, run on
// the calling thread: every load ends at 254 or 255, a loaded model holds
// only items whose refers and nested types are its own, and freeing the
// object gives back every counted byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "FuzzTempFile.h"
#include "XBase/XMemLog.h"
#include "XNet/XPParse.h"
#include "XNet/XPValue.h"
#include "XNet/XProtoType.h"
#include "XNet/XProtocol.h"
#include "engine/script/LuaEngine.h"
#include "platform/ManualClock.h"

namespace {

// The items of a loaded type point only into their own type and at loaded types.
void CheckType(XProtocol& proto, const XPParse& parse) {
    const XPValue* values = parse.m_stDef.m_pValues;
    for (uint16_t i = 0; i < parse.m_stDef.m_wNum; ++i) {
        const XPValue& value = values[i];
        xfuzz::Require(value.m_szName != nullptr && value.m_byType < PT_COUNT);
        xfuzz::Require(!value.m_pRefer || (value.m_pRefer >= values && value.m_pRefer < values + parse.m_stDef.m_wNum));
        xfuzz::Require((value.m_byType == PT_USERDEF) == (value.m_pUserDef != nullptr));
        if (value.m_pUserDef) {
            XProtocol::XTypeHash::XNode* node = proto.m_hshType.Find(value.m_pUserDef->m_szName);
            xfuzz::Require(node && node->m_pValue == value.m_pUserDef && value.m_pUserDef != &parse);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    static plat::ManualClock s_oClock;  // the object's bounded wait for its loader passes at once
    static plat::ScopedClock s_oClockScope(s_oClock);
    static lua_State* s_pLua = eng::LuaEngine::getInstance()->getLuaState();
    xfuzz::Require(s_pLua != nullptr);
    static const std::string s_szPath = xfuzz::TempPath("fuzz_protoloader", ".xml");
    xfuzz::Require(xfuzz::WriteTempFile(s_szPath, data, size));

    const uint32_t dwNew = XMemLog::m_dwNew, dwStr = XMemLog::m_dwStrBuf, dwHash = XMemLog::m_dwHash;
    {
        std::unique_ptr<XProtocol> proto(new XProtocol);
        std::snprintf(proto->m_szPath, sizeof proto->m_szPath, "%s", s_szPath.c_str());
        const std::atomic<uint8_t> byStop{0};
        proto->XThreadLoad(0, byStop);
        const uint8_t byState = proto->m_byLoadState.load();
        xfuzz::Require(byState == XProtocol::LOAD_DONE || byState == XProtocol::LOAD_FAILED);
        if (byState == XProtocol::LOAD_DONE)
            for (XPParse* parse : proto->m_apParse)
                if (parse) CheckType(*proto, *parse);
    }
    xfuzz::Require(XMemLog::m_dwNew == dwNew && XMemLog::m_dwStrBuf == dwStr && XMemLog::m_dwHash == dwHash);
    return 0;
}
