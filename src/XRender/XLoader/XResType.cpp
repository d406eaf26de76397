#include "XRender/XLoader/XResType.h"

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XResPNG.h"
#include "XRender/XLoader/XResXA8.h"

// All null from the start (constant initialisation); the loader fills it.
XResType::XResFuncs XResType::m_afnType[XResType::TYPE_COUNT] = {};

namespace {

// The table's bytes, counted once at load.
[[maybe_unused]] const bool s_bTableCounted = (XMemLog::m_dwNew += sizeof XResType::m_afnType, true);

}  // namespace

// Resources are only destroyed with their pool at exit, when the callback pool
// may be gone already: callbacks still listed are left alone.
XResType::~XResType() = default;

void XResType::AddHandle(XEventObj* obj, XEventFunc fn) {
    XResCallback* callback = XMemPool<XResCallback>::TakeFromPool();
    if (!callback) return;
    callback->Set(obj, fn);
    m_lstCallback.AddObj(callback);
}

int XResType::OnCallbackOne() {
    XResCallback* callback = m_lstCallback.m_pHead;
    if (!callback) {
        m_lstCallback.Reset();
        return 0;
    }
    callback->Call(m_dwSlot == NO_SLOT ? long(reinterpret_cast<intptr_t>(this)) : long(m_dwSlot));
    m_lstCallback.DelObj(callback);
    XMemPool<XResCallback>::ReleaseToPool(callback, __FILE__, __LINE__);
    return 1;
}

XResType* XResType::InitRes_Png(const char*, va_list) {
    try {
        XResPNG* res = XMemPool<XResPNG>::TakeFromPool();
        if (!res) {
            XDirector::DebugLog("XMP_CREATE(XResPNG) failed!");
            return nullptr;
        }
        ResetRes_Png(res);
        return res;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XResType::ResetRes_Png(XResType* res) {
    if (XResPNG* png = XResPNG::Cast(res)) png->NewTexture();
}

int XResType::LoadRes_Png(XResType* res) {
    XResPNG* png = XResPNG::Cast(res);
    return png ? png->LoadImage() : 0;
}

XResType* XResType::InitRes_XA8(const char*, va_list) {
    try {
        XResXA8* res = XMemPool<XResXA8>::TakeFromPool();
        if (!res) XDirector::DebugLog("XMP_CREATE(XResXA8) failed!");
        return res;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XResType::ResetRes_XA8(XResType*) {}

int XResType::LoadRes_XA8(XResType* res) {
    XResXA8* xa8 = XResXA8::Cast(res);
    return xa8 ? xa8->LoadFile() : 0;
}
