// The marker scramble and the XML loader over every source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakePacks.h"
#include "FileTestRoots.h"
#include "support/LogCapture.h"
#include "engine/io/FileUtils.h"
#include "engine/io/XencScramble.h"
#include "engine/io/XmlLoader.h"

namespace {

// The scramble is its own inverse, so the descrambler also makes the test data. The marker is
// added afterwards and stays readable. The text is taken by value, so the caller's copy does not
// change.
std::string scrambled(std::string plain) {
    eng::xencDescramble(reinterpret_cast<unsigned char*>(plain.data()), plain.size());
    return "XENC" + plain;
}

const char* kRoleXml = "<Role id=\"7\"><Act name=\"run\"/></Role>";

TEST(XencScramble, NegatesTheEvenBytesAfterTheMarker) {
    // Positions count from the first byte after the marker. Bytes 0, 2 and 4 are negated modulo
    // 256: 0xC4 (196) becomes 256 - 196 = 60, or 0x3C, and 0x01 becomes 0xFF. The odd ones stay as
    // they are.
    std::vector<unsigned char> data = {'X', 'E', 'N', 'C', 0xC4, 0x3C, 0xBF, 0x00, 0x01, 0x80};
    unsigned char* payload = data.data();
    size_t size = data.size();
    // Works in place: the pointer moves past the marker and the size drops from 10 to 6, while the
    // vector still owns the bytes.
    ASSERT_TRUE(eng::xencUnwrap(payload, size));
    EXPECT_EQ(payload, data.data() + 4);
    EXPECT_EQ(std::vector<unsigned char>(payload, payload + size),
              (std::vector<unsigned char>{0x3C, 0x3C, 0x41, 0x00, 0xFF, 0x80}));

    std::string plain = "<a>some text</a>";
    std::string once = scrambled(plain).substr(4);
    eng::xencDescramble(reinterpret_cast<unsigned char*>(once.data()), once.size());
    EXPECT_EQ(once, plain);  // its own inverse
}

TEST(XencScramble, LeavesUnmarkedDataAlone) {
    // Too short for the marker, the marker in the wrong case, and no bytes at all.
    for (std::string text : {std::string("<a/>"), std::string("XEN"), std::string("xenc<a/>"), std::string()}) {
        unsigned char* data = reinterpret_cast<unsigned char*>(text.data());
        size_t size = text.size();
        std::string before = text;
        EXPECT_FALSE(eng::xencUnwrap(data, size)) << before;
        EXPECT_EQ(text, before);
        EXPECT_EQ(size, before.size());
    }
    EXPECT_FALSE(eng::xencIsMarked(nullptr, 4));
}

class XmlLoaderTest : public testing::Test {
protected:
    // Loads and returns the Role element's id, or -1.
    int roleId(const char* path, unsigned char mode = eng::kXmlGLThread) {
        // The check does not stop the helper, so after a failed load the missing Role element
        // gives -1.
        EXPECT_EQ(eng::loadXmlFile(m_doc, path, mode), tinyxml2::XML_SUCCESS) << path;
        const tinyxml2::XMLElement* role = m_doc.FirstChildElement("Role");
        return role ? role->IntAttribute("id", -1) : -1;
    }

    xtest::FileTestRoots m_roots;
    tinyxml2::XMLDocument m_doc;
};

TEST_F(XmlLoaderTest, LoadsPlainAndMarkedFilesFromDiskPackageAndPacks) {
    std::string plainDisk = m_roots.writeDisk("plain.xml", kRoleXml);
    std::string markedDisk = m_roots.writeDisk("marked.xml", scrambled(kRoleXml));
    m_roots.writePackage("Role/Role.xml", scrambled(kRoleXml));
    xtest::FakePacks packs;
    // A different id, so that the result shows the data came from the pack.
    packs.add("Effect/Effect.xml", scrambled("<Role id=\"9\"/>"));

    EXPECT_EQ(roleId(plainDisk.c_str()), 7);
    EXPECT_EQ(roleId(markedDisk.c_str()), 7);  // de-scrambled straight from disk too
    EXPECT_EQ(roleId("Role/Role.xml"), 7);
    EXPECT_EQ(roleId("Effect/Effect.xml"), 9);
    EXPECT_EQ(packs.releases(), 2);  // the utility's buffers went back through it
}

TEST_F(XmlLoaderTest, AWorkerModeReadsThroughItsPackageHandle) {
    m_roots.writePackage("Animation.xml", kRoleXml);
    eng::FileUtils& utils = *eng::FileUtils::getInstance();
    // Compared as a difference, since the handle may have been read before this test.
    uint32_t before = utils.workerArchive(1).reads();
    EXPECT_EQ(roleId("Animation.xml", 4), 7);
    EXPECT_EQ(utils.workerArchive(1).reads(), before + 1);
}

TEST_F(XmlLoaderTest, NoDataIsFileNotFound) {
    m_roots.writePackage("empty.xml", "");
    xtest::LogCapture log;
    for (const char* path : {"missing.xml", "empty.xml", "/no/such/file.xml", "../up.xml", ""}) {
        SCOPED_TRACE(path);
        // The document starts with content, otherwise finding it empty after the failure would
        // prove nothing.
        m_doc.Parse(kRoleXml);
        EXPECT_EQ(eng::loadXmlFile(m_doc, path), tinyxml2::XML_ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(m_doc.ErrorID(), tinyxml2::XML_ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(m_doc.FirstChild(), nullptr);  // the document was cleared
    }
    EXPECT_TRUE(log.contains("Load xml file(empty.xml) failed: no data"));
    EXPECT_EQ(eng::loadXmlFile(m_doc, nullptr), tinyxml2::XML_ERROR_FILE_NOT_FOUND);
}

TEST_F(XmlLoaderTest, BrokenXmlReportsTheParseError) {
    // The Act element is still open when the closing Role tag comes. The parser can only report
    // this mismatch if the text was descrambled first.
    m_roots.writePackage("broken.xml", scrambled("<Role id=\"7\"><Act></Role>"));
    // Four bytes count as data, so this passes the check that stops an empty file. Nothing is left
    // behind the marker, and the parser reports an empty document, not a missing file.
    m_roots.writePackage("marker-only.xml", "XENC");
    EXPECT_EQ(eng::loadXmlFile(m_doc, "broken.xml"), tinyxml2::XML_ERROR_MISMATCHED_ELEMENT);
    EXPECT_EQ(eng::loadXmlFile(m_doc, "marker-only.xml"), tinyxml2::XML_ERROR_EMPTY_DOCUMENT);
}

}  // namespace
