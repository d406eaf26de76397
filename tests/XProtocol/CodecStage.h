#pragma once
// The codec's stage: the codec description of the fixture pack loaded, Lua
// to send with, frames to hand to the decoder, and the queue read back with
// each body unscrambled. lua_XSendMessage sends on the stage's instance.
#include <string>

#include "ProtoStage.h"
#include "XNet/XNetHeader.h"
#include "XNet/XSimpleEncrypt.h"

namespace xtest {

class CodecStage : public ProtoStage {
protected:
    void SetUp() override {
        ProtoStage::SetUp();
        m_pProto = Load("Update/Script/Codec/XProtocol.xml");
        ASSERT_EQ(m_pProto->m_byLoadState.load(), XProtocol::LOAD_DONE);
        // The globals call the singleton; here they call this stage's instance.
        lua_pushlightuserdata(m_pLua, m_pProto.get());
        lua_pushcclosure(m_pLua, SendOnStage, 1);
        lua_setglobal(m_pLua, "lua_XSendMessage");
    }

    static int SendOnStage(lua_State* L) {
        static_cast<XProtocol*>(lua_touserdata(L, lua_upvalueindex(1)))->WriteToBuf(L);
        return 0;
    }

    // Runs `code` on the main state; it must not raise.
    void Run(const std::string& code) {
        const int top = lua_gettop(m_pLua);
        ASSERT_EQ(luaL_dostring(m_pLua, code.c_str()), 0) << lua_tostring(m_pLua, -1);
        EXPECT_EQ(lua_gettop(m_pLua), top);
    }

    std::string Queued() const { return std::string(m_pProto->m_szSendBuf, m_pProto->m_wSendLen); }

    // The body of the only queued message, unscrambled.
    std::string SentBody() const {
        std::string queued = Queued();
        if (queued.size() < XNetHeader::kSize) return std::string();
        std::string body = queued.substr(XNetHeader::kSize);
        XSimpleEncrypt(&body[0], int(body.size()));
        return body;
    }

    static std::string Frame(uint16_t id, const std::string& body) {
        std::string frame(XNetHeader::kSize, '\0');
        XNetHeader::Write(&frame[0], uint16_t(body.size()), id);
        return frame + body;
    }

    int Receive(std::string frame) { return m_pProto->ReadFromBuf(&frame[0], uint16_t(frame.size())); }

    // The value of a Lua expression on the main state, as a string.
    std::string Eval(const std::string& expression) {
        const std::string code = "return tostring(" + expression + ")";
        if (luaL_dostring(m_pLua, code.c_str()) != 0) return "error";
        std::string value = lua_tostring(m_pLua, -1);
        lua_pop(m_pLua, 1);
        return value;
    }

    std::unique_ptr<XProtocol> m_pProto;
};

}  // namespace xtest
