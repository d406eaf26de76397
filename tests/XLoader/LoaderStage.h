#pragma once
// The stage of the loader tests: the process's one loader with its worker
// running, a headless GL context for the uploads, a temporary folder for the
// image files (its absolute paths are new names to the loader, which keeps
// every name for the life of the process), and requesters that record their
// completions. Each test delivers what it requested before it ends.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "XImageWriter.h"
#include "XRender/XLoader/XEventObj.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XLoader/XResPNG.h"
#include "XRender/XTexture2D.h"
#include "XToolFile.h"
#include "engine/GLTestView.h"

namespace xtest {

// A loader client: records every completion (argument and thread) and runs an
// optional hook inside it.
class Requester : public XEventObj {
public:
    void OnLoaded(long arg) {
        m_aCalls.push_back(arg);
        m_aThreads.push_back(std::this_thread::get_id());
        if (m_fnHook) m_fnHook(arg);
    }

    std::vector<long> m_aCalls;
    std::vector<std::thread::id> m_aThreads;
    std::function<void(long)> m_fnHook;
};

// A client that shows what it gets, as a sprite does: the first completion
// uploads the image, and the texture is held until Hide.
class Viewer : public XEventObj {
public:
    ~Viewer() override { Hide(); }

    void OnLoaded(long slot) {
        ++m_nCalls;
        XResPNG* res = XResPNG::Cast(XResLoader::Instance()->GetRes(static_cast<unsigned long>(slot)));
        m_nUploaded = res && res->UploadImage();
        if (!m_nUploaded || m_pShown) return;
        m_pShown = res->m_pTexture;
        m_pShown->retain();
    }
    void Hide() {
        if (m_pShown) m_pShown->release();
        m_pShown = nullptr;
    }

    int m_nCalls = 0;
    int m_nUploaded = 0;
    XTexture2D* m_pShown = nullptr;
};

const ximage::Rgba kRed{255, 0, 0, 255};
const ximage::Rgba kGreen{0, 255, 0, 255};

inline ximage::Image SolidImage(unsigned width, unsigned height, ximage::Rgba colour) {
    ximage::Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * height, colour);
    return image;
}

class LoaderStage : public ::testing::Test {
protected:
    LoaderStage() {
        char dir[] = "/tmp/xloader_XXXXXX";
        m_szDir = mkdtemp(dir) ? dir : "";
    }
    ~LoaderStage() override {
        std::error_code error;
        if (!m_szDir.empty()) std::filesystem::remove_all(m_szDir, error);
    }

    void SetUp() override {
        ASSERT_FALSE(m_szDir.empty());
        ASSERT_TRUE(m_gl.ok());
        ASSERT_EQ(loader().StartLoadThread(), 1);
        // Nothing of an earlier test is still on its way; its unshown textures go.
        ASSERT_EQ(loader().m_lstDelivery.m_pHead, nullptr);
        IdleFrame();
    }

    static XResLoader& loader() { return *XResLoader::Instance(); }

    // The absolute path of `name` in the test's folder.
    std::string Path(const std::string& name) const { return m_szDir + "/" + name; }

    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        std::string error;
        EXPECT_TRUE(xtool::writeFile(Path(name), bytes, error)) << error;
        return Path(name);
    }
    std::string WritePng(const std::string& name, const ximage::Image& image) const {
        std::string png, error;
        EXPECT_TRUE(ximage::encodePng(image, png, error)) << error;
        return WriteFile(name, png);
    }
    std::string PngBytes(const ximage::Image& image) const {
        std::string png, error;
        EXPECT_TRUE(ximage::encodePng(image, png, error)) << error;
        return png;
    }
    // The colour JPEG under `name` and, unless `alphaFile` is empty, the alpha
    // JPEG under that name.
    std::string WriteJpeg(const std::string& name, const ximage::Image& image, const std::string& alphaFile) const {
        std::string colour, alpha, error;
        EXPECT_TRUE(ximage::encodeJpeg(image, 100, colour, alpha, error)) << error;
        if (!alphaFile.empty()) WriteFile(alphaFile, alpha);
        return WriteFile(name, colour);
    }

    unsigned short Request(Requester& who, const std::string& path, unsigned char type = 0) {
        return loader().AddResLoad(type, &who, xevent_selector(Requester::OnLoaded), path.c_str());
    }
    unsigned short Request(Viewer& who, const std::string& path) {
        return loader().AddResLoad(0, &who, xevent_selector(Viewer::OnLoaded), path.c_str());
    }
    XResPNG* Res(unsigned short slot) { return XResPNG::Cast(loader().GetRes(slot)); }

    // Waits (real time, bounded) until the worker has handed over `count`
    // resources that the GL thread has not taken yet.
    static bool WaitDone(uint32_t count) {
        for (int i = 0; i < 20000; ++i) {
            {
                std::lock_guard<ZUNP::XThreadLock> guard(loader().m_stDoneLock);
                if (loader().m_lstDone.m_dwCount >= count) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Waits for `count` hand-overs and delivers everything due in one frame.
    static void Deliver(uint32_t count) {
        ASSERT_TRUE(WaitDone(count));
        loader().UpdateCallback(1000.0f);
        EXPECT_EQ(loader().m_lstDelivery.m_pHead, nullptr);
    }
    // A frame with nothing to deliver: the idle release sweep.
    static void IdleFrame() {
        ASSERT_EQ(loader().m_lstDelivery.m_pHead, nullptr);
        loader().UpdateCallback(1000.0f);
    }

    // The pixel at the middle of the frame after drawing the texture over all of it.
    eng::Color4B DrawnColour(const eng::Texture2D& texture) {
        m_gl.clear(eng::Color4B(0, 0, 0, 255));
        texture.drawInRect(eng::Rect(0, 0, 16, 16));
        return m_gl.pixel(8, 8);
    }

    std::string m_szDir;
    GLTestView m_gl{16, 16};
};

}  // namespace xtest
