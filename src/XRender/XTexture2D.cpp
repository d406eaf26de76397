#include "XRender/XTexture2D.h"

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XLoader/XTexReload.h"

namespace {

const char* const kReloadFailed = "[ERROR]XTexture2D::ResHandle load res failed.";
const char* const kInitFailed = "【 - ERROR - 】XTexture2D::ResHandle initWithImage failed!";

}  // namespace

XTexture2D::XTexture2D() { XMemLog::m_dwNew += sizeof(*this); }

XTexture2D::~XTexture2D() { XMemLog::m_dwNew -= sizeof(*this); }

void XTexture2D::ResHandle(long res) {
    try {
        // The hold given back may be the last reference: nothing of this after.
        XTexReload(this, m_byReloading, true, kReloadFailed, kInitFailed).Complete(res);
    } catch (...) {
        X_LOG_CATCH();
    }
}
