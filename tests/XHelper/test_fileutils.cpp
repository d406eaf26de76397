// The pack-aware file utility inside the engine's order of sources, on packs
// built by the pack writer.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <string>

#include "XHelper/XFileUtils.h"
#include "XHelper/XPackage.h"
#include "engine/FileTestRoots.h"
#include "engine/io/FileUtils.h"
#include "engine/io/LuaPackLoader.h"
#include "engine/io/XPFFileApi.h"
#include "engine/io/XencScramble.h"
#include "engine/io/XmlLoader.h"
#include "support/LogCapture.h"
#include "xpack/XPackWriter.h"

namespace {

// Written to the package and to the pack with different contents, so that the bytes read tell
// which source answered.
const char* kIni = "Core/XRFVer.ini";

// The descrambler is used to scramble, which works because applying it twice gives the plain bytes
// back. The marker is put in front afterwards, so it stays readable.
std::string scrambled(std::string plain) {
    eng::xencDescramble(reinterpret_cast<unsigned char*>(plain.data()), plain.size());
    return "XENC" + plain;
}

// Roots in a temporary folder, the pack utility installed into the engine, and
// the packs stopped at both ends (a failed Start leaves them unused).
class XFileUtilsTest : public testing::Test {
protected:
    // The packs live in a singleton that outlasts the test, so a start left by an earlier test is
    // undone before this one begins.
    XFileUtilsTest() : m_dataDir(m_roots.sdcardDir() + "/data") {
        eng::FileUtils::setXPFFileUtils(XSingleton<XFileUtils>::InstancePtr());
        stopPacks();
    }
    // The engine's pointer is taken back as well, so later tests in the process read without the
    // packs.
    ~XFileUtilsTest() override {
        stopPacks();
        eng::FileUtils::setXPFFileUtils(nullptr);
    }

    // There is no stop call to use: a Start on a folder that does not exist fails and leaves the
    // packs not started.
    void stopPacks() {
        xtest::LogCapture quiet;  // the failed start's own lines
        XPackage* package = XSingleton<XPackage>::InstancePtr();
        package->SetInfo((m_roots.base() + "/no-such-dir").c_str(), "full", "patch", "");
        EXPECT_EQ(package->Start(), 0);
    }

    // Writes a full pack of the entries, lists all of them and starts the packs.
    void startPacks(const std::vector<xpack::PackEntry>& entries) {
        uint32_t version = xpack::PackVersion(1, 0, 0);
        // The list record carries the full pack's own version, so its names are looked up in the
        // full pack and no patch file is needed.
        xpack::ListRecord record{version, {}};
        for (const xpack::PackEntry& entry : entries) record.names.push_back(entry.name);
        std::string error;
        xtest::FileTestRoots::write(m_dataDir + "/full.xpf", xpack::BuildPack(version, entries).bytes);
        xtest::FileTestRoots::write(m_dataDir + "/XPF.lst", xpack::BuildList({record}));
        XPackage* package = XSingleton<XPackage>::InstancePtr();
        package->SetInfo(m_dataDir.c_str(), "full", "patch", "");
        // A failed assertion returns from this helper alone; the calling test goes on.
        ASSERT_EQ(package->Start(), 1);
    }

    // Reads through the engine's whole order of sources. The release is also made when nothing was
    // found, and it must leave the caller's pointer null in both cases.
    static std::string readThrough(const char* path) {
        eng::FileUtils& utils = *eng::FileUtils::getInstance();
        unsigned long size = 0;
        unsigned char* data = utils.getFileData(path, "rb", &size);
        std::string bytes = data ? std::string(reinterpret_cast<char*>(data), size) : "<null>";
        utils.delFileData(data);
        EXPECT_EQ(data, nullptr);
        return bytes;
    }

    // Declared before m_dataDir, whose initial value is taken from it.
    xtest::FileTestRoots m_roots;
    std::string m_dataDir;
    XFileUtils& m_packs = *XSingleton<XFileUtils>::InstancePtr();
};

TEST_F(XFileUtilsTest, BeforeStartReadsFallThroughAndAfterItThePackCopyWins) {
    m_roots.writePackage(kIni, "[Config]\nfrom=package\n");
    m_roots.writePackage("Only/Package.txt", "package only");

    // The 77 is a marker that shows whether the call writes the size: before the start it stays,
    // after the start a name that is not packed sets it to 0.
    unsigned long size = 77;
    EXPECT_EQ(m_packs.getFileData(kIni, "rb", &size), nullptr);
    EXPECT_EQ(size, 77u);  // left alone while the packs are not started
    EXPECT_EQ(readThrough(kIni), "[Config]\nfrom=package\n");

    startPacks({{kIni, "[Config]\nfrom=pack\n"}});
    EXPECT_EQ(readThrough(kIni), "[Config]\nfrom=pack\n");
    EXPECT_EQ(readThrough("Only/Package.txt"), "package only");
    EXPECT_EQ(m_packs.getFileData("Only/Package.txt", "rb", &size), nullptr);
    EXPECT_EQ(size, 0u);  // started, not in the packs

    unsigned long workerSize = 0;
    unsigned char* data = eng::FileUtils::getInstance()->getFileDataThread(kIni, "rb", &workerSize, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), workerSize), "[Config]\nfrom=pack\n");
    eng::FileUtils::getInstance()->delFileData(data);
}

// The answers are 0 for not found, 1 for a file outside the packs and 2 for a packed one. A
// leading "./" makes no difference to the lookup.
TEST_F(XFileUtilsTest, IsFileExistAnswersTwoForPackedNames) {
    m_roots.writePackage(kIni, "x");
    EXPECT_EQ(IsFileExist("./Core/XRFVer.ini"), 1);  // only the package has it yet
    startPacks({{kIni, "y"}, {"Script/Start.lua", "return 1"}});
    EXPECT_EQ(IsFileExist("./Core/XRFVer.ini"), 2);
    EXPECT_EQ(IsFileExist("./Script/Start.lua"), 2);
    EXPECT_EQ(IsFileExist("Script/Start.lua"), 2);
    EXPECT_EQ(IsFileExist("Script/Other.lua"), 0);
    EXPECT_FALSE(m_packs.isFileExist(kIni));  // the engine's own test answers that
    EXPECT_EQ(m_packs.getWritablePath(), "");
}

// The zero stands after the counted bytes: for ten bytes the size is 10 and data[10] can still be
// read. A packed file of no bytes gives null data and size 0.
TEST_F(XFileUtilsTest, OpenXPFFileOfAPackedFileAddsATerminatingZero) {
    startPacks({{"ten.bin", "0123456789"}, {"empty.bin", ""}});
    XPFFileData file = OpenXPFFile("./ten.bin");
    ASSERT_NE(file.data, nullptr);
    EXPECT_EQ(file.size, 10u);
    EXPECT_EQ(std::memcmp(file.data, "0123456789", 10), 0);
    EXPECT_EQ(file.data[10], 0);
    CloseXPFFile(file.data);

    XPFFileData empty = OpenXPFFile("empty.bin");
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_EQ(empty.size, 0u);
}

TEST_F(XFileUtilsTest, ReleasingPackDataLeavesThePointerNull) {
    // Allocated with new[] outside the packs, to see who releases it while they are not started.
    unsigned char* mine = new unsigned char[4];
    unsigned char* kept = mine;
    m_packs.delFileData(kept);
    EXPECT_EQ(kept, mine);  // not started: the pack utility leaves it to the engine
    eng::FileUtils::getInstance()->delFileData(kept);
    EXPECT_EQ(kept, nullptr);

    startPacks({{"a.txt", "abc"}});
    unsigned long size = 0;
    unsigned char* data = m_packs.getFileData("a.txt", "rb", &size);
    ASSERT_NE(data, nullptr);
    m_packs.delFileData(data);
    EXPECT_EQ(data, nullptr);
    // Data from the threaded read may be released through the engine as well.
    data = m_packs.getFileDataThread("a.txt", "rb", &size, 1);
    eng::FileUtils::getInstance()->delFileData(data);
    EXPECT_EQ(data, nullptr);
}

TEST_F(XFileUtilsTest, PackLookupGivesTheByteRangeInsideThePack) {
    char packPath[XPF_MAX_PATH] = "";
    unsigned long offset = 0;
    unsigned long size = 0;
    EXPECT_EQ(eng::FileUtils::getInstance()->getFileInfoInXPF("Sound/hit.ogg", packPath, offset, size), 0);

    // The wanted file is the second entry, so an offset counted from the start of the data instead
    // of the start of the pack would show.
    startPacks({{"Sound/bgm.ogg", "music bytes"}, {"Sound/hit.ogg", "effect"}});
    ASSERT_EQ(eng::FileUtils::getInstance()->getFileInfoInXPF("Sound/hit.ogg", packPath, offset, size), 1);
    EXPECT_EQ(std::string(packPath), m_dataDir + "/full.xpf");
    unsigned long packSize = 0;
    unsigned char* pack = eng::FileUtils::getInstance()->getFileData(packPath, "rb", &packSize);
    ASSERT_NE(pack, nullptr);
    // Checked before the string is built, which would otherwise read past the buffer.
    ASSERT_LE(offset + size, packSize);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pack) + offset, size), "effect");
    eng::FileUtils::getInstance()->delFileData(pack);
    EXPECT_EQ(m_packs.getFileInfoInXPF("Sound/none.ogg", packPath, offset, size), 0);
}

TEST_F(XFileUtilsTest, XmlAndLuaReadersFindTheirFilesInThePacks) {
    // The package copy has id 1 and the packed copy id 2, so the attribute tells which one was
    // parsed. The packed one is scrambled too, so the loader must undo that in every mode tried.
    m_roots.writePackage("Role/Role.xml", "<Role id=\"1\"/>");
    startPacks({{"Role/Role.xml", scrambled("<Role id=\"2\"/>")},
                {"Update/Script/Start.lua", "return require('Common.Util') + 1"},
                {"Update/Script/Common/Util.lua", "return 41"}});

    tinyxml2::XMLDocument doc;
    for (unsigned char mode : {eng::kXmlGLThread, (unsigned char)0, (unsigned char)5}) {
        ASSERT_EQ(eng::loadXmlFile(doc, "Role/Role.xml", mode), tinyxml2::XML_SUCCESS);
        EXPECT_EQ(doc.FirstChildElement("Role")->IntAttribute("id"), 2) << int(mode);
    }

    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    ASSERT_TRUE(eng::installLuaPackLoader(L));
    // Lua turns the dot of 'Common.Util' into a folder separator before filling the path pattern,
    // which gives Update/Script/Common/Util.lua. Its 41 plus 1 makes the 42 expected below, so
    // both scripts came from the pack.
    ASSERT_EQ(luaL_dostring(L, "package.path = 'Update/Script/?.lua' return require('Start')"), 0)
        << lua_tostring(L, -1);
    EXPECT_EQ(lua_tointeger(L, -1), 42);
    lua_close(L);
}

}  // namespace
