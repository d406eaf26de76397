#include "XRender/XTexture2D.h"

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XLoader/XResPNG.h"
#include "engine/io/Image.h"

namespace {

const char* const kReloadFailed = "[ERROR]XTexture2D::ResHandle load res failed.";

}  // namespace

XTexture2D::XTexture2D() { XMemLog::m_dwNew += sizeof(*this); }

XTexture2D::~XTexture2D() { XMemLog::m_dwNew -= sizeof(*this); }

void XTexture2D::ResHandle(long res) {
    try {
        XResPNG* png = res ? XResPNG::Cast(reinterpret_cast<XResType*>(res)) : nullptr;
        if (!png) {
            XDirector::DebugLog("%s", kReloadFailed);
            return;
        }
        if (png->GetState() != XResType::STATE_LOADED) return;
        if (png->m_pImage) {
            if (!initWithImage(png->m_pImage)) {
                XDirector::DebugLog("【 - ERROR - 】XTexture2D::ResHandle initWithImage failed! %s", png->m_szName);
                XDirector::DebugLog("%s", kReloadFailed);
                return;
            }
            png->DropImage();
        }
        ++XResLoader::_dwReloaded;
        m_byReloading = 0;
        release();  // the hold taken when the reload was queued; may be the last
    } catch (...) {
        X_LOG_CATCH();
    }
}
