#pragma once
// A served folder for the server's tests: "d/f.bin" (5,000 bytes of a
// pattern), "empty.bin", the folder "d" itself, and "secret.txt" beside the
// root, which no request may reach. The server runs on an ephemeral port.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HttpServer.h"
#include "RawHttpClient.h"

namespace xtest {

class HttpdFixture : public ::testing::Test {
protected:
    static constexpr size_t kFileSize = 5000;

    void SetUp() override {
        char szPattern[] = "/tmp/xc_httpd_XXXXXX";
        ASSERT_NE(mkdtemp(szPattern), nullptr);
        m_szTop = szPattern;
        std::filesystem::create_directories(m_szTop + "/root/d");
        for (size_t i = 0; i < kFileSize; ++i) m_szFile += char((i * 7 + i / 251) & 0xFF);
        Write("root/d/f.bin", m_szFile);
        Write("root/empty.bin", "");
        Write("secret.txt", "the secret beside the root");
        m_pServer = std::make_unique<xhttpd::HttpServer>(m_szTop + "/root");
        ASSERT_TRUE(m_pServer->start());
    }
    void TearDown() override {
        m_pServer.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_szTop, ec);
    }

    void Write(const std::string& szName, const std::string& szBytes) const {
        std::ofstream(m_szTop + "/" + szName, std::ios::binary) << szBytes;
    }
    uint16_t Port() const { return m_pServer->port(); }
    std::string Get(const std::string& szTarget, const std::string& szExtra = "") const {
        return Fetch(Port(), GetRequest(szTarget, szExtra));
    }
    // The answer to a plain GET of "/d/f.bin" from `szRange` on ("" : no Range field).
    std::string GetFile(const std::string& szRange = "") const {
        return Get("/d/f.bin", szRange.empty() ? "" : "Range: bytes=" + szRange + "\r\n");
    }

    std::string m_szTop;
    std::string m_szFile;
    std::unique_ptr<xhttpd::HttpServer> m_pServer;
};

}  // namespace xtest
