#pragma once
// The system's sprite-frame cache, installed as the engine's by the director's
// first creation, so every sheet load of the engine, the game and the scripts
// comes through addSpriteFramesWithFile here. The sheet description is read with
// the engine's thread-safe dictionary reader and the sheet texture through the
// texture cache. The textures of the first 16 sheets are remembered so that after
// a GL context loss the resource loader can refill them in place. GL thread only.
#include <cstdint>

#include "XBase/XSingleton.h"
#include "XRender/XLoader/XEventObj.h"
#include "engine/2d/SpriteFrameCache.h"

namespace eng {
class Texture2D;
}

// One remembered sheet texture; receives the loader's reload completion.
class XSprFrmInfo : public XEventObj {
public:
    static constexpr unsigned kPathBytes = 360;

    XSprFrmInfo() = default;
    ~XSprFrmInfo() override = default;

    // The loader's completion of a reload queued by XSpriteFrameCache::Reload;
    // `res` is the address of the reload resource (an XResPNG). A loaded
    // resource's image is uploaded into the remembered texture and freed.
    // Refilled or failed (logged "[ERROR]XSprFrmInfo::ResHandle load res
    // failed."), the reload ends: counted in XResLoader::_dwReloaded, the
    // reloading byte cleared. A resource that is not decoded yet changes
    // nothing (XTexReload).
    void ResHandle(long res);

    uint8_t m_byReloading = 0;             // 255 while a reload is queued
    eng::Texture2D* m_pTexture = nullptr;  // not owned; NULL: the record is unused
    char m_szPath[kPathBytes] = {};        // the texture's path as it was loaded, cut to fit
};

class XSpriteFrameCache : public eng::SpriteFrameCache, public XSingleton<XSpriteFrameCache> {
public:
    static constexpr uint8_t kMaxSheets = 16;

    XSpriteFrameCache();
    ~XSpriteFrameCache() override;

    // Loads a sheet: its description (under the name as given, else under its
    // full path), then its texture through the texture cache: the description's
    // metadata/textureFileName relative to the sheet, else the sheet's name with
    // ".png" for its last extension. With the texture, the frames are added and
    // the sheet counts as loaded; the first 16 sheets' textures are remembered.
    // A sheet already loaded is not loaded again; a sheet whose description or
    // texture cannot be had adds nothing (logged).
    void addSpriteFramesWithFile(const char* plist) override;

    // After a GL context loss: queues the reload of every remembered texture
    // that is not already reloading, counting each in XResLoader::_dwReTotal.
    void Reload();

    const XSprFrmInfo& GetInfo(uint8_t index) const { return m_astInfo[index]; }
    uint8_t GetInfoNum() const { return m_byInfoNum; }

private:
    // Remembers the texture of a newly loaded sheet while records are free; a
    // path that does not fit the record is kept cut (logged), at a character
    // boundary.
    void Remember(eng::Texture2D* texture, const char* texturePath);

    XSprFrmInfo m_astInfo[kMaxSheets];  // in the order the sheets were loaded
    uint8_t m_byInfoNum = 0;            // records in use, at most 16
};
