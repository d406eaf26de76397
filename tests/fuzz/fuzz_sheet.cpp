// Sprite sheets of arbitrary contents through the system's sprite-frame cache:
// the description is the input, every PNG it names is a small real texture
// (on a headless GL view), so the frame reading and checking run in full.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "XImageWriter.h"
#include "XRender/XSpriteFrameCache.h"
#include "XRender/XTextureCache.h"
#include "engine/io/FileUtils.h"
#include "engine/gl/GLView.h"

namespace {

const char* const kSheet = "ui/sheet.plist";

// A 64 x 32 opaque PNG.
std::string MakePng() {
    ximage::Image image;
    image.width = 64;
    image.height = 32;
    image.pixels.assign(64 * 32, ximage::Rgba{255, 255, 255, 255});
    std::string png, error;
    return ximage::encodePng(image, png, error) ? png : std::string();
}

bool EndsWithPng(const char* path) {
    const size_t n = std::strlen(path);
    return n > 4 && std::strcmp(path + n - 4, ".png") == 0;
}

// Serves the sheet under test and a PNG for every ".png" name.
class SheetFiles final : public eng::FileUtils {
public:
    SheetFiles() : m_szPng(MakePng()) {}

    unsigned char* getFileData(const char* path, const char*, unsigned long* size) override {
        const std::string* file = std::strcmp(path, kSheet) == 0 ? &m_szSheet : EndsWithPng(path) ? &m_szPng : nullptr;
        if (!file || file->empty()) return nullptr;
        auto* data = new unsigned char[file->size()];
        std::memcpy(data, file->data(), file->size());
        *size = file->size();
        return data;
    }
    unsigned char* getFileDataThread(const char* path, const char* mode, unsigned long* size,
                                     unsigned char) override {
        return getFileData(path, mode, size);
    }
    void delFileData(unsigned char*& data) override {
        delete[] data;
        data = nullptr;
    }
    int getFileInfoInXPF(const char*, char*, unsigned long&, unsigned long&) override { return 0; }

    std::string m_szSheet;

private:
    std::string m_szPng;
};

struct Stage {
    Stage() : m_pView(eng::GLView::create(16, 16)) {
        eng::FileUtils::setXPFFileUtils(&m_oFiles);
        eng::TextureCache::setInstance(XSingleton<XTextureCache>::InstancePtr());
    }
    std::unique_ptr<eng::GLView> m_pView;  // null without GL: only the reading runs
    SheetFiles m_oFiles;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    static Stage* const s_pStage = new Stage;
    s_pStage->m_oFiles.m_szSheet.assign(reinterpret_cast<const char*>(data), size);

    auto frames = std::make_unique<XSpriteFrameCache>();
    frames->addSpriteFramesWithFile(kSheet);
    const size_t count = frames->getSpriteFrameCount();
    // A sheet is taken whole, once; only a loaded sheet's texture is remembered,
    // with a whole path.
    const bool loaded = frames->isSheetLoaded(kSheet);
    xfuzz::Require(frames->GetInfoNum() <= (loaded ? 1 : 0));
    xfuzz::Require(count == 0 || loaded);
    if (frames->GetInfoNum()) {
        const XSprFrmInfo& info = frames->GetInfo(0);
        xfuzz::Require(info.m_pTexture != nullptr && info.m_byReloading == 0);
        xfuzz::Require(std::memchr(info.m_szPath, 0, sizeof info.m_szPath) != nullptr);
    }
    frames->addSpriteFramesWithFile(kSheet);
    xfuzz::Require(frames->getSpriteFrameCount() == count && frames->GetInfoNum() <= 1);

    frames.reset();
    XSingleton<XTextureCache>::InstancePtr()->removeAllTextures();
    return 0;
}
