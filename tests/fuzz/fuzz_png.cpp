// The PNG image resource's load on the worker: any file under a PNG name is
// read through the file utility and decoded, or refused with its log line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "FuzzTempFile.h"
#include "XRender/XLoader/XResPNG.h"
#include "engine/io/Image.h"

namespace {

const std::string& FilePath() {
    static const std::string s_path = xfuzz::TempPath("fuzz_png", ".png");
    return s_path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    if (!xfuzz::WriteTempFile(FilePath(), data, size)) return 0;
    XResPNG* res = XMemPool<XResPNG>::TakeFromPool();
    xfuzz::Require(res != nullptr);
    std::snprintf(res->m_szName, sizeof res->m_szName, "%s", FilePath().c_str());
    const int loaded = res->LoadImage();
    const eng::Image* image = res->m_pImage;
    xfuzz::Require(loaded ? image != nullptr : image == nullptr);
    if (image) {
        xfuzz::Require(image->getWidth() >= 1 && image->getWidth() <= eng::Image::kMaxSide);
        xfuzz::Require(image->getHeight() >= 1 && image->getHeight() <= eng::Image::kMaxSide);
        xfuzz::Require(image->getDataLen() ==
                       static_cast<unsigned long>(image->getWidth()) * image->getHeight() * image->bytesPerPixel());
    }
    XMemPool<XResPNG>::ReleaseToPool(res, __FILE__, __LINE__);
    return 0;
}
