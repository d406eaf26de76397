// Reading a 4 KiB file by name through the packs against opening and reading
// the same file from a directory tree, both as the engine reads a loose file
// and in the leanest way there is (open, fstat for the size, pread, close).
// The set holds 10,000 files: 8,000 in the full pack and 2,000 in a patch pack
// (one pack holds at most 8,191 entries), and the same files below 100 folders.
// Every side hands out a fresh buffer with the file. The last lines printed
// are the pack read's time divided by each directory read's (the goal against
// the lean read: 0.20 or less, a pack read at least five times as fast).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "XBenchRatio.h"
#include "XHelper/XPackage.h"
#include "engine/io/FileRead.h"
#include "xpack/XPackWriter.h"

namespace {

constexpr int FILE_COUNT = 10000;
constexpr int PATCH_COUNT = 2000;
constexpr size_t FILE_BYTES = 4096;
constexpr size_t STEP = 7919;  // a prime: the reads hop across the whole set

struct XPackSet {
    XPackSet();
    ~XPackSet() {
        std::error_code ec;
        std::filesystem::remove_all(m_strRoot, ec);
    }
    XPackSet(const XPackSet&) = delete;
    XPackSet& operator=(const XPackSet&) = delete;

    std::string m_strRoot;
    std::vector<std::string> m_astrNames;  // as the packs know them
    std::vector<std::string> m_astrPaths;  // the same files in the tree
    bool m_bReady = false;
};

std::string Body(int index) {
    std::string body(FILE_BYTES, '\0');
    uint32_t x = uint32_t(index) * 2654435761u + 1;
    for (char& c : body) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    return body;
}

XPackSet::XPackSet()
    : m_strRoot((std::filesystem::temp_directory_path() / ("xc_bench_package_" + std::to_string(getpid())))
                    .string()) {
    namespace fs = std::filesystem;
    const std::string data = m_strRoot + "/data";
    const std::string tree = m_strRoot + "/tree";
    const uint32_t full = xpack::PackVersion(1, 0, 0);
    const uint32_t patch = xpack::PackVersion(1, 0, 1);
    std::vector<xpack::PackEntry> entries[2];
    xpack::ListRecord records[2] = {{patch, {}}, {full, {}}};
    std::string error;
    bool written = true;
    for (int i = 0; i < FILE_COUNT; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Res/%02d/file_%04d.dat", i % 100, i);
        m_astrNames.push_back(name);
        m_astrPaths.push_back(tree + "/" + name);
        fs::create_directories(fs::path(m_astrPaths.back()).parent_path());
        const std::string body = Body(i);
        written = written && xpack::WriteFile(m_astrPaths.back(), body, error);
        const int which = i < PATCH_COUNT ? 0 : 1;
        entries[which].push_back({name, body, 0});
        records[which].names.push_back(name);
    }
    fs::create_directories(data);
    written = written && xpack::WriteFile(data + "/XFull.xpf", xpack::BuildPack(full, entries[1]).bytes, error) &&
              xpack::WriteFile(data + "/" + xpack::PatchFileName("XPatch", patch),
                               xpack::BuildPack(patch, entries[0]).bytes, error) &&
              xpack::WriteFile(data + "/XPF.lst", xpack::BuildList({records[0], records[1]}), error);
    XPackage& packs = *XSingleton<XPackage>::InstancePtr();
    packs.SetInfo(data.c_str(), "XFull", "XPatch", "");
    m_bReady = written && packs.Start() == 1;
    if (!m_bReady) std::fprintf(stderr, "bench_package: set-up failed %s\n", error.c_str());
}

XPackSet& Set() {
    static XPackSet s_oSet;
    return s_oSet;
}

// Runs readOne(name or path) -> success over the set, hopping across it.
template <typename ReadOne>
void ReadAcrossTheSet(benchmark::State& state, bool byName, ReadOne readOne) {
    XPackSet& set = Set();
    if (!set.m_bReady) {
        state.SkipWithError("set-up failed");
        return;
    }
    const std::vector<std::string>& keys = byName ? set.m_astrNames : set.m_astrPaths;
    size_t i = 0;
    for (auto _ : state) {
        if (!readOne(keys[i].c_str())) {
            state.SkipWithError("read failed");
            break;
        }
        i = (i + STEP) % keys.size();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FILE_BYTES));
}

void BM_PackRead(benchmark::State& state) {
    XPackage& packs = *XSingleton<XPackage>::InstancePtr();
    ReadAcrossTheSet(state, true, [&packs](const char* name) {
        unsigned char* data = nullptr;
        unsigned long size = 0;
        int read = packs.Read(name, data, size);
        benchmark::DoNotOptimize(data);
        delete[] data;
        return read == 1;
    });
}
BENCHMARK(BM_PackRead);

// The lookup alone, for scale.
void BM_PackLookup(benchmark::State& state) {
    XPackage& packs = *XSingleton<XPackage>::InstancePtr();
    ReadAcrossTheSet(state, true, [&packs](const char* name) {
        XPF_FileInfo info;
        return packs.FileInfo(name, info) == 1;
    });
}
BENCHMARK(BM_PackLookup);

// The engine's own whole-file read from disk, which serves every file that is
// in no pack: open, size, read, end-of-file check, close.
void BM_EngineFileRead(benchmark::State& state) {
    ReadAcrossTheSet(state, false, [](const char* path) {
        unsigned long size = 0;
        unsigned char* data = eng::readWholeFile(path, "rb", &size);
        benchmark::DoNotOptimize(data);
        delete[] data;
        return data != nullptr;
    });
}
BENCHMARK(BM_EngineFileRead);

// The leanest whole-file read from disk there is: open, size, pread, close.
void BM_LeanFileRead(benchmark::State& state) {
    ReadAcrossTheSet(state, false, [](const char* path) {
        int fd = open(path, O_RDONLY | O_CLOEXEC);
        struct stat info;
        if (fd < 0) return false;
        if (fstat(fd, &info) != 0) {
            close(fd);
            return false;
        }
        std::unique_ptr<unsigned char[]> data(new unsigned char[size_t(info.st_size)]);
        bool whole = pread(fd, data.get(), size_t(info.st_size), 0) == info.st_size;
        close(fd);
        benchmark::DoNotOptimize(data.get());
        return whole;
    });
}
BENCHMARK(BM_LeanFileRead);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_PackRead", "BM_EngineFileRead"}, {"BM_PackRead", "BM_LeanFileRead"}});
}
