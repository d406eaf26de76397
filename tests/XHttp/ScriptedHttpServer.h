#pragma once
// A raw HTTP peer on 127.0.0.1 for the downloader's tests: it takes one
// connection per script, in order, reads the request up to its empty line,
// keeps its bytes, then runs the script on the connection and closes it.
// A script sends bytes, waits for the test's signal, or stalls until the
// client closes; the destructor ends every wait.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace xtest {

class ScriptedHttpServer {
public:
    class Peer;
    using Script = std::function<void(Peer&)>;

    // The connection a script runs on.
    class Peer {
    public:
        Peer(int hSocket, int hStop) : m_hSocket(hSocket), m_hStop(hStop) {}
        // Sends every byte (false once the client is gone).
        bool Send(const std::string& szBytes) {
            for (size_t nSent = 0; nSent < szBytes.size();) {
                const ssize_t n = send(m_hSocket, szBytes.data() + nSent, szBytes.size() - nSent, MSG_NOSIGNAL);
                if (n <= 0) return false;
                nSent += size_t(n);
            }
            return true;
        }
        // Waits until the client closes its end (or the server stops).
        void StallUntilClosed() {
            char aByte[256];
            while (WaitReadable() && recv(m_hSocket, aByte, sizeof aByte, 0) > 0) {
            }
        }
        // The request's bytes up to and including its empty line; empty when
        // the client closed before.
        std::string ReadRequest() {
            std::string szRequest;
            char c = 0;
            while (szRequest.find("\r\n\r\n") == std::string::npos && WaitReadable() && recv(m_hSocket, &c, 1, 0) == 1)
                szRequest += c;
            return szRequest;
        }

    private:
        bool WaitReadable() {
            pollfd aPoll[2] = {{m_hSocket, POLLIN, 0}, {m_hStop, POLLIN, 0}};
            return poll(aPoll, 2, -1) > 0 && !(aPoll[1].revents & POLLIN);
        }
        int m_hSocket;
        int m_hStop;
    };

    explicit ScriptedHttpServer(std::vector<Script> aScripts) : m_aScripts(std::move(aScripts)) {
        m_hListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in stAddr{};
        stAddr.sin_family = AF_INET;
        stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t nLen = sizeof stAddr;
        bind(m_hListen, reinterpret_cast<sockaddr*>(&stAddr), sizeof stAddr);
        listen(m_hListen, 8);
        getsockname(m_hListen, reinterpret_cast<sockaddr*>(&stAddr), &nLen);
        m_wPort = ntohs(stAddr.sin_port);
        if (pipe(m_aStop) != 0) m_aStop[0] = m_aStop[1] = -1;
        m_stThread = std::thread([this] { Serve(); });
    }
    ~ScriptedHttpServer() {
        if (write(m_aStop[1], "x", 1) != 1) {
        }
        m_stThread.join();
        close(m_aStop[0]);
        close(m_aStop[1]);
        close(m_hListen);
    }
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    uint16_t Port() const { return m_wPort; }
    // "http://127.0.0.1:<port>/<path>".
    std::string Url(const std::string& szPath) const {
        return "http://127.0.0.1:" + std::to_string(m_wPort) + "/" + szPath;
    }
    // The requests read so far, in order.
    std::vector<std::string> Requests() const {
        std::lock_guard<std::mutex> stGuard(m_stLock);
        return m_aRequests;
    }

    // A script that sends the bytes and closes.
    static Script Reply(std::string szBytes) {
        return [szBytes](Peer& stPeer) { stPeer.Send(szBytes); };
    }
    // A script that sends the bytes, then holds the connection open.
    static Script ReplyAndStall(std::string szBytes) {
        return [szBytes](Peer& stPeer) {
            stPeer.Send(szBytes);
            stPeer.StallUntilClosed();
        };
    }

private:
    void Serve() {
        for (Script& pfnScript : m_aScripts) {
            pollfd aPoll[2] = {{m_hListen, POLLIN, 0}, {m_aStop[0], POLLIN, 0}};
            if (poll(aPoll, 2, -1) <= 0 || (aPoll[1].revents & POLLIN)) return;
            const int hPeer = accept(m_hListen, nullptr, nullptr);
            if (hPeer < 0) return;
            Peer stPeer(hPeer, m_aStop[0]);
            std::string szRequest = stPeer.ReadRequest();
            {
                std::lock_guard<std::mutex> stGuard(m_stLock);
                m_aRequests.push_back(std::move(szRequest));
            }
            pfnScript(stPeer);
            close(hPeer);
        }
    }

    std::vector<Script> m_aScripts;
    int m_hListen = -1;
    int m_aStop[2] = {-1, -1};
    uint16_t m_wPort = 0;
    mutable std::mutex m_stLock;
    std::vector<std::string> m_aRequests;
    std::thread m_stThread;
};

}  // namespace xtest
