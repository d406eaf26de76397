// The downloader's set-up on its own: the URL split, the request's bytes,
// Download's refusals and the folder making of save paths.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HttpStage.h"
#include "XHttp/XFile.h"
#include "XHttp/XFileAPIC.h"
#include "XHttp/XUrlParse.h"
#include "support/LogCapture.h"

namespace {

using xtest::HttpStage;

// Follows a download up to the point where its partial file is open: a URL is split into host,
// port and path, those parts and the resume offset become the request's text, and Download joins
// the split with the checks and folders of the save path. Most tests walk a table with a new
// object and a new log capture per row, so no row sees another's state or lines. Parse is tried
// alone first because Download builds on it and is stricter about a missing path.
TEST(HttpUrl, SplitsOrRefusesEachForm) {
    // 360 bytes, one more than the copy holds with its end.
    const std::string szLong = "http://h/" + std::string(XHttp::XUrlParse::URL_SIZE - 9, 'p');
    const std::string szNone = "<none>";
    struct Case {
        std::string szUrl;
        int nOk;
        const char* szHost;
        int nPort;            // checked when the URL is taken
        std::string szPath;   // "<none>": no path part
        const char* szLog;    // a line the case logs; null: none
    };
    const Case aCases[] = {
        {"http://host:8080/dir/file.xpf", 1, "host", 8080, "dir/file.xpf", nullptr},
        {"host/dir/file.xpf", 1, "host", 80, "dir/file.xpf", nullptr},
        {"http://host/", 1, "host", 80, "", nullptr},
        {"http://host:65535/a:b", 1, "host", 65535, "a:b", nullptr},
        {"http://host", 1, "host", 80, szNone, nullptr},
        {"https://secure.example/x", 1, "secure.example", 80, "x",
         "[XHttpFile]url https://secure.example/x: no TLS here, fetched as plain HTTP!"},
        {"http://host:0/x", 0, "", 0, szNone, "[XHttpFile]url port '0' refused!"},
        {"http://host:65536/x", 0, "", 0, szNone, "[XHttpFile]url port '65536' refused!"},
        {"http://host:80x/x", 0, "", 0, szNone, "[XHttpFile]url port '80x' refused!"},
        {"http://host:/x", 0, "", 0, szNone, "[XHttpFile]url port '' refused!"},
        {"http:///x", 0, "", 0, szNone, "[XHttpFile]url without a host refused!"},
        {"http://host/a b", 0, "", 0, szNone, "[XHttpFile]url with a space or control byte refused!"},
        {"http://host/a\r\nX: y", 0, "", 0, szNone, "[XHttpFile]url with a space or control byte refused!"},
        {szLong, 0, "", 0, szNone, "[XHttpFile]url of 360 bytes or more refused!"},
        {szLong.substr(0, szLong.size() - 1), 1, "h", 80, szLong.substr(9, szLong.size() - 10), nullptr},
    };
    for (const Case& c : aCases) {
        xtest::LogCapture stLog;
        XHttp::XUrlParse stUrl;
        ASSERT_EQ(stUrl.Parse(c.szUrl.c_str()), c.nOk) << c.szUrl;
        // The whole log is compared, so a line too many fails as well. The https row shows that a
        // URL can be taken and still log a line.
        EXPECT_EQ(stLog.lines(), c.szLog ? std::vector<std::string>{c.szLog} : std::vector<std::string>{}) << c.szUrl;
        // After a refusal only the return value and the log count; the host, port and path are not
        // looked at.
        if (!c.nOk) continue;
        EXPECT_STREQ(stUrl.m_szHost, c.szHost) << c.szUrl;
        EXPECT_EQ(stUrl.m_wPort, c.nPort) << c.szUrl;
        EXPECT_EQ(stUrl.m_szPath ? std::string(stUrl.m_szPath) : szNone, c.szPath) << c.szUrl;
    }
}

TEST(HttpUrl, TheRequestNamesThePortOnlyWhenItIsNot80) {
    const char szLines[] =
        "Accept: */*\r\n"
        "Accept-Language: zh-cn\r\n"
        "Accept-Encoding: identity\r\n"
        "User-Agent: VornUpdater/1.0\r\n";
    struct Case {
        const char* szUrl;
        uint32_t dwDone;
        std::string szRequest;
    };
    // 4000000000 fits in 32 unsigned bits but not in 31, so an offset printed as a signed number
    // would come out negative here.
    const Case aCases[] = {
        {"http://files.example/dir/a.xpf", 0,
         std::string("GET /dir/a.xpf HTTP/1.1\r\n") + szLines +
             "Host: files.example\r\nRange: bytes=0-\r\nConnection: Keep-Alive\r\n\r\n"},
        {"files.example:8080/a.xpf", 4000000000u,
         std::string("GET /a.xpf HTTP/1.1\r\n") + szLines +
             "Host: files.example:8080\r\nRange: bytes=4000000000-\r\nConnection: Keep-Alive\r\n\r\n"},
    };
    for (const Case& c : aCases) {
        XHttp::XFile stFile;
        // Fills the parsed URL directly, so the request can be built without Download, a save path
        // or a connection.
        ASSERT_TRUE(stFile.m_stUrl.Parse(c.szUrl));
        stFile.m_dwDone = c.dwDone;
        char szBuf[XHttp::XFile::BUF_SIZE];
        const int nLen = stFile.CreateHttpHeader(szBuf, false);
        // The length is clamped at 0 because a negative result turned into size_t would make a
        // huge string; a failure then shows as an empty request.
        EXPECT_EQ(std::string(szBuf, size_t(nLen > 0 ? nLen : 0)), c.szRequest) << c.szUrl;
    }
}

TEST_F(HttpStage, DownloadRefusesWhatItCannotFetchAsGiven) {
    // The name alone has PATH_SIZE bytes, so the path is over the bound however short the test's
    // folder is.
    const std::string szLongSave = Path(std::string(XHttp::XFile::PATH_SIZE, 's'));
    struct Case {
        const char* szUrl;
        std::string szSave;
        const char* szLog;
    };
    const Case aCases[] = {
        {"", Path("a"), "[XHttpFile]url or save path is not valid!"},
        {nullptr, Path("a"), "[XHttpFile]url or save path is not valid!"},
        {"http://host/a", "", "[XHttpFile]url or save path is not valid!"},
        {"http://host", Path("a"), "[XHttpFile]url http://host is not valid!"},
        {"http://host:99999/a", Path("a"), "[XHttpFile]url http://host:99999/a is not valid!"},
        {"http://host/a", szLongSave, "[XHttpFile]save path of 360 bytes or more refused!"},
    };
    for (const Case& c : aCases) {
        xtest::LogCapture stLog;
        XHttp::XFile stFile;
        EXPECT_EQ(stFile.Download(c.szUrl, c.szSave.c_str(), false), 0) << c.szLog;
        EXPECT_TRUE(stLog.contains(c.szLog)) << c.szLog;
        EXPECT_EQ(stFile.m_pFile, nullptr) << c.szLog;
    }
    // "a.xd" is the partial file that a download to "a" would open. Several rows use that save
    // path, so one check after the loop covers them.
    EXPECT_FALSE(Exists(Path("a.xd")));
}

TEST_F(HttpStage, DownloadMakesTheSavePathsFoldersAndOpensItsPartialFile) {
    xtest::LogCapture stLog;
    XHttp::XFile stFile;
    // A plain file stands where a folder is needed, so "file/sub" cannot be made whatever rights
    // the test runs with.
    Write(Path("file"), "in the way");
    EXPECT_EQ(stFile.Download("http://h/a", (Path("file") + "/sub/a.bin").c_str(), false), 0);
    EXPECT_TRUE(stLog.contains("[XHttpFile]make dir '" + Path("file") + "/sub' failed!"));

    ASSERT_EQ(stFile.Download("http://h/a", Path("x/y/a.bin").c_str(), true), 1);
    EXPECT_TRUE(std::filesystem::is_directory(Path("x/y")));
    EXPECT_NE(stFile.m_pFile, nullptr);
    // The same object is used again after a failure and then a success. "x/y" exists by now, so
    // folders already there must be accepted and only "z" is new.
    ASSERT_EQ(stFile.Download("http://h/a", Path("x/y/z/a.bin").c_str(), false), 1);
    EXPECT_TRUE(Exists(Path("x/y/z/a.bin.xd")));
}

TEST_F(HttpStage, MakeDirAllMakesEveryFolderOrRefuses) {
    struct Case {
        std::string szPath;
        bool bIsFile;
        int nOk;
        std::string szFolder;  // made by the call
        std::string szNotMade;
    };
    // 360 bytes in folders of at most 50.
    std::string szLong = m_szDir;
    // Each round adds a slash and up to 49 letters, the last one just enough to land on PATH_SIZE:
    // from 340 bytes, min(49, 19) letters and the slash give 360. Short folder names keep the file
    // system's own limit on a name out of the test.
    while (szLong.size() < XFileAPIC::PATH_SIZE)
        szLong += "/" + std::string(std::min<size_t>(49, XFileAPIC::PATH_SIZE - szLong.size() - 1), 'n');
    // Backslashes count as separators, a trailing slash is allowed, and with bIsFile set the last
    // part is left unmade: "d/e/f.txt" makes only "d/e".
    const Case aCases[] = {
        {Path("a\\b\\c"), false, 1, Path("a/b/c"), ""},
        {Path("d/e/f.txt"), true, 1, Path("d/e"), Path("d/e/f.txt")},
        {Path("g/h/"), false, 1, Path("g/h"), ""},
        {szLong, false, 0, "", szLong},
        {szLong.substr(0, szLong.size() - 1), false, 1, szLong.substr(0, szLong.size() - 1), ""},
    };
    for (const Case& c : aCases) {
        xtest::LogCapture stLog;
        EXPECT_EQ(XFileAPIC::MakeDirAll(c.szPath.c_str(), c.bIsFile), c.nOk) << c.szPath;
        EXPECT_TRUE(c.szFolder.empty() || std::filesystem::is_directory(c.szFolder)) << c.szPath;
        EXPECT_TRUE(c.szNotMade.empty() || !Exists(c.szNotMade)) << c.szPath;
        EXPECT_EQ(stLog.contains("[XHttpFile]make dir of a path over 359 bytes refused!"), !c.nOk) << c.szPath;
    }
    // umask can only be read by setting it, so the old value is put back at once, before anything
    // else is created.
    const mode_t nMask = umask(0);
    umask(nMask);
    struct stat stInfo {};
    ASSERT_EQ(stat(Path("a/b/c").c_str(), &stInfo), 0);
    // The folder comes from the first row above. With a mask of 022 its mode must be 0755: full
    // rights less what the mask takes away.
    EXPECT_EQ(stInfo.st_mode & 0777, 0777u & ~nMask);
}

}  // namespace
