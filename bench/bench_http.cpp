// A 50 MB file from the in-process test HTTP server over loopback, no rate
// limit, fetched into a file of the same folder:
//  - by the downloader, XHttp::XFile (Download, then DownloadInThread);
//  - by the curl program, timed by its own transfer time (time_total), so
//    that starting the process is not counted against it;
//  - by curl again, plus an fsync of its output: the downloader syncs its
//    partial file before the rename, curl does not, so this is the same work.
// Both sides are timed by hand from the first request to the last byte
// written; the output file is removed between runs, untimed. The last lines
// are the downloader's time divided by curl's; "Nx as fast" is its
// throughput against curl's (the goal: 0.8 or more against curl's transfer).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "HttpServer.h"
#include "XBenchRatio.h"
#include "XHttp/XFile.h"

namespace {

constexpr size_t FILE_SIZE = 50u << 20;

// The served folder with the big file, the server, and where both sides write.
struct XHttpSet {
    XHttpSet();
    ~XHttpSet() {
        m_pServer.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_strRoot, ec);
    }
    XHttpSet(const XHttpSet&) = delete;
    XHttpSet& operator=(const XHttpSet&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_pServer->port()) + "/big.bin"; }

    std::string m_strRoot;
    std::string m_strOut;
    std::unique_ptr<xhttpd::HttpServer> m_pServer;
    bool m_bReady = false;
};

XHttpSet::XHttpSet() {
    char pattern[] = "/tmp/xc_bench_http_XXXXXX";
    if (!mkdtemp(pattern)) return;
    m_strRoot = pattern;
    m_strOut = m_strRoot + "/out/big.bin";
    std::filesystem::create_directories(m_strRoot + "/served");
    std::filesystem::create_directories(m_strRoot + "/out");
    std::string block(1u << 20, '\0');
    for (size_t i = 0; i < block.size(); ++i) block[i] = char((i * 131 + i / 4093) & 0xFF);
    std::ofstream out(m_strRoot + "/served/big.bin", std::ios::binary);
    for (size_t done = 0; done < FILE_SIZE; done += block.size()) out.write(block.data(), std::streamsize(block.size()));
    if (!out.flush()) return;
    m_pServer = std::make_unique<xhttpd::HttpServer>(m_strRoot + "/served");
    m_bReady = m_pServer->start();
}

XHttpSet& Set() {
    static XHttpSet s_oSet;
    return s_oSet;
}

// True when the output holds the whole file; it is removed either way.
bool TakeOutput() {
    struct stat info {};
    const bool whole = stat(Set().m_strOut.c_str(), &info) == 0 && size_t(info.st_size) == FILE_SIZE;
    std::remove(Set().m_strOut.c_str());
    return whole;
}

// Runs the benchmark's loop around `fetch`, which gives its seconds or a
// negative value on failure.
template <typename Fetch>
void RunDownloads(benchmark::State& state, Fetch fetch) {
    if (!Set().m_bReady) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        const double seconds = fetch();
        if (seconds < 0 || !TakeOutput()) {
            state.SkipWithError("download failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FILE_SIZE));
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_XFileDownload(benchmark::State& state) {
    RunDownloads(state, [] {
        XHttp::XFile file;
        const Clock::time_point start = Clock::now();
        if (!file.Download(Set().Url().c_str(), Set().m_strOut.c_str(), false) || !file.DownloadInThread())
            return -1.0;
        return SecondsSince(start);
    });
}
BENCHMARK(BM_XFileDownload)->UseManualTime()->Unit(benchmark::kMillisecond);

// curl's own transfer time, and with `synced` the time of an fsync of its output.
double CurlSeconds(bool synced) {
    const std::string command = "curl -s -o '" + Set().m_strOut + "' -w '%{time_total}' '" + Set().Url() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1.0;
    double seconds = -1.0;
    if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1.0;
    if (pclose(pipe) != 0 || seconds < 0) return -1.0;
    if (!synced) return seconds;
    const Clock::time_point start = Clock::now();
    const int fd = open(Set().m_strOut.c_str(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    return ok ? seconds + SecondsSince(start) : -1.0;
}

void BM_CurlDownload(benchmark::State& state) {
    RunDownloads(state, [] { return CurlSeconds(false); });
}
BENCHMARK(BM_CurlDownload)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CurlDownloadSynced(benchmark::State& state) {
    RunDownloads(state, [] { return CurlSeconds(true); });
}
BENCHMARK(BM_CurlDownloadSynced)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_XFileDownload", "BM_CurlDownload"}, {"BM_XFileDownload", "BM_CurlDownloadSynced"}});
}
