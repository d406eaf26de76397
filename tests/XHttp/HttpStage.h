#pragma once
// The downloader's test stage: a temporary folder for save paths and their
// partial files, and the reads and writes the tests check them with.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "XHttp/XFile.h"
#include "XHttp/XSocket.h"

namespace xtest {

class HttpStage : public ::testing::Test {
protected:
    void SetUp() override {
        std::string szPattern = (std::filesystem::temp_directory_path() / "xc_http_XXXXXX").string();
        ASSERT_NE(mkdtemp(szPattern.data()), nullptr) << szPattern;
        m_szDir = szPattern;
    }
    void TearDown() override {
        std::error_code stError;
        std::filesystem::remove_all(m_szDir, stError);
    }

    std::string Path(const std::string& szName) const { return m_szDir + "/" + szName; }
    static bool Exists(const std::string& szPath) { return std::filesystem::exists(szPath); }
    // The file's bytes; "<none>" when it does not exist.
    static std::string Read(const std::string& szPath) {
        std::ifstream stIn(szPath, std::ios::binary);
        if (!stIn) return "<none>";
        return std::string(std::istreambuf_iterator<char>(stIn), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& szPath, const std::string& szBytes) {
        std::ofstream(szPath, std::ios::binary) << szBytes;
    }

    std::string m_szDir;
};

// The socket time-out for one test.
class TimeoutScope {
public:
    explicit TimeoutScope(uint32_t dwMs) : m_dwSaved(XHttp::XSocket::m_dwTimeoutMs) { XHttp::XSocket::m_dwTimeoutMs = dwMs; }
    ~TimeoutScope() { XHttp::XSocket::m_dwTimeoutMs = m_dwSaved; }
    TimeoutScope(const TimeoutScope&) = delete;
    TimeoutScope& operator=(const TimeoutScope&) = delete;

private:
    const uint32_t m_dwSaved;
};

// A reply's header with the given status line and fields, ended by its empty line.
inline std::string Head(const std::string& szStatus, const std::string& szFields) {
    return "HTTP/1.1 " + szStatus + "\r\n" + szFields + "\r\n";
}

// `n` bytes of a pattern that shows any shift: 'a' + i % 23.
inline std::string Pattern(size_t n, size_t nFrom = 0) {
    std::string sz(n, '\0');
    for (size_t i = 0; i < n; ++i) sz[i] = char('a' + (nFrom + i) % 23);
    return sz;
}

}  // namespace xtest
