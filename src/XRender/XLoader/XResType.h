#pragma once
// Base of every loader resource: one image file known to the loader by its
// name, with the callbacks still to be called for it. Resource types plug in
// through XResType::m_afnType (Init on the GL thread makes a resource object,
// Reset prepares it for a new load on the GL thread, Load decodes its file on
// the worker thread).
//
//   type 0  image file (PNG, or JPEG with its alpha JPEG)     XResPNG
//   type 1  reload of a texture after GL context loss         XResPNG, AddResReload only
//   type 2  palettised multi-frame image (.xa8)               XResXA8
//   type 3  as type 2                                         unused
//
// States (m_byState):
//   0 queued for the worker   1 decoded   2 failed (for the process)
//   3 delivered (every callback has run)   4 released (texture dropped)
// The worker writes 0 -> 1 / 2; everything else belongs to the GL thread.
#include <atomic>
#include <cstdarg>
#include <cstdint>

#include "XBase/XSinglyLink.h"
#include "XRender/XLoader/XEventObj.h"
#include "XRender/XLoader/XResCallback.h"

class XResType {
public:
    enum : uint8_t { TYPE_IMAGE = 0, TYPE_RELOAD = 1, TYPE_XA8 = 2, TYPE_XA8_B = 3, TYPE_COUNT = 4 };
    enum : uint8_t { STATE_QUEUED = 0, STATE_LOADED = 1, STATE_FAILED = 2, STATE_DELIVERED = 3, STATE_RELEASED = 4 };
    static constexpr uint32_t NO_SLOT = 0xFFFF;
    static constexpr uint32_t NAME_SIZE = 360;  // with the terminator

    // Init(name, further request arguments): a fresh resource of the type, or null.
    typedef XResType* (*XInitFunc)(const char* name, va_list args);
    // Reset(resource): ready for a new load (GL thread).
    typedef void (*XResetFunc)(XResType* res);
    // Load(resource): decodes the file (worker thread); non-zero on success.
    typedef int (*XLoadFunc)(XResType* res);
    struct XResFuncs {
        XInitFunc Init;
        XResetFunc Reset;
        XLoadFunc Load;
    };
    // Indexed by type; null entries until the loader's constructor fills them.
    static XResFuncs m_afnType[TYPE_COUNT];

    XResType() = default;
    virtual ~XResType();
    XResType(const XResType&) = delete;
    XResType& operator=(const XResType&) = delete;

    // Idle-frame sweep (GL thread): drop the texture when nothing shows it.
    virtual void Release() = 0;
    // After GL context loss (GL thread): queue the refilling of the texture.
    virtual void Reload() = 0;

    // Appends a pooled callback (nothing when the pool has none).
    void AddHandle(XEventObj* obj, XEventFunc fn);
    // Calls and removes the first callback: with the slot, or with this
    // resource's address when it has no slot (a reload); 1 when there was
    // one, 0 when the list was empty.
    int OnCallbackOne();

    uint8_t GetState() const { return m_byState.load(std::memory_order_acquire); }
    void SetState(uint8_t state) { m_byState.store(state, std::memory_order_release); }

    // Type 0 and 1 functions (XResPNG).
    static XResType* InitRes_Png(const char* name, va_list args);
    static void ResetRes_Png(XResType* res);
    static int LoadRes_Png(XResType* res);
    // Type 2 and 3 functions (XResXA8); Reset has nothing to prepare.
    static XResType* InitRes_XA8(const char* name, va_list args);
    static void ResetRes_XA8(XResType* res);
    static int LoadRes_XA8(XResType* res);

    XResType* next = nullptr;              // in whichever loader list holds it
    char m_szName[NAME_SIZE] = {};         // as requested
    uint8_t m_byType = TYPE_IMAGE;
    std::atomic<uint8_t> m_byState{STATE_QUEUED};
    uint32_t m_dwSlot = NO_SLOT;           // index in XResLoader::m_apRes, NO_SLOT for a reload
    XSinglyLink<XResCallback> m_lstCallback;  // still to be called, in request order
};
