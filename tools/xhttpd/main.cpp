// xhttpd --root DIR [--port N] [--rate BYTES_PER_SEC] [--port-file FILE]
// Serves DIR on 127.0.0.1 until SIGINT or SIGTERM. With --port-file the port
// is written there once the server listens, so that a script can start it on
// port 0 and read the port back.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "HttpServer.h"

namespace {

struct Options {
    std::string root;
    std::string portFile;
    unsigned long port = 0;
    unsigned long long rate = 0;
};

bool parseNumber(const char* text, unsigned long long max, unsigned long long& value) {
    char* pEnd = nullptr;
    errno = 0;
    value = std::strtoull(text, &pEnd, 10);
    return *text >= '0' && *text <= '9' && *pEnd == '\0' && errno == 0 && value <= max;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        unsigned long long nValue = 0;
        if (name == "--root") {
            options.root = argv[i + 1];
        } else if (name == "--port-file") {
            options.portFile = argv[i + 1];
        } else if (name == "--port" && parseNumber(argv[i + 1], 65535, nValue)) {
            options.port = static_cast<unsigned long>(nValue);
        } else if (name == "--rate" && parseNumber(argv[i + 1], SIZE_MAX, nValue)) {
            options.rate = nValue;
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !options.root.empty();
}

// Written beside and renamed, so that a reader never sees half a number.
bool writePortFile(const std::string& path, uint16_t port) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << port << "\n";
        if (!out.flush()) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: xhttpd --root DIR [--port N] [--rate BYTES_PER_SEC] [--port-file FILE]\n");
        return 2;
    }
    struct stat info {};
    if (stat(options.root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "xhttpd: %s is not a folder\n", options.root.c_str());
        return 1;
    }
    // Blocked before any thread starts, so every thread inherits the mask
    // and the signals wait for sigwait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    xhttpd::HttpServer server(options.root);
    server.setRateLimit(static_cast<size_t>(options.rate));
    if (!server.start(static_cast<uint16_t>(options.port))) {
        std::fprintf(stderr, "xhttpd: cannot listen on 127.0.0.1:%lu\n", options.port);
        return 1;
    }
    if (!options.portFile.empty() && !writePortFile(options.portFile, server.port())) {
        std::fprintf(stderr, "xhttpd: cannot write %s\n", options.portFile.c_str());
        return 1;
    }
    std::printf("xhttpd: serving %s on 127.0.0.1:%u\n", options.root.c_str(), unsigned(server.port()));
    std::fflush(stdout);
    int nSignal = 0;
    sigwait(&signals, &nSignal);
    server.stop();
    return 0;
}
