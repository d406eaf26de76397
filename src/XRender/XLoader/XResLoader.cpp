/*
 * Carries resources from a request to its completions across two threads. The GL thread makes or
 * joins a resource and queues it; the worker takes the whole queue, decodes each resource without
 * a lock and puts it on the done list; UpdateCallback moves that list to the delivery list and
 * runs the completions. All three lists link through the resource's one `next`, so a resource may
 * be in only one of them at a time, and its state tells a new request whether it must be queued
 * again. Textures registered by name travel the same way as one-time reload resources.
 */
#include "XRender/XLoader/XResLoader.h"

#include <cstring>
#include <mutex>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XResPNG.h"
#include "engine/gl/Texture2D.h"
#include "engine/base/Types.h"

namespace {

const char* const kNoName = "AddResLoaded no name";
const char* const kStartFailed = "XResLoader::UpdateCallback error in gettimeofday stStart.";
const char* const kNowFailed = "XResLoader::UpdateCallback error in gettimeofday stNow.";

// Copies a name with its terminator into a 360-byte field; false (the field
// left empty) when it does not fit.
bool CopyName(char (&field)[XResType::NAME_SIZE], const char* name) {
    // A name of 359 characters still fits with its terminator; one of 360 does not.
    const size_t len = strnlen(name, sizeof field);
    if (len >= sizeof field) {
        field[0] = '\0';
        return false;
    }
    std::memcpy(field, name, len + 1);
    return true;
}

}  // namespace

uint32_t XResLoader::_dwTotal = 1;
uint32_t XResLoader::_dwLoaded = 1;
uint32_t XResLoader::_dwReTotal = 1;
uint32_t XResLoader::_dwReloaded = 1;

XResLoader::XResList::XResList() { XMemLog::m_dwNew += sizeof(XResList); }

XResLoader::XResList::~XResList() { XMemLog::m_dwNew -= sizeof(XResList); }

void XResLoader::XResList::AddList(XResList& from) {
    // Without this test an empty source would overwrite the tail of a list that still has a head.
    if (!from.m_pHead) return;
    if (m_pTail)
        m_pTail->next = from.m_pHead;
    else
        m_pHead = from.m_pHead;
    m_pTail = from.m_pTail;
    m_dwCount += from.m_dwCount;
    from.Reset();
}

XResType* XResLoader::XResList::PopFront() {
    XResType* res = m_pHead;
    if (!res) return nullptr;
    DelObj(res);
    // A link left in place would drag the old chain into the next list.
    res->next = nullptr;
    return res;
}

XResLoader::XResLoader() {
    XResType::m_afnType[XResType::TYPE_IMAGE] = {&XResType::InitRes_Png, &XResType::ResetRes_Png,
                                                 &XResType::LoadRes_Png};
    // A reload is decoded exactly as an image is; it differs only in how it is requested and
    // finished.
    XResType::m_afnType[XResType::TYPE_RELOAD] = XResType::m_afnType[XResType::TYPE_IMAGE];
    XResType::m_afnType[XResType::TYPE_XA8] = {&XResType::InitRes_XA8, &XResType::ResetRes_XA8,
                                               &XResType::LoadRes_XA8};
    XResType::m_afnType[XResType::TYPE_XA8_B] = XResType::m_afnType[XResType::TYPE_XA8];
    XMemLog::m_dwNew += sizeof(XResLoader);
}

XResLoader::~XResLoader() { XMemLog::m_dwNew -= sizeof(XResLoader); }

int XResLoader::StartLoadThread() {
    try {
        if (IsLoadThreadRunning()) {
            if (!m_stThread.GetStop()) return 1;
            XDirector::DebugLog("XResLoader::StartLoadThread refused: the stopped worker has not ended yet.");
            return 0;
        }
        return m_stThread.Start(this, &XResLoader::XThreadLoad, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XResLoader::EndLoadThread() {
    try {
        {
            // Raised under the lock the worker waits with, so that a worker
            // between its look at the flag and its wait cannot miss the wake.
            std::lock_guard<ZUNP::XThreadLock> guard(m_stPendingLock);
            m_stThread.RaiseStop();
        }
        // Sent after the lock is released, so the woken worker can take it at once.
        m_stWake.notify_all();
        if (m_stThread.WaitFinished()) return 1;
        XDirector::DebugLog("XResLoader::EndLoadThread: the worker did not end in time; it still runs.");
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

unsigned short XResLoader::Refuse(unsigned char type, const char* name, const char* reason) {
    XDirector::DebugLog("%s", reason);
    XDirector::DebugLog("XResLoader::AddResLoad failed:[%d]%s", type, name);
    return NO_SLOT;
}

unsigned short XResLoader::AddResLoad(unsigned char type, XEventObj* obj, XEventFunc fn, const char* name, ...) {
    try {
        // A null name is a failure, not slot 0 (which is another resource).
        if (!name) {
            XDirector::DebugLog("%s", kNoName);
            return NO_SLOT;
        }
        if (type == XResType::TYPE_RELOAD) return NO_SLOT;
        if (!obj || type >= XResType::TYPE_COUNT || !fn) return Refuse(type, name, "AddResLoad error 1");
        const XResType::XResFuncs& funcs = XResType::m_afnType[type];
        // Reset is not required here: JoinRes skips it when a type has none.
        if (!funcs.Init || !funcs.Load) return Refuse(type, name, "AddResLoad error 2");
        if (strnlen(name, XResType::NAME_SIZE) >= XResType::NAME_SIZE)
            return Refuse(type, name, "AddResLoad error 5: name too long");
        // Requests with an empty name never join; each gets a resource and a slot of its own. For
        // other names the name alone decides, so a join keeps the type of the first request and
        // leaves further arguments unused.
        if (*name) {
            if (auto* node = m_hshRes.Find(name)) return JoinRes(node->m_pValue, obj, fn);
        }
        va_list args;
        va_start(args, name);
        const unsigned short slot = NewRes(type, obj, fn, name, args);
        va_end(args);
        return slot;
    } catch (...) {
        X_LOG_CATCH();
    }
    return NO_SLOT;
}

unsigned short XResLoader::JoinRes(XResType* res, XEventObj* obj, XEventFunc fn) {
    // Read once, because the worker may change a queued state meanwhile. Queued or loaded, the
    // resource still has its delivery ahead, so adding the handler is all that is needed.
    const uint8_t state = res->GetState();
    if (state == XResType::STATE_FAILED) return Refuse(res->m_byType, res->m_szName, "AddResLoad error 3");
    res->AddHandle(obj, fn);
    // Already decoded: it goes straight to the GL thread's own list, needing neither lock nor
    // worker, and the completion runs in a later UpdateCallback.
    if (state == XResType::STATE_DELIVERED) {
        res->SetState(XResType::STATE_LOADED);
        m_lstDelivery.AddObj(res);
        ++_dwTotal;
    } else if (state == XResType::STATE_RELEASED) {
        // State and reset come before queueing. Once queued, the worker may set the state itself,
        // and a later write here would overwrite its result.
        res->SetState(XResType::STATE_QUEUED);
        if (XResType::XResetFunc reset = XResType::m_afnType[res->m_byType].Reset) reset(res);
        QueuePending(res);
        ++_dwTotal;
    }
    return static_cast<unsigned short>(res->m_dwSlot);
}

unsigned short XResLoader::NewRes(unsigned char type, XEventObj* obj, XEventFunc fn, const char* name,
                                  va_list args) {
    // Tested before Init, so a full table creates nothing; a failed Init in turn uses up no slot.
    if (m_wResNum >= MAX_RES) return Refuse(type, name, "AddResLoad error 6: no free slot");
    XResType* res = XResType::m_afnType[type].Init(name, args);
    if (!res) return Refuse(type, name, "AddResLoad error 4");
    CopyName(res->m_szName, name);
    const uint16_t slot = m_wResNum++;
    res->m_dwSlot = slot;
    m_apRes[slot] = res;
    m_hshRes.Push(name, res);  // an empty name, or a full index, stays out of it
    res->m_byType = type;
    res->SetState(XResType::STATE_QUEUED);
    res->AddHandle(obj, fn);
    // Queued only when type, state and handler are set, since the worker may pick the resource up
    // immediately.
    QueuePending(res);
    ++_dwTotal;
    return slot;
}

unsigned short XResLoader::AddResReload(XEventObj* obj, XEventFunc fn, const char* name, ...) {
    try {
        if (!name) {
            XDirector::DebugLog("%s", kNoName);
            return NO_SLOT;
        }
        XResPNG* res = XMemPool<XResPNG>::TakeFromPool();
        if (!res) {
            XDirector::DebugLog("XResLoader::AddResLoad XMP_CREATE(XResPNG) failed!");
            return NO_SLOT;
        }
        if (!CopyName(res->m_szName, name)) {
            XDirector::DebugLog("XResLoader::AddResReload name too long: %.64s", name);
            XMemPool<XResPNG>::ReleaseToPool(res, __FILE__, __LINE__);
            return NO_SLOT;
        }
        // A reload stays out of the slot table and the name index, so two reloads of one name are
        // separate resources. FinishRes returns each to the pool.
        res->m_dwSlot = XResType::NO_SLOT;
        res->m_byType = XResType::TYPE_RELOAD;
        res->SetState(XResType::STATE_QUEUED);
        res->AddHandle(obj, fn);
        QueuePending(res);
        ++_dwTotal;
    } catch (...) {
        X_LOG_CATCH();
    }
    return NO_SLOT;
}

void XResLoader::QueuePending(XResType* res) {
    {
        std::lock_guard<ZUNP::XThreadLock> guard(m_stPendingLock);
        m_lstPending.AddObj(res);
    }
    // The worker tests the list under the same lock before it waits, so a request queued just
    // before that is not missed.
    m_stWake.notify_one();
}

void XResLoader::UpdateCallback(float budget) {
    try {
        {
            // The whole list is moved at once, so the worker is held up only briefly and no
            // completion runs under the lock. New arrivals go behind what the last frame left
            // over.
            std::lock_guard<ZUNP::XThreadLock> guard(m_stDoneLock);
            m_lstDelivery.AddList(m_lstDone);
        }
        if (!m_lstDelivery.m_pHead) {
            for (uint32_t slot = 0; slot < m_wResNum; ++slot)
                if (m_apRes[slot]) m_apRes[slot]->Release();
            return;
        }
        eng::TimeVal start;
        if (!eng::TimeVal::now(start)) {
            XDirector::DebugLog("%s", kStartFailed);
            return;
        }
        float sum = 0.0f;
        do {
            // Looked at, not removed: each step makes one call into the resource, which stays at
            // the head, across frames if need be, until no callback is left. A completion that
            // requests the same name again merely adds a handler to it.
            XResType* res = m_lstDelivery.m_pHead;
            const int called = res->OnCallbackOne();
            eng::TimeVal now;
            if (!eng::TimeVal::now(now)) {
                XDirector::DebugLog("%s", kNowFailed);
                return;
            }
            if (!called) FinishRes();
            // Each step adds the whole time since the start, so the sum grows faster than the
            // clock. With a budget of 10 ms and steps of 2 ms it reads 2, 6, 12 and stops after
            // three steps, 6 ms in.
            sum += now.secondsSince(start);
        } while (sum < budget && m_lstDelivery.m_pHead);
        if (!m_lstDelivery.m_pHead) m_lstDelivery.Reset();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// A failed resource keeps its state: it stays failed for the process, and
// later requests for it are refused instead of showing an empty texture.
void XResLoader::FinishRes() {
    // Taken off the list first, because a reload resource goes back to its pool below and must not
    // be linked then.
    XResType* res = m_lstDelivery.PopFront();
    if (res->GetState() != XResType::STATE_FAILED) res->SetState(XResType::STATE_DELIVERED);
    if (res->m_byType == XResType::TYPE_RELOAD) {
        XResPNG* png = static_cast<XResPNG*>(res);
        XMemPool<XResPNG>::ReleaseToPool(png, __FILE__, __LINE__);
    }
    // Failed resources count too, which lets this counter catch up with _dwTotal.
    ++_dwLoaded;
}

void XResLoader::Reload() {
    try {
        for (uint32_t slot = 0; slot < m_wResNum; ++slot)
            if (m_apRes[slot]) m_apRes[slot]->Reload();
        // Records whose reload is still queued are passed over, so none is retained and queued
        // twice.
        for (XSprCallback* record = m_hshSpr.Next(true); record; record = m_hshSpr.Next(false))
            if (record->m_pTexture && !record->m_byReloading) ReloadSpr(record);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XResLoader::ReloadSpr(XSprCallback* record) {
    ++_dwReTotal;
    // The extra reference keeps the texture alive while the reload is under way, even if its other
    // owners let go. The mark below makes DelSpr leave the record in place for the completion.
    record->m_pTexture->retain();
    record->m_byReloading = 255;
    AddResReload(record, xevent_selector(XSprCallback::ResHandle), record->m_szName);  // packs first, as at its load
}

XSprCallback* XResLoader::RegSpr(const char* name, eng::Texture2D* texture) {
    try {
        if (!name || !texture) {
            XDirector::DebugLog("RegSpr no name");
            return nullptr;
        }
        XSprCallback* record = nullptr;
        if (*name) {
            if (auto* node = m_hshSpr.Find(name)) record = node->m_pValue;
        }
        if (!record) {
            record = XMemPool<XSprCallback>::TakeFromPool();
            if (!record) return nullptr;
            if (!CopyName(record->m_szName, name)) {
                XDirector::DebugLog("RegSpr name too long: %.64s", name);
                XMemPool<XSprCallback>::ReleaseToPool(record, __FILE__, __LINE__);
                return nullptr;
            }
            record->m_byReloading = 0;
            // Only a new record takes the texture; one found by name keeps the texture it has.
            record->SetTexture(texture);
            // Out of the index (an empty name, or 256 names already) the record
            // still counts its registrations but is not rebuilt.
            if (!m_hshSpr.Push(name, record))
                XDirector::DebugLog("RegSpr: %s is not rebuilt after a context loss (%s).", name,
                                    *name ? "the index of reload names is full" : "no name");
        }
        // Counted for new and found records alike: a name registered three times needs three
        // DelSpr calls.
        ++record->m_dwRef;
        return record;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XResLoader::DelSpr(XSprCallback* record) {
    try {
        if (!record) return;
        if (record->m_dwRef > 1) {
            --record->m_dwRef;
            return;
        }
        record->m_dwRef = 0;
        // A record at zero that is still reloading stays in the index, where RegSpr can find it by
        // name and count it up again.
        if (!record->m_byReloading) FreeSpr(record);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Another record of the same name (one kept out of a full index) keeps its entry.
void XResLoader::FreeSpr(XSprCallback* record) {
    // The index entry goes first, while the record still holds the name it is found by.
    auto* node = m_hshSpr.Find(record->m_szName);
    if (node && node->m_pValue == record) m_hshSpr.Del(record->m_szName);
    XMemPool<XSprCallback>::ReleaseToPool(record, __FILE__, __LINE__);
}

unsigned long XResLoader::XThreadLoad(long, const std::atomic<uint8_t>& stop) {
    try {
        // The batch is a chain of the worker's own: no other thread sees it,
        // not even a later worker.
        while (XResType* res = TakeBatch(stop)) {
            // The stop flag is not looked at in here: a batch once taken is decoded to its end,
            // and TakeBatch then ends the worker.
            while (res) {
                XResType* next = res->next;  // the done list relinks it
                LoadOne(res);
                res = next;
            }
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

XResType* XResLoader::TakeBatch(const std::atomic<uint8_t>& stop) {
    std::unique_lock<std::mutex> lock(m_stPendingLock.GetMutex());
    // The condition is tested before the first wait and after every wake, so a request queued
    // earlier is seen and a spurious wake does no harm.
    m_stWake.wait(lock, [&] { return m_lstPending.m_pHead || stop.load(std::memory_order_acquire); });
    // Stop wins over waiting requests; they stay on the pending list, where a later worker finds
    // them.
    if (stop.load(std::memory_order_acquire)) return nullptr;
    XResType* batch = m_lstPending.m_pHead;
    // Only the list forgets the chain; the resources stay linked through `next` for the worker to
    // walk.
    m_lstPending.Reset();
    return batch;
}

void XResLoader::LoadOne(XResType* res) {
    if (res->m_byType < XResType::TYPE_COUNT) {
        XResType::XLoadFunc load = XResType::m_afnType[res->m_byType].Load;
        if (load && load(res)) res->SetState(XResType::STATE_LOADED);
    }
    // Still queued means that the load failed or the type has none. The state must be final before
    // the resource joins the done list, because the GL thread may take it from there at once.
    if (res->GetState() == XResType::STATE_QUEUED) res->SetState(XResType::STATE_FAILED);
    std::lock_guard<ZUNP::XThreadLock> guard(m_stDoneLock);
    // Failed resources are handed over as well, so that the GL thread can finish them and recycle
    // reloads.
    m_lstDone.AddObj(res);
}
