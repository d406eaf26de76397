// The message decoder on random bodies of every type of a fixed description
// (every code, refers before and after their counts, nesting past the cap):
// the first byte picks the message, the rest is its body; with the first
// byte's top bit set the input is a whole frame as it came in. Every result
// is -1, 0 or 8 up to the bytes given, and no Lua stack keeps anything.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "FuzzTempFile.h"
#include "XNet/XNetHeader.h"
#include "XNet/XPParse.h"
#include "XNet/XProtocol.h"
#include "engine/script/LuaEngine.h"

namespace {

const char* const kTypes[] = {"Gold", "Wide", "Nums", "Arr", "Late", "Wide32", "Empty", "D0", "D3"};
constexpr uint16_t kTypeCount = sizeof kTypes / sizeof kTypes[0];

std::string Description() {
    std::string xml =
        "<p><defines><define name='TWO' value='2'/></defines><types>"
        "<type name='Gold'><item name='a' type='BYTE'/><item name='b' type='WORD'/><item name='s' type='STRING'/></type>"
        "<type name='Wide'><item name='w' type='WSTRING'/></type>"
        "<type name='Nums'><item name='c' type='CHAR'/><item name='sh' type='SHORT'/><item name='i' type='INT'/>"
        "<item name='l' type='LONG'/><item name='dw' type='DWORD'/></type>"
        "<type name='Pair'><item name='x' type='BYTE'/><item name='t' type='STRING'/></type>"
        "<type name='Arr'><item name='n' type='WORD'/><item name='vals' type='SHORT' refer='n'/>"
        "<item name='pair' type='Pair' count='TWO'/><item name='recs' type='Pair' refer='n'/></type>"
        "<type name='Late'><item name='vals' type='Empty' refer='cnt'/><item name='cnt' type='INT'/></type>"
        "<type name='Wide32'><item name='n' type='DWORD'/><item name='e' type='Empty' refer='n'/>"
        "<item name='v' type='BYTE' refer='n'/></type>"
        "<type name='Empty'/>";
    for (int k = 0; k < 40; ++k)
        xml += "<type name='D" + std::to_string(k) + "'><item name='d' type='" +
               (k < 39 ? "D" + std::to_string(k + 1) : std::string("BYTE")) + "'/></type>";
    xml += "</types><messages>";
    for (uint16_t i = 0; i < kTypeCount; ++i)
        xml += "<message id='" + std::to_string(i) + "' type='" + kTypes[i] + "' name='M" + std::to_string(i) + "'/>";
    return xml + "</messages></p>";
}

bool WriteText(const std::string& path, const std::string& text) {
    return xfuzz::WriteTempFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The description and one handler per type in a folder of this process.
XProtocol* Loaded() {
    const std::string folder = xfuzz::TempPath("fuzz_decoder", "");
    std::string command = "mkdir -p " + folder;
    xfuzz::Require(std::system(command.c_str()) == 0);
    for (const char* type : kTypes)
        xfuzz::Require(WriteText(folder + "/" + type + ".lua",
                                 std::string("function OnRecv_") + type + "(t) nRecv = (nRecv or 0) + 1 end"));
    const std::string path = folder + "/XProtocol.xml";
    xfuzz::Require(WriteText(path, Description()));
    XProtocol* proto = new XProtocol;
    std::snprintf(proto->m_szPath, sizeof proto->m_szPath, "%s", path.c_str());
    const std::atomic<uint8_t> byStop{0};
    proto->XThreadLoad(0, byStop);
    xfuzz::Require(proto->m_byLoadState.load() == XProtocol::LOAD_DONE);
    return proto;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    static lua_State* s_pLua = eng::LuaEngine::getInstance()->getLuaState();
    xfuzz::Require(s_pLua != nullptr);
    static XProtocol* s_pProto = Loaded();
    if (size == 0 || size > 65535 - XNetHeader::kSize) return 0;
    static char s_szFrame[65536];
    uint16_t len = 0;
    if (data[0] & 0x80) {
        len = uint16_t(size - 1);
        std::memcpy(s_szFrame, data + 1, len);
    } else {
        const uint16_t body = uint16_t(size - 1);
        XNetHeader::Write(s_szFrame, body, uint16_t(data[0] % kTypeCount));
        std::memcpy(s_szFrame + XNetHeader::kSize, data + 1, body);
        len = uint16_t(body + XNetHeader::kSize);
    }
    const int top = lua_gettop(s_pLua);
    const int result = s_pProto->ReadFromBuf(s_szFrame, len);
    xfuzz::Require(result == -1 || result == 0 || (result >= XNetHeader::kSize && result <= len));
    xfuzz::Require(lua_gettop(s_pLua) == top);
    for (uint16_t i = 0; i < kTypeCount; ++i) {
        lua_State* thread = s_pProto->m_apParse[i]->m_pLuaThread;
        xfuzz::Require(!thread || lua_gettop(thread) == 0);
    }
    return 0;
}
