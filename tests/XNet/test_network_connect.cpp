// XNetWork::ConnectToServer on its own: dotted addresses only, one socket at a
// time, and the log lines of each outcome.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "XNet/XNetWork.h"
#include "support/LogCapture.h"
#include "support/LoopbackListener.h"

namespace {

class NetworkConnect : public ::testing::Test {
protected:
    XNetWork m_oNet;
    xtest::LoopbackListener m_oListener;
};

TEST_F(NetworkConnect, OutcomesAndTheirLines) {
    struct Case {
        const char* szHost;
        bool bConnects;
        const char* szLastLine;  // with ":<port>" after it
    };
    const Case aCases[] = {
        {"127.0.0.1", true, "start connect to server : 127.0.0.1"},
        {"localhost", false, "connect server failed : localhost"},  // no name lookup here
        {"", false, "connect server failed : "},
        {"127.0.0.1.5", false, "connect server failed : 127.0.0.1.5"},
    };
    const std::string szPort = ":" + std::to_string(m_oListener.Port());
    for (const Case& c : aCases) {
        xtest::LogCapture log;
        EXPECT_EQ(m_oNet.ConnectToServer(c.szHost, static_cast<unsigned short>(m_oListener.Port())), c.bConnects)
            << c.szHost;
        EXPECT_EQ(m_oNet.IsOpen(), c.bConnects) << c.szHost;
        EXPECT_EQ(m_oListener.AcceptOne(), c.bConnects) << c.szHost;
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().back(), std::string(c.szLastLine) + szPort) << c.szHost;
        EXPECT_EQ(m_oNet.GetRecvCount(), 0u);
    }
}

TEST_F(NetworkConnect, ANewConnectionClosesTheOldOne) {
    const unsigned short wPort = static_cast<unsigned short>(m_oListener.Port());
    ASSERT_TRUE(m_oNet.ConnectToServer("127.0.0.1", wPort));
    const int nFirst = m_oListener.Accept();
    ASSERT_GE(nFirst, 0);
    ASSERT_TRUE(m_oNet.ConnectToServer("127.0.0.1", wPort));
    char cByte = 0;
    EXPECT_EQ(read(nFirst, &cByte, 1), 0);  // the first peer sees its end
    close(nFirst);
    EXPECT_TRUE(m_oListener.AcceptOne());
}

}  // namespace
