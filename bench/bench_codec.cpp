// The message codec on a typical message, a role list (four records of two
// strings, three numbers and an 8-element array, a sequence number and a
// wide-text account name), against lua-cjson on the same data as JSON, in
// the same Lua state:
//  - decoding: the body into a new table on the stack (XPParse::ReadFromBuf,
//    the step a handler call wraps) against cjson.decode of the JSON text;
//  - encoding: the table through XProtocol::WriteToBuf (framed, scrambled,
//    queued; the queue emptied each time) against cjson.encode of it.
// The codec's table holds 0-based arrays as the scripts write them; cjson's
// the usual 1-based ones (a 0-based one would make it write an object with
// string keys, more work on its side). The last lines printed are the
// codec's time divided by cjson's (the goal: 1.0 or less).
// Then 10,000 role lists round trip through the loopback game-server peer,
// the peer answering each; the handler checks that none is lost or reordered.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <lua.hpp>

#include "PeerServer.h"
#include "XBenchRatio.h"
#include "XNet/XNetHeader.h"
#include "XNet/XNetWork.h"
#include "XNet/XPParse.h"
#include "XNet/XProtocol.h"
#include "XNet/XSimpleEncrypt.h"
#include "engine/script/LuaEngine.h"
#include "platform/Storage.h"

namespace {

constexpr uint16_t MSG_ID = 20;
constexpr int ROUND_TRIPS = 10000;
constexpr int IN_FLIGHT = 64;  // sent ahead of the answers, well inside the queue

const char* const kDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<protocol>
  <defines/>
  <types>
    <type name="BenchRole">
      <item name="name" type="STRING"/>
      <item name="job" type="STRING"/>
      <item name="level" type="WORD"/>
      <item name="hp" type="DWORD"/>
      <item name="mp" type="DWORD"/>
      <item name="equips" type="INT" count="8"/>
    </type>
    <type name="BenchRoleList">
      <item name="seq" type="DWORD"/>
      <item name="num" type="BYTE"/>
      <item name="roles" type="BenchRole" refer="num"/>
      <item name="account" type="WSTRING"/>
    </type>
  </types>
  <messages>
    <message id="20" type="BenchRoleList" name="MSG_ROLELIST"/>
  </messages>
</protocol>
)";

// Counts the answers and the ones out of order.
const char* const kHandler = R"(
function OnRecv_BenchRoleList(tMsg)
    if tMsg.seq ~= nBenchNext then nBenchBad = nBenchBad + 1 end
    nBenchNext = tMsg.seq + 1
end
)";

// tBenchCodec for the codec, tBenchJson (1-based arrays) for cjson, the
// same values in both.
const char* const kTables = R"(
cjson = require "cjson"
local function RoleList(base)
    local t = {seq = 0, num = 4, account = "Account-0042", roles = {}}
    for i = 0, 3 do
        local equips = {}
        for k = 0, 7 do equips[k + base] = 100000 * (i + 1) + k end
        t.roles[i + base] = {name = "Role" .. i, job = "Swordsman", level = 40 + i,
                             hp = 123456 + i, mp = 65432 + i, equips = equips}
    end
    return t
end
tBenchCodec = RoleList(0)
tBenchJson = RoleList(1)
sBenchJson = cjson.encode(tBenchJson)
nBenchNext, nBenchBad = 0, 0
)";

bool WriteText(const std::string& path, const char* text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

// The description and its handler file in a fresh package folder, loaded.
struct XCodecSet {
    XCodecSet();
    ~XCodecSet() {
        if (m_pProto) m_pProto->Release();
        std::error_code ec;
        std::filesystem::remove_all(m_strRoot, ec);
    }
    XCodecSet(const XCodecSet&) = delete;
    XCodecSet& operator=(const XCodecSet&) = delete;

    // Pushes global `name` of the main state.
    void Push(const char* name) const { lua_getglobal(m_pLua, name); }
    // Queues the role list table and returns the bytes queued.
    int Send() const {
        lua_pushinteger(m_pLua, MSG_ID);
        Push("tBenchCodec");
        const int queued = m_pProto->WriteToBuf(m_pLua);
        lua_pop(m_pLua, 2);
        return queued;
    }

    std::string m_strRoot;
    std::unique_ptr<XProtocol> m_pProto;
    lua_State* m_pLua = nullptr;
    std::string m_strBody;  // the role list's body as the server sends it
    bool m_bReady = false;
};

XCodecSet::XCodecSet() {
    char pattern[] = "/tmp/xc_bench_codec_XXXXXX";
    if (!mkdtemp(pattern)) return;
    m_strRoot = pattern;
    std::filesystem::create_directories(m_strRoot + "/Bench");
    if (!WriteText(m_strRoot + "/Bench/XProtocol.xml", kDescription) ||
        !WriteText(m_strRoot + "/Bench/BenchRoleList.lua", kHandler))
        return;
    plat::setPackageRoot(m_strRoot);
    m_pLua = eng::LuaEngine::getInstance()->getLuaState();
    m_pProto.reset(new XProtocol);
    m_pProto->Initialize("Bench/XProtocol.xml");
    while (m_pProto->m_byLoadState.load() < XProtocol::LOAD_FAILED || !m_pProto->m_stThread.GetFinished())
        std::this_thread::yield();
    if (m_pProto->m_byLoadState.load() != XProtocol::LOAD_DONE) return;
    if (luaL_dostring(m_pLua, kTables) != 0) {
        std::fprintf(stderr, "bench_codec: %s\n", lua_tostring(m_pLua, -1));
        lua_pop(m_pLua, 1);
        return;
    }
    // The body: the codec's own encoding of the table, unscrambled.
    if (Send() <= int(XNetHeader::kSize)) return;
    m_strBody.assign(m_pProto->m_szSendBuf + XNetHeader::kSize, m_pProto->m_wSendLen - XNetHeader::kSize);
    XSimpleEncrypt(&m_strBody[0], int(m_strBody.size()));
    m_pProto->m_wSendLen = 0;
    m_bReady = true;
}

XCodecSet& Set() {
    static XCodecSet s_oSet;
    return s_oSet;
}

// Each benchmark starts from a collected heap, so that none pays for
// another's garbage.
bool Ready(benchmark::State& state) {
    if (!Set().m_bReady) {
        state.SkipWithError("set-up failed");
        return false;
    }
    lua_gc(Set().m_pLua, LUA_GCCOLLECT, 0);
    return true;
}

void BM_CodecDecode(benchmark::State& state) {
    if (!Ready(state)) return;
    XCodecSet& set = Set();
    XPParse* parse = set.m_pProto->m_apParse[MSG_ID];
    std::string body = set.m_strBody;
    const uint16_t len = uint16_t(body.size());
    for (auto _ : state) {
        if (parse->ReadFromBuf(set.m_pLua, &body[0], len) != len) {
            state.SkipWithError("decode failed");
            break;
        }
        lua_pop(set.m_pLua, 1);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * len);
}
BENCHMARK(BM_CodecDecode);

// cjson.<function>(<argument global>) per iteration, the result dropped.
void RunCjson(benchmark::State& state, const char* function, const char* argument) {
    lua_State* L = Set().m_pLua;
    Set().Push("cjson");
    lua_getfield(L, -1, function);
    Set().Push(argument);
    for (auto _ : state) {
        lua_pushvalue(L, -2);
        lua_pushvalue(L, -2);
        lua_call(L, 1, 1);
        lua_pop(L, 1);
    }
    lua_pop(L, 3);
}

void BM_CjsonDecode(benchmark::State& state) {
    if (!Ready(state)) return;
    RunCjson(state, "decode", "sBenchJson");
    Set().Push("sBenchJson");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(lua_objlen(Set().m_pLua, -1)));
    lua_pop(Set().m_pLua, 1);
}
BENCHMARK(BM_CjsonDecode);

void BM_CodecEncode(benchmark::State& state) {
    if (!Ready(state)) return;
    XCodecSet& set = Set();
    for (auto _ : state) {
        if (set.Send() <= 0) {
            state.SkipWithError("encode failed");
            break;
        }
        set.m_pProto->m_wSendLen = 0;
    }
}
BENCHMARK(BM_CodecEncode);

void BM_CjsonEncode(benchmark::State& state) {
    if (!Ready(state)) return;
    RunCjson(state, "encode", "tBenchJson");
}
BENCHMARK(BM_CjsonEncode);

// The number global `name` of the main state.
int Global(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    const int value = int(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return value;
}

void SetSequence(lua_State* L, int seq) {
    lua_getglobal(L, "tBenchCodec");
    lua_pushinteger(L, seq);
    lua_setfield(L, -2, "seq");
    lua_pop(L, 1);
}

// ROUND_TRIPS role lists out and back, at most IN_FLIGHT unanswered; false
// when the connection dies or it stalls (a broken peer only).
bool RoundTrips(XCodecSet& set, xpeer::PeerServer& server, XNetWork& net) {
    lua_State* L = set.m_pLua;
    if (luaL_dostring(L, "nBenchNext, nBenchBad = 0, 0") != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int sent = 0;
    for (int answered = 0; answered < ROUND_TRIPS; answered = Global(L, "nBenchNext")) {
        for (; sent < ROUND_TRIPS && sent - answered < IN_FLIGHT; ++sent) {
            SetSequence(L, sent);
            if (set.Send() <= 0) return false;
        }
        net.Run();
        server.Pump();
        if (!net.IsOpen() || std::chrono::steady_clock::now() > deadline) return false;
    }
    return Global(L, "nBenchBad") == 0;
}

// What the peer got, from `first` on: every body one record, in sequence.
bool PeerSawInOrder(const xpeer::PeerServer& server, size_t first) {
    const auto& got = server.Messages();
    if (got.size() != first + ROUND_TRIPS) return false;
    for (size_t i = 0; i < ROUND_TRIPS; ++i) {
        const xpeer::PeerMessage& message = got[first + i];
        if (!message.szError.empty() || message.stValue["seq"].Num() != int64_t(i)) return false;
    }
    return true;
}

void BM_PeerRoundTrip(benchmark::State& state) {
    if (!Ready(state)) return;
    XCodecSet& set = Set();
    xpeer::PeerProtocol proto;
    if (!proto.LoadText(kDescription)) {
        state.SkipWithError(proto.Error().c_str());
        return;
    }
    xpeer::PeerServer server(proto);
    server.OnMessage(
        [](xpeer::PeerServer& peer, const xpeer::PeerMessage& message) { peer.Send(message.wID, message.stValue); });
    XNetWork net(set.m_pProto.get());
    if (!net.ConnectToServer("127.0.0.1", server.Port()) || !server.WaitConnections(1)) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        const size_t first = server.Messages().size();
        if (!RoundTrips(set, server, net) || !PeerSawInOrder(server, first)) {
            state.SkipWithError("a message was lost or reordered");
            break;
        }
    }
    set.m_pProto->m_wSendLen = 0;
    state.counters["msgs_per_s"] =
        benchmark::Counter(double(state.iterations()) * ROUND_TRIPS, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PeerRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_CodecDecode", "BM_CjsonDecode"}, {"BM_CodecEncode", "BM_CjsonEncode"}});
}
