#include "XRender/XSpriteFrameCache.h"

#include <cstring>
#include <string>

#include "XBase/XCatch.h"
#include "XBase/XGbkCut.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XLoader/XTexReload.h"
#include "engine/base/Log.h"
#include "engine/io/PlistValue.h"
#include "engine/gl/Texture2D.h"
#include "engine/gl/TextureCache.h"
#include "engine/io/XPFFileApi.h"

namespace {

const char* const kReloadFailed = "[ERROR]XSprFrmInfo::ResHandle load res failed.";

// The sheet's description under its name as given, else under its full path.
bool ReadSheet(const char* plist, eng::PlistValue& description) {
    return eng::PlistValue::readFile(description, plist) || eng::PlistValue::readFile(description, GetRealPath(plist));
}

}  // namespace

void XSprFrmInfo::ResHandle(long res) {
    try {
        // The record holds its texture for the process, not for the reload.
        XTexReload(m_pTexture, m_byReloading, false, kReloadFailed).Complete(res);
    } catch (...) {
        X_LOG_CATCH();
    }
}

XSpriteFrameCache::XSpriteFrameCache() { XMemLog::m_dwNew += sizeof(*this); }

XSpriteFrameCache::~XSpriteFrameCache() {
    for (uint8_t i = 0; i < m_byInfoNum; ++i)
        if (m_astInfo[i].m_pTexture) m_astInfo[i].m_pTexture->release();
    XMemLog::m_dwNew -= sizeof(*this);
}

void XSpriteFrameCache::addSpriteFramesWithFile(const char* plist) {
    try {
        if (!plist) {
            eng::log("plist filename should not be NULL");
            return;
        }
        if (isSheetLoaded(plist)) return;
        eng::PlistValue description;
        if (!ReadSheet(plist, description)) return;
        const std::string texturePath = textureFilePath(description, plist);
        eng::Texture2D* texture =
            texturePath.empty() ? nullptr : eng::TextureCache::getInstance()->addImage(texturePath.c_str());
        if (!texture) {
            XDirector::DebugLog("[ERROR]XSpriteFrameCache::addSpriteFramesWithFile %s: texture %s not loaded.",
                                plist, texturePath.c_str());
            return;
        }
        if (!addSpriteFramesWithDictionary(description, texture, plist)) return;
        markSheetLoaded(plist);
        Remember(texture, texturePath.c_str());
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSpriteFrameCache::Remember(eng::Texture2D* texture, const char* texturePath) {
    if (m_byInfoNum >= kMaxSheets) return;
    size_t length = std::strlen(texturePath);
    if (length >= XSprFrmInfo::kPathBytes) {
        length = XGbkCutLength(texturePath, XSprFrmInfo::kPathBytes - 1);
        XDirector::DebugLog("[ERROR]XSpriteFrameCache: texture path kept cut to %d bytes: %s", int(length),
                            texturePath);
    }
    XSprFrmInfo& info = m_astInfo[m_byInfoNum++];
    info.m_byReloading = 0;
    // Held for the process: the record must never point at a texture that the
    // cache or the frames let go of.
    texture->retain();
    info.m_pTexture = texture;
    std::memcpy(info.m_szPath, texturePath, length);
    info.m_szPath[length] = '\0';
}

void XSpriteFrameCache::Reload() {
    try {
        XResLoader* loader = XSingleton<XResLoader>::InstancePtr();
        for (uint8_t i = 0; i < m_byInfoNum; ++i) {
            XSprFrmInfo& info = m_astInfo[i];
            if (!info.m_pTexture || info.m_byReloading) continue;
            ++XResLoader::_dwReTotal;
            info.m_byReloading = 255;
            // The name the texture was loaded under: the file utility finds it in
            // the packs as on disk, where a full path would miss the packs.
            loader->AddResReload(&info, xevent_selector(XSprFrmInfo::ResHandle), info.m_szPath);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}
