#pragma once
// The protocol loader's stage: the fixture pack started in a fresh data
// folder, a Lua state for the globals, and loads into fresh protocol
// objects, each waited for on its state and its thread's finished byte.
// A gate in front of the packs holds the loader's read until the test
// opens it.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "XHelper/XFileUtils.h"
#include "XHelper/XPackage.h"
#include "XNet/XProtocol.h"
#include "engine/FileTestRoots.h"
#include "engine/io/FileUtils.h"
#include "engine/script/LuaEngine.h"
#include "support/LogCapture.h"

namespace xtest {

class ReadGate final : public eng::FileUtils {
public:
    unsigned char* getFileData(const char* path, const char* mode, unsigned long* size) override {
        return Packs()->getFileData(path, mode, size);
    }
    unsigned char* getFileDataThread(const char* path, const char* mode, unsigned long* size,
                                     unsigned char index) override {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_bEntered = true;
            m_cvChange.notify_all();
            m_cvChange.wait(lock, [this] { return m_bOpen; });
        }
        return Packs()->getFileDataThread(path, mode, size, index);
    }
    void delFileData(unsigned char*& data) override { Packs()->delFileData(data); }

    void Close() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bOpen = false;
        m_bEntered = false;
    }
    void Open() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bOpen = true;
        m_cvChange.notify_all();
    }
    void WaitEntered() {
        std::unique_lock<std::mutex> lock(m_lock);
        m_cvChange.wait(lock, [this] { return m_bEntered; });
    }

private:
    static XFileUtils* Packs() { return XSingleton<XFileUtils>::InstancePtr(); }

    std::mutex m_lock;
    std::condition_variable m_cvChange;
    bool m_bOpen = true;
    bool m_bEntered = false;
};

class ProtoStage : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string fixtures = std::string(XC_BINARY_DIR) + "/tests/XProtocol/fixtures/";
        const std::string data = m_oRoots.sdcardDir() + "/data";
        std::filesystem::create_directories(data);
        std::filesystem::copy_file(fixtures + "full.xpf", data + "/full.xpf");
        std::filesystem::copy_file(fixtures + "XPF.lst", data + "/XPF.lst");
        XPackage* package = XSingleton<XPackage>::InstancePtr();
        package->SetInfo(data.c_str(), "full", "patch", "");
        ASSERT_EQ(package->Start(), 1);
        XSingleton<XFileUtils>::InstancePtr();  // made before any count is taken
        eng::FileUtils::setXPFFileUtils(&m_oGate);
        m_pLua = eng::LuaEngine::getInstance()->getLuaState();
        ASSERT_NE(m_pLua, nullptr);
    }
    void TearDown() override {
        eng::FileUtils::setXPFFileUtils(nullptr);
        eng::LuaEngine::purgeInstance();
    }

    // Spins on the loader's own bytes: the state it ends with, then its end.
    static void WaitLoaded(XProtocol& proto) {
        while (proto.m_byLoadState.load(std::memory_order_acquire) < XProtocol::LOAD_FAILED ||
               !proto.m_stThread.GetFinished())
            std::this_thread::yield();
    }

    std::unique_ptr<XProtocol> Load(const char* path) {
        std::unique_ptr<XProtocol> proto(new XProtocol);
        proto->Initialize(path);
        WaitLoaded(*proto);
        return proto;
    }

    // The path as the failure line gives it.
    std::string FullPath(const std::string& path) const { return m_oRoots.packageDir() + "/" + path; }

    FileTestRoots m_oRoots;
    ReadGate m_oGate;
    LogCapture m_oLog;
    lua_State* m_pLua = nullptr;
};

}  // namespace xtest
