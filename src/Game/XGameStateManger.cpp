#include "Game/XGameStateManger.h"

#include "XBase/XCatch.h"
#include "XRender/XDirector.h"

void XGameStateManger::OnEnterBackground() {}

void XGameStateManger::OnEnterForeground() {}

int XGameStateManger::ExitGame() {
    try {
        XDirector* pDirector = XDirector::sharedDirector();
        if (!pDirector) return 0;
        pDirector->end();
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}
