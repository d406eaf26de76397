// The first step: the full pack of the application package written into the
// data directory by the worker, through "<total>.xpf.xd" and a rename.
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "UpdateStage.h"
#include "support/FullDiskWriter.h"

namespace {

using xtest::UpdateStage;

class UpdateExtract : public UpdateStage {
protected:
    UpdateExtract() {
        // Several pieces of 2,048 bytes.
        m_szPack = xtest::TextPack(V104, std::string(9000, 'p'));
        m_oRoots.writePackage("full.xpf", m_szPack);
    }

    // Until the step after the extraction has begun.
    bool RunPastExtraction() {
        return RunUntil([&] { return m_pLayer->GetState() != 1; });
    }

    std::string m_szPack;
};

TEST_F(UpdateExtract, TheFullPackArrivesWholeAndTheListIsFetchedNext) {
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunPastExtraction());
    EXPECT_EQ(Read(DataFile("full.xpf")), m_szPack);
    EXPECT_FALSE(Exists(DataFile("full.xpf.xd")));
    EXPECT_TRUE(m_oLog.contains("【自动更新】正在将APP中附带的完整包解压到本地。"));
    EXPECT_TRUE(m_oLog.contains("【自动更新】从APP中提取资源成功，准备下载版本列表。"));
    // Nothing answers on the list's port: the list step fails for good.
    ASSERT_TRUE(RunToJob(2, 254));
    EXPECT_TRUE(m_oLog.contains("【自动更新】下载版本列表文件失败。"));
    EXPECT_EQ(m_aTexts, (std::vector<std::string>{"row 1", "row 2", "row 3"}));
    EXPECT_EQ(Read(DataFile("full.xpf")), m_szPack);
}

TEST_F(UpdateExtract, AFullDiskLeavesNoPackUnderEitherNameAndTheStepGoesOn) {
    xtest::FullDiskWriter stDisk(5000);
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunPastExtraction());
    EXPECT_EQ(m_pLayer->GetState(), 2);
    EXPECT_TRUE(m_oLog.contains("【自动更新】从APP中提取资源失败，准备重新下载。"));
    EXPECT_FALSE(Exists(DataFile("full.xpf")));
    EXPECT_FALSE(Exists(DataFile("full.xpf.xd")));
}

// A writer whose writes throw.
class ThrowingWriter final : public plat::StdioFileWriter {
public:
    size_t write(FILE*, const void*, size_t) override { throw std::runtime_error("disk gone"); }

private:
    plat::ScopedFileWriter m_oScope{*this};
};

TEST_F(UpdateExtract, AnExceptionInAPassFailsTheStepAndEndsTheWorker) {
    ThrowingWriter stWriter;
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(RunPastExtraction());
    EXPECT_TRUE(m_oLog.contains("Catch c++ exception"));
    EXPECT_TRUE(m_oLog.contains("【自动更新】从APP中提取资源失败，准备重新下载。"));
    EXPECT_FALSE(Exists(DataFile("full.xpf")));
    // No worker takes the list step any more.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(m_pLayer->GetState(), 2);
    EXPECT_EQ(m_pLayer->GetJob(), 1);
}

// A writer whose first write waits until the test lets it go; it tells when
// the worker is inside it and when the stream was closed.
class BlockingWriter final : public plat::StdioFileWriter {
public:
    size_t write(FILE* file, const void* data, size_t size) override {
        std::unique_lock<std::mutex> lock(m_oLock);
        m_bInside = true;
        m_oChanged.notify_all();
        m_oChanged.wait(lock, [this] { return m_bGo; });
        return plat::StdioFileWriter::write(file, data, size);
    }
    bool close(FILE* file) override {
        const bool bClosed = plat::StdioFileWriter::close(file);
        std::lock_guard<std::mutex> lock(m_oLock);
        m_bClosed = true;
        m_oChanged.notify_all();
        return bClosed;
    }
    void WaitInside() { Wait(m_bInside); }
    void Go() {
        std::lock_guard<std::mutex> lock(m_oLock);
        m_bGo = true;
        m_oChanged.notify_all();
    }
    void WaitClosed() { Wait(m_bClosed); }

private:
    void Wait(const bool& bFlag) {
        std::unique_lock<std::mutex> lock(m_oLock);
        m_oChanged.wait(lock, [&] { return bFlag; });
    }

    std::mutex m_oLock;
    std::condition_variable m_oChanged;
    bool m_bInside = false, m_bGo = false, m_bClosed = false;
    plat::ScopedFileWriter m_oScope{*this};
};

TEST_F(UpdateExtract, AWorkerStuckAtTheSceneEndFindsTheSceneStillThere) {
    BlockingWriter stWriter;
    ASSERT_NE(Start(), nullptr);
    RunUntil([] { return false; }, 3);  // the worker starts and enters the write
    stWriter.WaitInside();
    // The bounded wait passes at once on this clock: the worker is still inside.
    XDirector::sharedDirector()->replaceScene(XScene::create());
    Frame();
    m_pLayer->release();
    m_pLayer = nullptr;
    EXPECT_TRUE(m_oLog.contains("【自动更新】更新线程未按时结束，其数据不再释放。"));
    // Out of the write, the worker notes its progress in the scene and ends.
    stWriter.Go();
    stWriter.WaitClosed();
    EXPECT_FALSE(Exists(DataFile("full.xpf")));
}

}  // namespace
