#include "XRender/XGLRebuild.h"

#include "XBase/XCatch.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XScrSprite.h"
#include "XRender/XShader.h"
#include "XRender/XSpriteFrameCache.h"

// Programs first: they are rebuilt here at once, so the very next frames draw
// with the right stages while the textures are still on their way. The screen
// sprites then remake their render textures at their own next BeginRTT. The
// textures last: they are only queued here (sheets before the loader's own)
// and refill over the following frames as the loader delivers them.
void XGLRebuild::Run() {
    try {
        XShader::ReloadAll();
        XScrSprite::m_byReloadID = XScrSprite::m_byScrSprNum;
        XSingleton<XSpriteFrameCache>::InstancePtr()->Reload();
        XResLoader::Instance()->Reload();
    } catch (...) {
        X_LOG_CATCH();
    }
}
