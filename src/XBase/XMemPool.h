#pragma once
// Object pool mixed into every pooled class T (as a public base, first or not).
// T's objects are built in place, a block of them at a time, in blocks chained as
// the need grows; they are handed out by getObj and come back by ReleaseToPool.
// Blocks are only freed by ReleaseAll, which the pool registry runs at exit.
//
// A create function of T follows one pattern:
//     T* obj = XMemPool<T>::TakeFromPool();
//     if (obj && obj->Init(...)) return obj;
//     XMemPool<T>::ReleaseToPool(obj, __FILE__, __LINE__);
//     return nullptr;
#include <cstdint>
#include <new>

#include "XBase/XCatch.h"
#include "XBase/XMemPoolRelease.h"

// Objects per block of T's pool. Every pooled class specialises it beside its own
// declaration, e.g.
//     template <> struct XMemPoolBlock<XSprite> { static constexpr uint16_t value = 64; };
template <typename T>
struct XMemPoolBlock;

template <typename T>
class XMemPool {
public:
    class XMemPoolData;
    class XMemPoolInst;

    XMemPool() = default;
    // A copy is a new object that no pool made.
    XMemPool(const XMemPool&) : XMemPool() {}
    XMemPool& operator=(const XMemPool&) { return *this; }

    // Reports a pool error found while the object was returned.
    virtual void OnException(const char* file, int line, const char* text) = 0;
    // Resets the object as it is handed out; false refuses the hand-out.
    virtual bool OnCreate() = 0;
    // Called as the object goes back to its pool.
    virtual void OnRelease() = 0;
    virtual ~XMemPool() = default;

    // The pool of T; the first call builds the first block and registers ReleaseAll.
    static XMemPoolInst* GetMemPoolInst() {
        static XMemPoolInst s_oInst;
        return &s_oInst;
    }

    // A free object from the pool (its OnCreate has run), or null.
    static T* TakeFromPool() {
        XMemPoolData* first = GetMemPoolInst()->m_pFirst;
        return first ? first->getObj() : nullptr;
    }

    // Returns obj and clears the caller's pointer. A null obj and an object that
    // is already free are left alone; misuse goes to the object's OnException.
    static void ReleaseToPool(T*& obj, const char* file, int line) {
        try {
            GetMemPoolInst()->pushObj(obj);
        } catch (const char* text) {
            Part(obj)->OnException(file, line, text);
        } catch (...) {
            X_LOG_CATCH();
        }
    }

    // Calls fn(T*) for every object handed out, block after block: for the
    // links that must go when one of them goes back.
    template <typename F>
    static void ForEachInUse(F fn) {
        if (XMemPoolData* first = GetMemPoolInst()->m_pFirst) first->VisitInUse(fn);
    }

    // Destroys every object of every block and frees the blocks; from then on the
    // pool hands out nothing.
    static void ReleaseAll() {
        XMemPoolInst* inst = GetMemPoolInst();
        XMemPoolData* first = inst->m_pFirst;
        inst->m_pFirst = nullptr;
        inst->m_pHint = nullptr;
        if (!first) return;
        first->releaseLink();
        delete first;
    }

protected:
    XMemPoolData* m_pMemPoolData = nullptr;  // owning block; null for an object no pool made
    uint8_t m_byInUse = 0;                   // 255 while handed out, 0 while free

private:
    // The pool part of an object, whatever else T derives from.
    static XMemPool* Part(T* obj) { return obj; }
};

// One block: the free stack and the objects themselves.
template <typename T>
class XMemPool<T>::XMemPoolData {
public:
    static constexpr uint16_t N = XMemPoolBlock<T>::value;
    static_assert(N > 0, "a pool block holds at least one object");

    // Builds the N objects in address order; when a constructor throws, the
    // objects built so far are destroyed again and the exception goes on.
    explicit XMemPoolData(XMemPoolData** ppHint) : m_ppHint(ppHint) {
        uint16_t wBuilt = 0;
        try {
            for (; wBuilt < N; ++wBuilt) {
                T* obj = ::new (static_cast<void*>(m_abyObjs + wBuilt * sizeof(T))) T;
                Part(obj)->m_pMemPoolData = this;
                m_apFree[wBuilt] = obj;
            }
        } catch (...) {
            while (wBuilt) Obj(--wBuilt)->~T();
            throw;
        }
        m_dwFree = N;
    }

    ~XMemPoolData() {
        for (uint16_t i = N; i-- > 0;) Obj(i)->~T();
    }

    XMemPoolData(const XMemPoolData&) = delete;
    XMemPoolData& operator=(const XMemPoolData&) = delete;

    // Called on the first block: a free object from the hint block, else from the
    // first block of the chain that has one, else from a new block; null when
    // OnCreate refuses or no block can be made.
    T* getObj() {
        try {
            XMemPoolData* cur = this;
            for (;;) {
                XMemPoolData*& hint = *m_ppHint;
                if (hint && hint != cur) {
                    if (hint->m_dwFree)
                        cur = hint;
                    else
                        hint = nullptr;
                }
                if (cur->m_dwFree) return cur->TakeObj();
                if (!cur->m_pNext) cur->m_pNext = new XMemPoolData(m_ppHint);
                cur = cur->m_pNext;
            }
        } catch (...) {
            X_LOG_CATCH();
            return nullptr;
        }
    }

    // Destroys and frees every block after this one, the last first.
    void releaseLink() {
        XMemPoolData* reversed = nullptr;
        while (m_pNext) {
            XMemPoolData* block = m_pNext;
            m_pNext = block->m_pNext;
            block->m_pNext = reversed;
            reversed = block;
        }
        while (reversed) {
            XMemPoolData* block = reversed;
            reversed = block->m_pNext;
            delete block;
        }
    }

    uint16_t GetFreeCount() const { return static_cast<uint16_t>(m_dwFree); }
    const XMemPoolData* GetNext() const { return m_pNext; }

    // fn(T*) for each handed-out object of this block and the ones after it.
    template <typename F>
    void VisitInUse(F& fn) {
        for (XMemPoolData* block = this; block; block = block->m_pNext)
            for (uint16_t i = 0; i < N; ++i)
                if (Part(block->Obj(i))->m_byInUse) fn(block->Obj(i));
    }

private:
    friend class XMemPool<T>::XMemPoolInst;

    T* Obj(uint16_t index) { return std::launder(reinterpret_cast<T*>(m_abyObjs + index * sizeof(T))); }

    // Pops the most recently returned object and hands it out.
    T* TakeObj() {
        T* obj = m_apFree[--m_dwFree];
        bool bCreated = false;
        try {
            bCreated = Part(obj)->OnCreate();
        } catch (...) {
            X_LOG_CATCH();
        }
        if (!bCreated) {
            m_apFree[m_dwFree++] = obj;
            return nullptr;
        }
        if (m_dwFree && !*m_ppHint) *m_ppHint = this;
        Part(obj)->m_byInUse = 255;
        return obj;
    }

    T* m_apFree[N];
    // At most N, but 32 bits wide: each hand-out and return reads the count
    // back from the previous one's store, and the desktop cores measured pass a
    // stored 16-bit word on to the next load far more slowly than a 32-bit one.
    uint32_t m_dwFree = 0;
    XMemPoolData* m_pNext = nullptr;
    XMemPoolData** m_ppHint;  // the pool instance's hint, shared by all its blocks
    alignas(T) unsigned char m_abyObjs[N * sizeof(T)];
};

// The pool of one class: its block chain and a block that still has free objects.
template <typename T>
class XMemPool<T>::XMemPoolInst {
public:
    XMemPoolInst() {
        try {
            m_pFirst = new XMemPoolData(&m_pHint);
        } catch (...) {
            X_LOG_CATCH();
        }
        XMemPoolRelease::GetMemPoolRelease()->Register(&XMemPool::ReleaseAll);
    }
    // Blocks outlive the instance: only ReleaseAll frees them.
    ~XMemPoolInst() = default;

    XMemPoolInst(const XMemPoolInst&) = delete;
    XMemPoolInst& operator=(const XMemPoolInst&) = delete;

    // Puts a handed-out object back on its block's stack and clears obj; returns
    // the block's new free count, 0 when nothing was returned. Throws a text for
    // an object that no pool made or whose block is already full.
    int pushObj(T*& obj) {
        if (!obj) return 0;
        XMemPool* part = Part(obj);
        XMemPoolData* block = part->m_pMemPoolData;
        if (!block) throw "XMemPoolInst::pushObj() Error : pObj is not create from XMemPool!\n";
        if (!part->m_byInUse) return 0;
        if (block->m_dwFree >= XMemPoolData::N) throw "XMemPoolInst::pushObj() Error!\n";
        part->OnRelease();
        part->m_byInUse = 0;
        block->m_apFree[block->m_dwFree++] = obj;
        obj = nullptr;
        return static_cast<int>(block->m_dwFree);
    }

    // For the debug overlay ("free / capacity").
    uint32_t GetBlockCount() const {
        return Sum([](const XMemPoolData*) { return 1u; });
    }
    uint32_t GetFreeCount() const {
        return Sum([](const XMemPoolData* block) { return uint32_t{block->GetFreeCount()}; });
    }
    uint32_t GetCapacity() const { return GetBlockCount() * XMemPoolData::N; }

    XMemPoolData* m_pFirst = nullptr;
    XMemPoolData* m_pHint = nullptr;

private:
    template <typename F>
    uint32_t Sum(F perBlock) const {
        uint32_t dwSum = 0;
        for (const XMemPoolData* block = m_pFirst; block; block = block->GetNext()) dwSum += perBlock(block);
        return dwSum;
    }
};
