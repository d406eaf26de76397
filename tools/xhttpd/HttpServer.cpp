/*
 * Runs the server's threads: an acceptor polls the listener beside the stop signal and gives each
 * connection a thread, which reads one header, logs it, looks up the scripted fault, writes one
 * answer and closes. The scripts and the log are shared between those threads and the public calls
 * under one mutex. The connection list has no lock, because only the acceptor touches it until
 * stop() has joined that thread. After stop() the object can be started again, with its scripts
 * and log kept.
 */
#include "HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include "AnswerWriter.h"
#include "HttpAnswer.h"
#include "HttpConnection.h"
#include "HttpRequest.h"
#include "StopSignal.h"
#include "TokenBucket.h"

namespace xhttpd {

struct HttpServer::Impl {
    // The thread holds a reference to its entry, which stays valid because a std::list does not
    // move elements when others are added or erased. Setting m_bDone is the thread's last step, so
    // joining a done one hardly waits.
    struct Connection {
        std::thread m_oThread;
        std::atomic<bool> m_bDone{false};
    };

    explicit Impl(std::string root) : m_szRoot(std::move(root)) {}

    void acceptLoop();
    void accepted(int fd);
    void serve(int fd);
    // Logs the request and gives the fault scripted for its path, counting it down.
    Fault record(const std::string& header, const HttpRequest& request);
    // Joins the connection threads that have ended (`all`: every one).
    void reap(bool all);

    const std::string m_szRoot;
    StopSignal m_oStop;
    TokenBucket m_oBucket;
    int m_nListen = -1;
    uint16_t m_wPort = 0;
    std::thread m_oAcceptor;
    // The acceptor's; stop() takes it over once the acceptor is joined.
    std::list<Connection> m_lstConnections;

    mutable std::mutex m_mutex;  // the scripts and the log
    std::map<std::string, Fault> m_mapScripts;
    std::vector<std::string> m_aszRequests;
    std::vector<std::string> m_aszPaths;  // each request's path, "" when it had none
};

void HttpServer::Impl::acceptLoop() {
    pollfd astPoll[2] = {{m_nListen, POLLIN, 0}, {m_oStop.fd(), POLLIN, 0}};
    while (!m_oStop.raised()) {
        if (poll(astPoll, 2, -1) <= 0 || !(astPoll[0].revents & POLLIN) || m_oStop.raised()) continue;
        const int nFd = accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (nFd >= 0) {
            accepted(nFd);
        } else if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // Out of descriptors: the waiting connection stays queued; try again soon.
            m_oStop.waitFor(10);
        }
    }
}

void HttpServer::Impl::accepted(int fd) {
    const int nOn = 1;
    // Without this, Nagle's algorithm could hold back small writes and join them, and a header
    // sent in pieces would not leave as pieces.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nOn, sizeof(nOn));
    reap(false);
    Connection& oConnection = m_lstConnections.emplace_back();
    try {
        oConnection.m_oThread = std::thread([this, fd, &oConnection] {
            serve(fd);
            oConnection.m_bDone.store(true);
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "xhttpd: no thread for a connection: %s\n", e.what());
        // serve() never ran, so no HttpConnection owns the socket and it is closed here. Marking
        // the entry done lets the next reap() erase it; its thread is not joinable.
        close(fd);
        oConnection.m_bDone.store(true);
    }
}

void HttpServer::Impl::serve(int fd) {
    try {
        HttpConnection oConnection(fd, m_oStop);
        AnswerWriter oWriter(oConnection, m_oBucket, m_oStop);
        std::string szHeader;
        const HttpConnection::Read eRead = oConnection.readHeader(szHeader);
        if (eRead == HttpConnection::Read::Closed) return;
        if (eRead == HttpConnection::Read::TooLarge) {
            // The header is not parsed, so a default request stands in: its verdict is Malformed
            // and its path empty, which logs the bytes but plays no script.
            record(szHeader, HttpRequest{});
            oWriter.write(HttpAnswer::tooLarge(), Fault{});
        } else {
            const HttpRequest stRequest = HttpRequest::parse(szHeader);
            // Logged before the answer goes out, so a client that has its answer can already find
            // its request in requests().
            const Fault stFault = record(szHeader, stRequest);
            oWriter.write(HttpAnswer(m_szRoot, stRequest, stFault), stFault);
        }
        oConnection.finish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "xhttpd: a connection failed: %s\n", e.what());
    }
}

Fault HttpServer::Impl::record(const std::string& header, const HttpRequest& request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aszRequests.push_back(header);
    m_aszPaths.push_back(request.path);
    auto it = m_mapScripts.find(request.path);
    // The verdict is tested before the count is touched, so a POST to a scripted path is logged
    // but uses up none of the fault's times.
    if (request.verdict != HttpRequest::Verdict::Good || it == m_mapScripts.end() || it->second.times == 0)
        return Fault{};
    // With times = 2 the first two good requests lower it to 1 and 0 and get the fault; the third
    // finds 0 and gets the plain answer. A negative count is never lowered, so it lasts until the
    // script is replaced or cleared.
    if (it->second.times > 0) --it->second.times;
    return it->second;
}

void HttpServer::Impl::reap(bool all) {
    for (auto it = m_lstConnections.begin(); it != m_lstConnections.end();) {
        if (!all && !it->m_bDone.load()) {
            ++it;
            continue;
        }
        // Destroying a joinable std::thread terminates the process, so the join must come before
        // the erase. With `all` it waits for threads still running, which is why stop() raises the
        // signal first.
        if (it->m_oThread.joinable()) it->m_oThread.join();
        it = m_lstConnections.erase(it);
    }
}

HttpServer::HttpServer(std::string root) : m_impl(std::make_unique<Impl>(std::move(root))) {}

HttpServer::~HttpServer() { stop(); }

bool HttpServer::start(uint16_t port) {
    // An open listener means the server is already running; stop() resets it to -1.
    if (m_impl->m_nListen >= 0 || !m_impl->m_oStop.ok()) return false;
    const int nFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int nOn = 1;
    sockaddr_in stAddr{};
    stAddr.sin_family = AF_INET;
    stAddr.sin_port = htons(port);
    stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLen = sizeof(stAddr);
    if (nFd < 0 || setsockopt(nFd, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof(nOn)) != 0 ||
        bind(nFd, reinterpret_cast<sockaddr*>(&stAddr), sizeof(stAddr)) != 0 || listen(nFd, 64) != 0 ||
        getsockname(nFd, reinterpret_cast<sockaddr*>(&stAddr), &nLen) != 0) {
        if (nFd >= 0) close(nFd);
        return false;
    }
    m_impl->m_nListen = nFd;
    // Read back through getsockname, since for port 0 the system picks the number at bind.
    m_impl->m_wPort = ntohs(stAddr.sin_port);
    // An earlier stop() leaves the signal raised; unless it is lowered before the acceptor starts,
    // the accept loop would end at once.
    m_impl->m_oStop.lower();
    try {
        m_impl->m_oAcceptor = std::thread(&Impl::acceptLoop, m_impl.get());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "xhttpd: no thread to accept on: %s\n", e.what());
        stop();
        return false;
    }
    return true;
}

uint16_t HttpServer::port() const { return m_impl->m_wPort; }

void HttpServer::stop() {
    if (m_impl->m_nListen < 0) return;
    // The order matters: the signal wakes all the threads, joining the acceptor ensures no
    // connection is added, and only then is the list reaped from here. The listener is closed
    // last, so the acceptor never polls a descriptor that is closed or reused.
    m_impl->m_oStop.raise();
    if (m_impl->m_oAcceptor.joinable()) m_impl->m_oAcceptor.join();
    m_impl->reap(true);
    close(m_impl->m_nListen);
    m_impl->m_nListen = -1;
}

void HttpServer::setRateLimit(size_t bytesPerSecond) { m_impl->m_oBucket.setRate(bytesPerSecond); }

void HttpServer::script(const std::string& path, Fault fault) {
    std::lock_guard<std::mutex> lock(m_impl->m_mutex);
    m_impl->m_mapScripts[path] = fault;
}

void HttpServer::clearScripts() {
    std::lock_guard<std::mutex> lock(m_impl->m_mutex);
    m_impl->m_mapScripts.clear();
}

std::vector<std::string> HttpServer::requests() const {
    std::lock_guard<std::mutex> lock(m_impl->m_mutex);
    return m_impl->m_aszRequests;
}

size_t HttpServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_impl->m_mutex);
    // Compares whole paths exactly, counting refused requests too; "" counts those that had no
    // path.
    return size_t(std::count(m_impl->m_aszPaths.begin(), m_impl->m_aszPaths.end(), path));
}

}  // namespace xhttpd
