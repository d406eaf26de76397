#pragma once
// The stage of the texture and sheet tests: a headless GL view, the platform
// roots in a temporary folder, the resource packs started on a pack the test
// builds (PNG files made by the image writer, sheets as text), the XTextureCache
// singleton installed as the engine's texture cache and emptied at both ends,
// and the loader's worker running for the reloads.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "XHelper/XFileUtils.h"
#include "XHelper/XPackage.h"
#include "XImageWriter.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XTextureCache.h"
#include "engine/FileTestRoots.h"
#include "engine/io/FileUtils.h"
#include "engine/GLTestView.h"
#include "engine/base/PoolManager.h"
#include "engine/gl/Texture2D.h"
#include "engine/gl/TextureCache.h"
#include "support/LogCapture.h"
#include "xpack/XPackWriter.h"

namespace xtest {

// A w x h PNG of one straight RGBA colour.
inline std::string SolidPng(unsigned w, unsigned h, const eng::Color4B& colour) {
    ximage::Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(size_t(w) * h, ximage::Rgba{colour.r, colour.g, colour.b, colour.a});
    std::string png, error;
    EXPECT_TRUE(ximage::encodePng(image, png, error)) << error;
    return png;
}

// A loader resource of another kind than an image.
class OtherRes : public XResType {
public:
    void Release() override {}
    void Reload() override {}
};

class TextureStage : public testing::Test {
protected:
    TextureStage() : m_dataDir(m_roots.sdcardDir() + "/data") {
        eng::FileUtils::setXPFFileUtils(XSingleton<XFileUtils>::InstancePtr());
        eng::TextureCache::setInstance(&m_cache);
        m_cache.removeAllTextures();
        XSingleton<XResLoader>::InstancePtr()->StartLoadThread();
    }
    ~TextureStage() override {
        m_cache.removeAllTextures();
        eng::TextureCache::setInstance(nullptr);
        eng::PoolManager::getInstance()->pop();
        LogCapture quiet;  // the failed start's own lines
        XPackage* package = XSingleton<XPackage>::InstancePtr();
        package->SetInfo((m_roots.base() + "/no-such-dir").c_str(), "full", "patch", "");
        package->Start();
        eng::FileUtils::setXPFFileUtils(nullptr);
    }

    void SetUp() override { ASSERT_TRUE(m_gl.ok()); }

    // Writes one full pack holding the entries, lists them all and starts the packs.
    void StartPacks(const std::vector<xpack::PackEntry>& entries) {
        const uint32_t version = xpack::PackVersion(1, 0, 0);
        xpack::ListRecord record{version, {}};
        for (const xpack::PackEntry& entry : entries) record.names.push_back(entry.name);
        FileTestRoots::write(m_dataDir + "/full.xpf", xpack::BuildPack(version, entries).bytes);
        FileTestRoots::write(m_dataDir + "/XPF.lst", xpack::BuildList({record}));
        XPackage* package = XSingleton<XPackage>::InstancePtr();
        package->SetInfo(m_dataDir.c_str(), "full", "patch", "");
        ASSERT_EQ(package->Start(), 1);
    }

    // Runs the loader's delivery until `done` holds; false when it never does
    // within a generous number of rounds (the worker decodes meanwhile). The
    // pause is the real one: a launched application leaves a manual clock behind.
    template <class Done>
    static bool DeliverUntil(Done done) {
        XResLoader* loader = XSingleton<XResLoader>::InstancePtr();
        for (int round = 0; round < 2000 && !done(); ++round) {
            loader->UpdateCallback(1.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // The colour the texture shows at its centre, drawn over the whole view.
    eng::Color4B Shows(const eng::Texture2D& texture) {
        m_gl.clear(eng::Color4B(0, 0, 0, 255));
        texture.drawInRect(eng::Rect(0, 0, 16, 16));
        m_gl->swapBuffers();
        return m_gl.pixel(8, 8);
    }

    GLTestView m_gl{16, 16};
    FileTestRoots m_roots;
    std::string m_dataDir;
    XTextureCache& m_cache = *XSingleton<XTextureCache>::InstancePtr();
};

}  // namespace xtest
