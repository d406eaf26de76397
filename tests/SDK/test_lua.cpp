// The bridge's Lua class: static functions called on the class table, with the
// kit's argument checks.
#include "SDK/SdkTest.h"
#include "SDK/XSdkManagerLua.h"

namespace {

using xtest::SdkTest;

// Accepted calls must reach the Java side with the values Lua passed, and refused ones must raise
// a Lua error before anything gets there. The second half relies on the call list left by the
// first.
TEST_F(SdkTest, LuaClassCallsTheActivityAndRefusesWrongArguments) {
    tolua_XSdkManager_open(L);
    plat::desktopJavaSide().setTextAnswer("getVersion", "2.0.1");
    // The 3.9 is expected to arrive as 3, so a fractional Lua number is accepted for an integer
    // parameter and cut.
    run("XSdkManager:ShowBrowser('http://b') XSdkManager:PushInviteMessage('hi', 3.9) "
        "XSdkManager:ShowUIMail('a', 'b', 'c') XSdkManager:RegisterGCM() XSdkManager:OnUnregisterGame() "
        "version = XSdkManager:getVersion()");
    const std::vector<std::string> expected = {"ShowBrowser(http://b)", "PushInviteMessage(hi,3)", "ShowUIMail(a,b,c)",
                                               "registerGCM()", "unregisterSDK()", "getVersion()"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(eval("version"), "2.0.1");

    // One argument too many, one missing, one of the wrong type, and one given where none is
    // taken.
    const char* const refused[][2] = {
        {"XSdkManager:ShowBrowser('a', 'b')", "ShowBrowser"},
        {"XSdkManager:ShowGoogleShop()", "ShowGoogleShop"},
        {"XSdkManager:PushInviteMessage('hi', 'x')", "PushInviteMessage"},
        {"XSdkManager:RegisterGCM(1)", "RegisterGCM"},
    };
    for (const auto& row : refused) {
        // pcall returns false and then the message, so select(2, ...) keeps just the message.
        std::string result = eval(std::string("select(2, pcall(function() ") + row[0] + " end))");
        EXPECT_NE(result.find(std::string("error in function '") + row[1] + "'."), std::string::npos) << result;
    }
    // Reading the calls does not empty the list, so an unchanged size proves that no refused call
    // reached Java.
    EXPECT_EQ(Calls().size(), expected.size());
}

}  // namespace
