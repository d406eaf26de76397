/*
 * Taking the mutex is wrapped so that an exception becomes a logged false, and Unlock may follow
 * only a true.
 */
#include "XBase/ZUNP/XThreadLock.h"

#include "XBase/XCatch.h"

namespace ZUNP {

bool XThreadLock::Lock() {
    try {
        m_stMutex.lock();
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

}  // namespace ZUNP
