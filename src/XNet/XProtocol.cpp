#include "XNet/XProtocol.h"

#include <cstdio>

#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"

int XProtocol::Initialize(const char* path) {
    try {
        m_byLoadState = 0;
        std::snprintf(m_szPath, sizeof m_szPath, "%s", path ? path : "");
        m_dwInitStamp = XCallStamp::Next();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}
