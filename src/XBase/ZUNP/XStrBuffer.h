#pragma once
// An owned copy of an 8-bit or 16-bit string. Each new buffer links itself
// behind the last one made on its thread (CurrPtr()), so a loader builds a run
// of strings by setting CurrPtr() to null first, and frees the run by deleting
// its first buffer. Buffers after the first must come from new or New().
//
// A run that stays the tail after its loader is done takes in whatever buffer
// the thread makes next, and deleting the run would free that stranger too: a
// loader builds its run inside an XRun, which ends it.
#include <cstddef>
#include <cstdint>

namespace ZUNP {

class XStrBuffer {
public:
    // Copies at most len bytes (units), stopping at a NUL and zero-filling to
    // len, plus a terminator. A null text gives len zeros.
    XStrBuffer(const char* text, unsigned long len);
    XStrBuffer(const uint16_t* text, unsigned long len);
    // Frees this buffer's copy and every buffer after it in the run.
    ~XStrBuffer();

    XStrBuffer(const XStrBuffer&) = delete;
    XStrBuffer& operator=(const XStrBuffer&) = delete;

    // A buffer on the heap with its copy in the same allocation, one instead
    // of two for a loader's thousands of short texts; null when there is no
    // room. Freed by delete like any other.
    static XStrBuffer* New(const char* text, unsigned long len);
    static XStrBuffer* New(const uint16_t* text, unsigned long len);
    // From malloc, as New() takes them, so that all buffers are freed alike.
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // The tail of the run being built on the calling thread: loaders on
    // different threads build their runs at the same time.
    static XStrBuffer*& CurrPtr();

private:
    // While one is open on a thread, the counter changes of that thread's
    // buffers are summed, and they reach XMemLog::m_dwStrBuf in one step when
    // the outermost closes: one atomic add for a run of thousands of buffers.
    class XDeferCount {
    public:
        XDeferCount();
        ~XDeferCount();
        XDeferCount(const XDeferCount&) = delete;
        XDeferCount& operator=(const XDeferCount&) = delete;
    };

public:
    // One run built on this thread: starts it (tail null) and ends it when it
    // goes out of scope, so that no later buffer links into it. Its buffers
    // are counted when it ends.
    class XRun {
    public:
        XRun() { CurrPtr() = nullptr; }
        ~XRun() { CurrPtr() = nullptr; }
        XRun(const XRun&) = delete;
        XRun& operator=(const XRun&) = delete;

    private:
        XDeferCount m_stDefer;
    };

    // The copy (null when it could not be allocated), as bytes or as units.
    const char* GetText() const { return static_cast<const char*>(m_pText); }
    const uint16_t* GetWText() const { return static_cast<const uint16_t*>(m_pText); }
    XStrBuffer* GetNext() const { return m_pNext; }
    // The copy's length plus one, in its own units, modulo 65,536.
    uint16_t GetSize() const { return m_wSize; }

private:
    // What a buffer counts besides its copy: its size on the 32-bit devices.
    static constexpr uint32_t OWN_COST = 12;

    // Copies into room when given (it holds len + 1 units), else into a copy of its own.
    XStrBuffer(const void* text, unsigned long len, unsigned unitBytes, void* room);
    static XStrBuffer* NewWithRoom(const void* text, unsigned long len, unsigned unitBytes);
    void Init(const void* text, unsigned long len, unsigned unitBytes, void* room);
    void Drop();

    void* m_pText = nullptr;
    XStrBuffer* m_pNext = nullptr;
    uint16_t m_wSize = 0;
    bool m_bInRoom = false;  // the copy lies right after the buffer, in its allocation
};

}  // namespace ZUNP
