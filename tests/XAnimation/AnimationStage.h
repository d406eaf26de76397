#pragma once
// Shared set-up of the table tests: the texture tables from table sources made
// by the table writer, the animation files in a resource pack (any of them
// scrambled), the edition saved and restored, and both tables emptied around
// every test. A gate in front of the packs can hold the loader at its reads.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XDrawTex.h"
#include "Role/Animation/XTexInitThread.h"
#include "XHelper/XFileUtils.h"
#include "XHelper/XPackage.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "engine/FileTestRoots.h"
#include "engine/io/XencScramble.h"
#include "support/FullPack.h"
#include "support/LogCapture.h"
#include "xpack/XPackWriter.h"
#include "xtable/XTableWriter.h"

namespace xtest {

// Answers from the packs; while closed, a worker's read waits at the gate.
// Records the thread index of every read (GL-thread reads as kXmlGLThread).
class GateFileUtils final : public eng::FileUtils {
public:
    static constexpr int kGLThread = -1;

    unsigned char* getFileData(const char* path, const char* mode, unsigned long* size) override {
        Record(path, kGLThread);
        return Packs().getFileData(path, mode, size);
    }
    unsigned char* getFileDataThread(const char* path, const char* mode, unsigned long* size,
                                     unsigned char index) override {
        Record(path, index);
        std::unique_lock<std::mutex> lock(m_oLock);
        m_oChange.wait(lock, [this] { return m_bOpen; });
        lock.unlock();
        return Packs().getFileDataThread(path, mode, size, index);
    }
    void delFileData(unsigned char*& data) override { Packs().delFileData(data); }

    void Close() { SetOpen(false); }
    void Open() { SetOpen(true); }
    // Waits until `count` reads have reached the gate.
    void WaitReads(size_t count) {
        std::unique_lock<std::mutex> lock(m_oLock);
        m_oChange.wait(lock, [&] { return m_astReads.size() >= count; });
    }
    std::vector<std::pair<std::string, int>> Reads() {
        std::lock_guard<std::mutex> guard(m_oLock);
        return m_astReads;
    }

private:
    static XFileUtils& Packs() { return *XSingleton<XFileUtils>::InstancePtr(); }
    void Record(const char* path, int index) {
        std::lock_guard<std::mutex> guard(m_oLock);
        m_astReads.emplace_back(path, index);
        m_oChange.notify_all();
    }
    void SetOpen(bool open) {
        std::lock_guard<std::mutex> guard(m_oLock);
        m_bOpen = open;
        m_oChange.notify_all();
    }

    std::mutex m_oLock;
    std::condition_variable m_oChange;
    bool m_bOpen = true;
    std::vector<std::pair<std::string, int>> m_astReads;
};

// Pack files by name.
using Files = std::map<std::string, std::string>;

// Texture.xls rows: id, width, height.
struct TexRow {
    uint32_t id;
    uint16_t w, h;
};

// TexCut.xls rows: id, sheet, texture (the piece fields are fillers).
struct CutRow {
    uint32_t id;
    uint16_t sheet, tex;
};

class AnimationStage : public ::testing::Test {
protected:
    AnimationStage() {
        XTexInitThread::WaitLoaded();
        Clear();
    }

    ~AnimationStage() override {
        XTexInitThread::WaitLoaded();
        Clear();
        eng::FileUtils::setXPFFileUtils(nullptr);
        LogCapture quiet;  // the failed start's own lines
        Packages()->SetInfo((m_oRoots.base() + "/no-such-dir").c_str(), "full", "patch", "");
        Packages()->Start();
        g_wChannelNum = m_wOldChannel;
    }

    static XPackage* Packages() { return XSingleton<XPackage>::InstancePtr(); }

    static void Clear() {
        XDrawAnimation::ClearTable();
        XDrawTex::ClearTable();
        XTableFile::stTblXSpr.Clear();
        XTableFile::stTblXSprCut.Clear();
    }

    // A table from its source lines ("DTD\t...", "NAM\t...", "<id>\t..."), each
    // ended by "\n".
    static void LoadTable(XTable& table, const std::string& source) {
        std::string bytes, error;
        ASSERT_TRUE(xtable::writeTable(source, {}, bytes, error)) << error;
        ASSERT_EQ(1, table.LoadTableFromMemory(bytes.data(), bytes.size()));
    }

    static std::string TextureSource(const std::vector<TexRow>& rows) {
        std::string text = "DTD\tSTRING\tWORD\tWORD\tBYTE\nNAM\tszFile\twWidth\twHeight\tbyScale\n"
                           "RAN\t[0,0]\t[0,65535]\t[0,65535]\t[0,255]\n";
        for (const TexRow& row : rows)
            text += std::to_string(row.id) + "\ttex" + std::to_string(row.id) + ".png\t" + std::to_string(row.w) +
                    "\t" + std::to_string(row.h) + "\t1\n";
        return text;
    }

    static std::string CutSource(const std::vector<CutRow>& rows) {
        std::string text = "DTD\tWORD\tWORD\tWORD\tWORD\tSHORT\tSHORT\tWORD\tWORD\n"
                           "NAM\twSheet\twX\twY\twTex\tsOffX\tsOffY\twW\twH\n"
                           "RAN\t[0,65535]\t[0,65535]\t[0,65535]\t[0,65535]\t[-32768,32767]\t[-32768,32767]"
                           "\t[0,65535]\t[0,65535]\n";
        for (const CutRow& row : rows)
            text += std::to_string(row.id) + "\t" + std::to_string(row.sheet) + "\t1\t2\t" + std::to_string(row.tex) +
                    "\t-3\t4\t5\t6\n";
        return text;
    }

    // The packs hold the files; names in `scrambled` are stored scrambled.
    void StartPacks(const Files& files, const std::vector<std::string>& scrambled = {}) {
        std::vector<xpack::PackEntry> entries;
        for (const auto& file : files) {
            std::string data = file.second;
            for (const std::string& name : scrambled)
                if (name == file.first) data = Scrambled(data);
            entries.push_back({file.first, data, 0});
        }
        ASSERT_EQ(1, StartFullPack(m_oRoots.sdcardDir() + "/data", entries));
        eng::FileUtils::setXPFFileUtils(&m_oGate);
    }

    static std::string Scrambled(std::string text) {
        eng::xencDescramble(reinterpret_cast<unsigned char*>(&text[0]), text.size());
        return std::string(reinterpret_cast<const char*>(eng::kXencMarker), eng::kXencMarkerSize) + text;
    }

    LogCapture m_oLog;
    FileTestRoots m_oRoots;
    GateFileUtils m_oGate;

private:
    uint16_t m_wOldChannel = g_wChannelNum;
};

}  // namespace xtest
