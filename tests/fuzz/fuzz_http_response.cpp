// Any bytes as the whole reply to a download's request, read by the
// downloader's own reader through a socket pair into a partial file that
// held five bytes: no crash, no hang, and a success leaves exactly the file
// the reply declared (the held bytes when it continues or completes them,
// then the body's first bytes), never a partial file beside it.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "FuzzTempFile.h"
#include "XHttp/XFile.h"
#include "XHttp/XSocket.h"

namespace {

using xfuzz::Require;

const std::string_view kHeld = "held!";
// A reply that fits the socket pair's buffer whole, so one thread can write it first.
constexpr size_t kMaxReply = 64 * 1024;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The reply's bytes after its first empty line.
std::string_view Body(std::string_view reply) {
    const size_t end = reply.find("\r\n\r\n");
    return end == std::string_view::npos ? std::string_view() : reply.substr(end + 4);
}

// The file is the body's start, or the held bytes and then the body's start.
bool IsDeclaredFile(const std::string& file, std::string_view body) {
    if (file.size() <= body.size() && body.substr(0, file.size()) == file) return true;
    const std::string_view rest = std::string_view(file).substr(file.size() < kHeld.size() ? file.size() : kHeld.size());
    return file.compare(0, kHeld.size(), kHeld) == 0 && rest.size() <= body.size() && body.substr(0, rest.size()) == rest;
}

// The reply waits whole in the pair's other end, closed for writing; -1 when it does not fit.
int ServeReply(const uint8_t* data, size_t size, int (&pair)[2]) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return -1;
    fcntl(pair[1], F_SETFL, O_NONBLOCK);
    const ssize_t written = size ? write(pair[1], data, size) : 0;
    shutdown(pair[1], SHUT_WR);
    if (written == ssize_t(size)) return 0;
    close(pair[0]);
    close(pair[1]);
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    if (size > kMaxReply) return 0;
    XHttp::XSocket::m_dwTimeoutMs = 1000;  // the pair always ends, this only bounds a fault
    static const std::string dir = xfuzz::TempPath("fuzz_http_response", "");
    mkdir(dir.c_str(), 0777);
    const std::string save = dir + "/f.bin";
    const std::string partial = save + ".xd";
    std::remove(save.c_str());
    Require(xfuzz::WriteTempFile(partial, reinterpret_cast<const uint8_t*>(kHeld.data()), kHeld.size()));

    XHttp::XFile file;
    Require(file.Download("http://127.0.0.1/f.bin", save.c_str(), true) == 1);
    Require(file.m_dwDone == kHeld.size());
    int pair[2];
    if (ServeReply(data, size, pair) != 0) return 0;
    file.m_stSocket.m_hSocket = pair[0];
    const int ok = file.ReceiveReply();
    close(pair[1]);
    Require(file.m_stSocket.m_hSocket == -1);

    if (!ok) {
        Require(!Exists(save));
        return 0;
    }
    const std::string got = ReadAll(save);
    Require(!Exists(partial));
    Require(got.size() == file.m_dwTotal && !got.empty());
    Require(IsDeclaredFile(got, Body(std::string_view(reinterpret_cast<const char*>(data), size))));
    return 0;
}
