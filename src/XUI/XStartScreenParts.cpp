#include "XUI/XStartScreenParts.h"

#include "XBase/XCatch.h"
#include "XBase/XMemPool.h"
#include "XBase/XScreenGlobals.h"
#include "XUI/Control/XScreen.h"
#include "engine/text/LabelTTF.h"

XScreen* XStartScreenParts::MakeBarWindow() {
    try {
        XScreen* pBar = XMemPool<XScreen>::TakeFromPool();
        if (!pBar) return nullptr;
        // Sized first: the picture is stretched to the size the window has.
        pBar->SetSize(float(SCR_W - 108), 16.0f);
        pBar->SetSprByPathAutoScale("Core/bar.png");
        if (!pBar->m_pBgSprite) {
            pBar->Cleanup();
            return nullptr;
        }
        pBar->m_fX = 56.0f;
        pBar->m_fY = 24.0f;
        pBar->ShowWindow(true);
        // The clip follows the place and the size.
        pBar->ShowSeto(0.0f);
        return pBar;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XStartScreenParts::DropLabel(eng::LabelTTF*& label) {
    try {
        if (label) label->release();
        label = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}
