#pragma once
// The one refill path of the completions of a texture reload queued after a
// GL context loss (a loader texture, a registered texture, a sheet texture).
// Every reload ends once, refilled or failed: the owner's reloading mark is
// cleared, the hold the owner took when it queued the reload (if any) is given
// back, and the reload counts in XResLoader::_dwReloaded, so the rebuild's
// progress reaches its total and a texture whose reload failed can be
// reloaded again at the next loss, or dropped. GL thread only.
//
// Use, in a completion (nothing of the owner may be touched after Complete
// when the hold given back may have been the texture's last reference):
//     XTexReload(m_pTexture, m_byReloading, true, "[ERROR]X::ResHandle load res failed.").Complete(res);
#include <cstdint>

namespace eng {
class Texture2D;
}
class XResPNG;

class XTexReload {
public:
    // `texture` is refilled (null: the owner has none); `reloading` is the
    // owner's mark (255 while the reload is queued); `held` says whether the
    // owner holds the texture for the reload; `failed` is the owner's error
    // line and `uploadFailed`, when given, a line logged with the file's name
    // before it when the upload fails.
    XTexReload(eng::Texture2D* texture, uint8_t& reloading, bool held, const char* failed,
               const char* uploadFailed = nullptr);

    // The completion with the loader's argument: the address of the reload
    // resource (an XResPNG of type 1). Something else, or no texture: the
    // error line, nothing changes, 0. Not decoded yet: nothing changes, 0.
    // Decoded: the image is uploaded into the texture and freed (a failed
    // decode or upload, or no image, logs the error line), then the reload
    // ends as above, 1. A mark already cleared means no reload was queued:
    // nothing is counted or given back then.
    int Complete(long res) const;

private:
    // Uploads the decoded image and frees it; false when there is none or the
    // upload fails.
    bool Refill(XResPNG& png) const;
    // Clears the mark, counts and gives back the hold (may be the last one).
    void End() const;

    eng::Texture2D* m_pTexture;
    uint8_t& m_byReloading;
    bool m_bHeld;
    const char* m_szFailed;
    const char* m_szUploadFailed;
};
