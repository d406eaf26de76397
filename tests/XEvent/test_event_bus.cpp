// The event bus, from Lua and from C: names, filters, the three raise forms and
// what handlers may do to the lists while a raise runs.
#include <gtest/gtest.h>

#include <tolua++.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "LuaBusStage.h"
#include "XEvent/XEventID.h"

namespace {

using EventBus = xtest::LuaBusStage;

// Checks the name table both ways: each named id is a Lua global holding that id, and the set of
// names has the same size as the count, so no name is used twice.
TEST_F(EventBus, NameTableHolds103NamesAndEachIsAGlobalOfItsId) {
    int named = 0;
    std::set<std::string> names;
    for (int id = 0; id < 256; ++id) {
        if (!g_szEventName[id]) continue;
        ++named;
        names.insert(g_szEventName[id]);
        EXPECT_EQ(eval(g_szEventName[id]), std::to_string(id)) << g_szEventName[id];
    }
    EXPECT_EQ(named, 103);
    EXPECT_EQ(names.size(), 103u);
    struct Case {
        int id;
        const char* name;
    };
    // Includes gaps inside the table (2, 63, 216) and ids just outside it (-1, 256); GetEventName
    // answers null for all of them.
    const Case cases[] = {
        {0, "HEARTBEAT_REQ"}, {2, nullptr},  {5, "CONNECTSERVER_FAILD"}, {58, "ON_PETAI_OTHER"},
        {62, "ON_PLAY_STOP"}, {63, nullptr}, {100, "LAYEREVENT_0"},      {111, "LAYEREVENT_11"},
        {155, "BUTTON_CLICK"}, {215, "XVIDEOVIEW_PLAYFINISHED"}, {216, nullptr}, {255, nullptr},
        {256, nullptr}, {-1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const char* name = GetEventName(c.id);
        if (c.name)
            EXPECT_STREQ(name, c.name);
        else
            EXPECT_EQ(name, nullptr);
    }
    // The alias names 58 in C++ only.
    EXPECT_EQ(int(ON_PETAI_SELF), 58);
    EXPECT_EQ(eval("ON_PETAI_SELF"), "nil");
}

// A wrong id or a wrong number of arguments is logged and otherwise ignored. It is no Lua error,
// so the calling script goes on, which run() relies on here.
TEST_F(EventBus, IdsOutsideTheTableAreLoggedAndCallNobody) {
    run("calls = 0 f = function() calls = calls + 1 end");
    struct Case {
        const char* chunk;
        const char* log;
    };
    const Case cases[] = {
        {"ExeEvent(256)", "XEventManger::ExecuteEvent Event ID[256] is too larger!"},
        {"ExeEvent(-1)", "XEventManger::ExecuteEvent Event ID[-1] is too larger!"},
        {"RegEvent(256, f)", "XEventManger::RegEvent Event ID[256] is too larger!"},
        {"DelEvent(300, 0)", "XEventManger::DelEvent Event ID[300] is too larger!"},
        {"RegEvent(1)", "RegEvent param must be 2 or 3 or 4 not is 1!"},
        {"RegEvent(1, f, 0, 0, 0)", "RegEvent param must be 2 or 3 or 4 not is 5!"},
        {"DelEvent()", "DelEvent param must be 1 or 2 not is 0!"},
        {"DelEvent(1, 0, 0)", "DelEvent param must be 1 or 2 not is 3!"},
        {"ExeEvent()", "ExeEvent param must be 1 or 2 not is 0!"},
        {"ExeEvent(1, 0, 0)", "ExeEvent param must be 1 or 2 not is 3!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        m_log.clear();
        run(c.chunk);
        EXPECT_TRUE(m_log.contains(c.log));
    }
    XEventManger::ExecuteEvent(256, "a", "b", "c", true, 1, 0);
    EXPECT_TRUE(m_log.contains("XEventManger::ExecuteEvent Event ID[256] is too larger!"));
    // The form with one text and a number logs its whole signature, unlike the others, so the
    // expected text differs.
    XEventManger::ExecuteEvent(256, "text", 1, 0);
    EXPECT_TRUE(m_log.contains(
        "XEventManger::ExecuteEvent(int nEvtID, const char* szParam1, int dwID) Event ID[256] is too larger!"));
    EXPECT_EQ(eval("calls"), "0");
    // The refused registrations must not have ended up under another id either.
    for (int id = 0; id < 256; ++id) EXPECT_EQ(XEventManger::GetCount(id), 0u) << id;
}

// A filter of 0 is a value like any other, not a wildcard: a raise with 7 reaches only the handler
// registered for 7. Deleting by filter compares in the same exact way.
TEST_F(EventBus, FiltersMatchExactlyAtTheFullWidthOfAnAddress) {
    // Above 2^32: a filter cut to 32 bits would match the low-word raise too.
    const uintptr_t wide = uintptr_t(0x7ffe12345678ull);
    run("got = '' "
        "RegEvent(BUTTON_CLICK, function(v) got = got .. 'zero(' .. v .. ')' end) "
        "RegEvent(BUTTON_CLICK, function(v) got = got .. 'seven ' end, 7) "
        "RegEvent(BUTTON_CLICK, function(v) got = got .. 'wide ' end, " + std::to_string(wide) + ")");
    struct Case {
        uintptr_t filter;
        const char* got;
    };
    const Case cases[] = {
        {0, "zero(0)"}, {7, "seven "}, {wide, "wide "}, {uintptr_t(0x12345678u), ""}, {8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        run("got = ''");
        XEventManger::ExecuteEvent(BUTTON_CLICK, 0, "", c.filter);
        EXPECT_EQ(eval("got"), c.got);
    }
    // This is the low word of the wide filter. It equals none of the three filters, so all of them
    // stay.
    run("DelEvent(BUTTON_CLICK, " + std::to_string(uintptr_t(0x12345678u)) + ")");
    EXPECT_EQ(XEventManger::GetCount(BUTTON_CLICK), 3u);
    run("DelEvent(BUTTON_CLICK, " + std::to_string(wide) + ")");
    EXPECT_EQ(XEventManger::GetCount(BUTTON_CLICK), 2u);
    // ExeEvent passes 0 to the handlers of filter 0 only.
    run("got = '' ExeEvent(BUTTON_CLICK)");
    EXPECT_EQ(eval("got"), "zero(0)");
}

// Handlers run in the order they were registered, and the same function may be there twice.
// DelEvent goes by id and filter, not by function, and takes the oldest match: f, g, f becomes g,
// f.
TEST_F(EventBus, ASecondRegistrationIsASecondCallAndDelEventTakesTheFirst) {
    run("got = '' f = function() got = got .. 'f' end g = function() got = got .. 'g' end "
        "RegEvent(6, f) RegEvent(6, g) RegEvent(6, f, 0, 99)");
    run("ExeEvent(6)");
    EXPECT_EQ(eval("got"), "fgf");
    run("got = '' DelEvent(6) ExeEvent(6)");
    EXPECT_EQ(eval("got"), "gf");
    // Two handlers are left and three are deleted; the third call finds nothing and does no harm.
    run("got = '' DelEvent(6, 0) DelEvent(6, 0) DelEvent(6, 0) ExeEvent(6)");
    EXPECT_EQ(eval("got"), "");
    // A value that is not a function registers a handler that calls nothing.
    m_log.clear();
    run("RegEvent(6, 12) RegEvent(6, 'f') ExeEvent(6)");
    EXPECT_EQ(XEventManger::GetCount(6), 2u);
    EXPECT_TRUE(m_log.lines().empty());
}

// Each row: handlers a, b, c (filter 0, id 7) in that order; a's body runs during
// the first raise; then the calls of that raise and of the next one.
TEST_F(EventBus, HandlersMayChangeTheListsWhileARaiseRuns) {
    struct Case {
        const char* name;
        const char* aBody;
        const char* first;
        const char* second;
    };
    // Two rules explain the rows: a handler removed during a raise is not called any more, and one
    // added during it waits for the next raise. In the successor row, a deletes itself and b and
    // registers again, leaving c, a: the first raise gives "ac" and the next "ca".
    const Case cases[] = {
        {"nothing", "", "abc", "abc"},
        {"removes itself", "DelEvent(7)", "abc", "bc"},
        {"removes its successor", "DelEvent(7) DelEvent(7) RegEvent(7, a)", "ac", "ca"},
        {"removes every handler", "DelEvent(7) DelEvent(7) DelEvent(7)", "a", ""},
        {"registers another", "RegEvent(7, d)", "abc", "abcd"},
        {"removes all, registers again", "DelEvent(7) DelEvent(7) DelEvent(7) RegEvent(7, d) RegEvent(7, b)",
         "a", "db"},
        {"raises its own id again", "if depth == 0 then depth = 1 DelEvent(7) ExeEvent(7) end", "abcbc", "bc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Handlers left over from the case before would also be called.
        XEventManger::Clear();
        // The functions are globals, so a's body can name d although d is defined later; Lua looks
        // the name up when the body runs.
        run(std::string("got = '' depth = 0 "
                        "a = function() got = got .. 'a' ") + c.aBody + " end "
            "b = function() got = got .. 'b' end c = function() got = got .. 'c' end "
            "d = function() got = got .. 'd' end RegEvent(7, a) RegEvent(7, b) RegEvent(7, c)");
        run("ExeEvent(7)");
        EXPECT_EQ(eval("got"), c.first);
        run("got = '' depth = 2 ExeEvent(7)");
        EXPECT_EQ(eval("got"), c.second);
    }
}

// DelEventsOf removes every handler with the given filter under all ids. The first handler of 150
// calls it in the middle of a raise, so "late", which is next in the same list, must not run.
TEST_F(EventBus, AnObjectGoingBackTakesItsHandlersWithItEvenDuringARaise) {
    const uintptr_t window = uintptr_t(0x5a5a00001000ull);
    const std::string filter = std::to_string(window);
    run("got = '' RegEvent(155, function() got = got .. 'click ' end, " + filter + ") "
        "RegEvent(151, function() got = got .. 'touch ' end, " + filter + ") "
        "RegEvent(151, function() got = got .. 'other ' end, 3) "
        "RegEvent(150, function() got = got .. 'end ' DropWindow() end, " + filter + ") "
        "RegEvent(150, function() got = got .. 'late ' end, " + filter + ")");
    // Registered after the chunk that mentions it, which works because the handler looks up
    // DropWindow only when it is called.
    lua_register(L, "DropWindow", [](lua_State*) {
        // A Lua C function cannot carry captures, so the address is written out again instead of
        // using window.
        XEventManger::DelEventsOf(uintptr_t(0x5a5a00001000ull));
        return 0;
    });
    XEventManger::ExecuteEvent(150, window, "", window);
    EXPECT_EQ(eval("got"), "end ");
    run("got = ''");
    for (int id : {150, 151, 155}) XEventManger::ExecuteEvent(id, window, "", window);
    XEventManger::ExecuteEvent(151, 0, "", 3);
    EXPECT_EQ(eval("got"), "other ");
    // The one left is the handler of 151 with filter 3, which belongs to another object.
    EXPECT_EQ(XEventManger::GetCount(150) + XEventManger::GetCount(151) + XEventManger::GetCount(155), 1u);
}

// Counts handlers by what is missing from the pool. The numbers must come back to the start even
// when handlers are removed while they are being run through.
TEST_F(EventBus, HandlersComeFromThePoolAndGoBack) {
    XMemPool<XEvent>::XMemPoolInst* pool = XMemPool<XEvent>::GetMemPoolInst();
    // The capacity grows when a new block is needed, so the free count alone would not tell how
    // many are in use.
    auto inUse = [pool] { return pool->GetCapacity() - pool->GetFreeCount(); };
    const uint32_t inUseAtStart = inUse();
    // More than one block of 64, removed partly during a raise.
    run("for i = 1, 100 do RegEvent(9, function() if i == 1 then for k = 1, 50 do DelEvent(9) end end end) end");
    EXPECT_EQ(inUse(), inUseAtStart + 100);
    run("ExeEvent(9)");
    EXPECT_EQ(XEventManger::GetCount(9), 50u);
    XEventManger::Clear();
    EXPECT_EQ(inUse(), inUseAtStart);
}

// Handlers of the long form get three texts, the flag as 1 or 0 and the number. A null text
// arrives as an empty one; as nil it would make table.concat fail.
TEST_F(EventBus, TheTextFormsHandTheirValuesAndAnEmptyTextCallsNobody) {
    run("got = '' RegEvent(47, function(...) got = got .. table.concat({...}, ',') .. ';' end, 4)");
    XEventManger::ExecuteEvent(47, "id", "name", nullptr, true, -3, 4);
    XEventManger::ExecuteEvent(47, nullptr, nullptr, nullptr, false, 9, 4);
    EXPECT_EQ(eval("got"), "id,name,,1,-3;,,,0,9;");
    run("got = ''");
    XEventManger::ExecuteEvent(47, "head.png", 12, 4);
    // In the short form an empty or null text ends the raise before any handler is called, so only
    // "head.png" arrives.
    XEventManger::ExecuteEvent(47, "", 13, 4);
    XEventManger::ExecuteEvent(47, nullptr, 14, 4);
    EXPECT_EQ(eval("got"), "head.png,12;");
}

// Each raise form runs its handlers protected: an error is logged with the event's name, the next
// handler still runs, and the Lua stack keeps its height.
TEST_F(EventBus, AFailingHandlerIsLoggedAndTheNextStillRunsOnAnUnchangedStack) {
    // Level 0 keeps Lua from putting a source position before the message, so the log can be
    // compared word for word. A table as the error value has no text and is logged as empty.
    run("got = '' RegEvent(CONNECTSERVER_FAILD, function() error('no route', 0) end) "
        "RegEvent(CONNECTSERVER_FAILD, function() got = got .. 'next' end) "
        "RegEvent(EXIT_GAME, function() error({}) end) "
        "RegEvent(EXIT_GAME, function() error('gone', 0) end)");
    // A marker below whatever the raises push. If one left a value behind or took one too many,
    // the height or the 77 would be wrong afterwards.
    lua_pushinteger(L, 77);
    XEventManger::ExecuteEvent(CONNECTSERVER_FAILD, 0, "", 0);
    XEventManger::ExecuteEvent(EXIT_GAME, "a", "b", "c", false, 0, 0);
    XEventManger::ExecuteEvent(EXIT_GAME, "t", 0, 0);
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_tointeger(L, 1), 77);
    lua_settop(L, 0);
    EXPECT_EQ(eval("got"), "next");
    EXPECT_TRUE(m_log.contains("[ERROR] Event is [CONNECTSERVER_FAILD] Class is [] Info is[no route]!!!"));
    EXPECT_TRUE(m_log.contains("[ERROR] Event is [EXIT_GAME] Info is[]!!!"));
    EXPECT_TRUE(m_log.contains("[ERROR] Event is [EXIT_GAME] Info is[gone]!!!"));
}

struct XRole {
    int m_nHp = 250;
};

// Answers -1 when no object arrives, so a null pointer cannot be mistaken for hit points.
int RoleHp(lua_State* L) {
    const XRole* role = static_cast<const XRole*>(tolua_tousertype(L, 1, nullptr));
    lua_pushinteger(L, role ? role->m_nHp : -1);
    return 1;
}

// When a raise names a class, its number is taken as the object's address and handed over as a
// tolua object of that class. A zero address or a class that tolua does not know arrives as nil.
TEST_F(EventBus, ARoleReachesItsHandlerAsAUserObjectOfItsClass) {
    // The class has to be registered before the raise, and tolua_open also provides the tolua.type
    // that the handler calls.
    tolua_open(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_usertype(L, "XRole");
    tolua_cclass(L, "XRole", "XRole", "", nullptr);
    tolua_endmodule(L);
    lua_register(L, "RoleHp", RoleHp);

    XRole role;
    run("got = '' RegEvent(ROLE_DISAPPEAR, function(r) got = got .. tolua.type(r) .. ' ' .. tostring(RoleHp(r)) .. ';' end)");
    XEventManger::ExecuteEvent(ROLE_DISAPPEAR, reinterpret_cast<uintptr_t>(&role), "XRole", 0);
    // This handler has filter 1, so the two raises that give nil reach it alone and not the first
    // one, which would ask for hit points.
    run("RegEvent(ROLE_DISAPPEAR, function(r) got = got .. type(r) .. ';' end, 1)");
    XEventManger::ExecuteEvent(ROLE_DISAPPEAR, 0, "XRole", 1);
    XEventManger::ExecuteEvent(ROLE_DISAPPEAR, reinterpret_cast<uintptr_t>(&role), "NoSuchClass", 1);
    EXPECT_EQ(eval("got"), "XRole 250;nil;nil;");
}

// g_getFileData takes the path as its only argument or as the second of two. A missing file, no
// argument or a number gives nil.
TEST_F(EventBus, FileDataIsTheTextUpToItsFirstZeroByte) {
    // An array and not a pointer to a literal, because mkstemp writes the unique name into it.
    char path[] = "/tmp/xevent_fileXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE* file = fdopen(fd, "wb");
    // The length is given as 19, since the text contains a zero byte: 12 characters, the zero and
    // the 6 of "hidden".
    fwrite("line one\nend\0hidden", 1, 19, file);
    fclose(file);
    struct Case {
        std::string call;
        const char* value;
    };
    const Case cases[] = {
        {std::string("g_getFileData('") + path + "')", "line one\nend"},
        {std::string("g_getFileData(1, '") + path + "')", "line one\nend"},
        {"g_getFileData('/tmp/no/such/file')", "nil"},
        {"g_getFileData()", "nil"},
        {"g_getFileData(12)", "nil"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval(c.call), c.value) << c.call;
    remove(path);
}

}  // namespace
