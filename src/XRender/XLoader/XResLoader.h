#pragma once
// The background resource loader. A requester on the GL thread names an image
// file and a resource type and hands in a completion (object + member
// function); the request returns the resource's slot number at once; the
// worker thread decodes the file into memory; on a later frame the director
// gives the loader the time left of the interval (UpdateCallback), and the
// loader calls the waiting completions on the GL thread, where they build the
// textures.
//
// Every resource keeps its slot and its name for the life of the process: a
// second request for a name joins the first, a request for a delivered one is
// delivered again without decoding, a request for a released one decodes
// again under the same slot, and a failed one stays failed. Frames with
// nothing to deliver let every resource drop a texture nobody shows. After a
// GL context loss Reload has every texture rebuilt from its file into the same
// texture object.
//
// Threads: the pending list is shared under the pending lock (GL thread
// appends, worker takes all), the done list under the done lock (worker
// appends, GL thread takes all); no code holds both. Everything else but
// XThreadLoad is the GL thread's.
//
// Use:
//     XResLoader* loader = XResLoader::Instance();
//     unsigned short slot = loader->AddResLoad(0, this, xevent_selector(XSprite::ResHandle), path);
//     if (slot == XResLoader::NO_SLOT) ...;           // refused or failed
//     XResPNG* res = XResPNG::Cast(loader->GetRes(slot));  // its texture exists at once
//     ... later, on the GL thread: XSprite::ResHandle(slot)
#include <condition_variable>
#include <cstdint>

#include "XBase/XSingleton.h"
#include "XBase/XSinglyLink.h"
#include "XBase/ZUNP/XStrHash.h"
#include "XBase/ZUNP/XThread.h"
#include "XBase/ZUNP/XThreadLock.h"
#include "XRender/XLoader/XEventObj.h"
#include "XRender/XLoader/XResType.h"
#include "XRender/XLoader/XSprCallback.h"

namespace eng {
class Texture2D;
}

class XResLoader : public XSingleton<XResLoader> {
public:
    static constexpr uint16_t MAX_RES = 10240;       // slots 0 to 10,239
    static constexpr unsigned short NO_SLOT = 0xFFFF; // a refused or failed request
    static constexpr unsigned char THREAD_INDEX = 1;  // the worker's file-read handle

    // A list of resources chained through their `next`; counted in XMemLog::m_dwNew.
    class XResList : public XSinglyLink<XResType> {
    public:
        XResList();
        ~XResList() override;
        XResList(const XResList&) = delete;
        XResList& operator=(const XResList&) = delete;

        // Moves the whole chain of `from` to the end of this list; `from` is empty after.
        void AddList(XResList& from);
        // Removes and returns the first resource (its `next` cleared), or null.
        XResType* PopFront();
    };

    XResLoader();
    ~XResLoader() override;
    XResLoader(const XResLoader&) = delete;
    XResLoader& operator=(const XResLoader&) = delete;

    // Starts the worker; 1, or 0 after a caught exception or when no thread
    // could be made. While the worker runs a second start changes nothing (1);
    // while a worker asked to stop has not ended yet (its stop timed out) a
    // start is refused (0, logged): two workers would share the requests.
    int StartLoadThread();
    // Raises the worker's stop flag, wakes it, and waits at most 80 times
    // 50 ms for it to end; the worker ends at the start of its next pass, so a
    // decode in progress is finished first. 1 when it has ended (or none ran),
    // 0 (logged) when it still runs; StartLoadThread starts a new one only
    // once it has ended.
    int EndLoadThread();
    // 1 while a worker thread runs, also one that was asked to stop.
    bool IsLoadThreadRunning() const { return m_stThread.GetFinished() == 0; }

    // Requests resource `name` of `type` (0 image, 2 XA8; 1 is refused) for a
    // later call obj->*fn(slot) on the GL thread. Returns the slot at once, or
    // NO_SLOT when the request is refused or fails (a null, over-long or
    // failed name, a null target, an unknown type, a full slot table). The
    // completion never runs inside this call. Further arguments go to the
    // type's Init.
    unsigned short AddResLoad(unsigned char type, XEventObj* obj, XEventFunc fn, const char* name, ...);
    // Queues a one-time reload of `name` (a full path) for a call obj->*fn(address
    // of the temporary reload XResPNG), whose decoded image the completion
    // uploads into its own texture. Returns NO_SLOT whatever happens.
    unsigned short AddResReload(XEventObj* obj, XEventFunc fn, const char* name, ...);

    // The GL thread's delivery, once per drawn frame, `budget` in seconds: at
    // least one step when something is due, then steps while the running sum
    // of the times elapsed since the start (added after each step) stays below
    // the budget. A frame with nothing to deliver asks every resource to drop
    // a texture nobody shows.
    void UpdateCallback(float budget);

    // After GL context loss: queues the rebuilding of every loader texture and
    // every registered texture into its own texture object.
    void Reload();

    // Registers a texture made outside the loader under its file name for
    // rebuilding after context loss; the record of that name when there is one
    // already (it may hold another texture), else a new one; null for a null
    // name or texture or an empty pool. A record that the index cannot take
    // (an empty name, or 256 names already) works but is not rebuilt (logged).
    XSprCallback* RegSpr(const char* name, eng::Texture2D* texture);
    // Gives one registration back; the last one frees the record, or, when its
    // reload is queued, leaves that to the reload's completion.
    void DelSpr(XSprCallback* record);

    // The resource in a slot, or null (out of range or unused).
    XResType* GetRes(unsigned long slot) const { return slot < m_wResNum ? m_apRes[slot] : nullptr; }

    // The worker's body: until the stop flag is seen at the start of a pass,
    // takes the pending chain into a batch of its own, decodes each resource
    // without a lock and hands it over on the done list. With nothing pending
    // it waits until a request or its stop flag wakes it: it neither polls nor
    // sleeps on the clock.
    unsigned long XThreadLoad(long param, const std::atomic<uint8_t>& stop);

    // Process-wide counters, all starting at 1 and never reset (GL thread).
    static uint32_t _dwTotal;     // loads requested (and delivered again, and reloads)
    static uint32_t _dwLoaded;    // resources whose callbacks have all run
    static uint32_t _dwReTotal;   // texture reloads queued after context loss
    static uint32_t _dwReloaded;  // texture reloads completed

    ZUNP::XThread<XResLoader> m_stThread;
    ZUNP::XThreadLock m_stPendingLock;
    ZUNP::XThreadLock m_stDoneLock;
    std::condition_variable m_stWake;  // a request was queued, or the worker is to end
    XResList m_lstPending;   // requests for the worker (pending lock)
    XResList m_lstDone;      // decoded, for the GL thread (done lock)
    XResList m_lstDelivery;  // the GL thread's own
    ZUNP::XStrHash<XResType, 10240, 360, 4096, true> m_hshRes;  // name -> resource
    XResType* m_apRes[MAX_RES] = {};                            // slot -> resource
    uint16_t m_wResNum = 0;                                     // slots given out
    ZUNP::XStrHash<XSprCallback, 256, 360, 64, true> m_hshSpr;  // name -> registered texture

private:
    friend class XSprCallback;

    // A request for a name the index already holds.
    unsigned short JoinRes(XResType* res, XEventObj* obj, XEventFunc fn);
    // A request for a new resource.
    unsigned short NewRes(unsigned char type, XEventObj* obj, XEventFunc fn, const char* name, va_list args);
    // Logs the common refusal line and returns NO_SLOT.
    static unsigned short Refuse(unsigned char type, const char* name, const char* reason);
    void QueuePending(XResType* res);
    // The first resource of the delivery list has no callback left: it leaves
    // the list, delivered (a reload resource goes back to its pool).
    void FinishRes();
    // The worker's wait for work: takes the whole pending chain and returns
    // its first resource; null, with nothing taken, once `stop` is raised.
    XResType* TakeBatch(const std::atomic<uint8_t>& stop);
    // The worker's decode of one resource; it goes to the done list after.
    void LoadOne(XResType* res);
    // Queues the reload of one registration.
    void ReloadSpr(XSprCallback* record);
    // The record leaves the index and goes back to its pool.
    void FreeSpr(XSprCallback* record);
};
