#include "XBase/ZUNP/XStrBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XWideUnit.h"

namespace ZUNP {

namespace {

// The calling thread's run: its tail and the counter changes held back.
struct XThreadRun {
    XStrBuffer* m_pTail = nullptr;
    uint32_t m_dwHeld = 0;  // added less subtracted, modulo 2^32
    unsigned m_nDefers = 0;
};

thread_local XThreadRun t_stRun;

// delta is added modulo 2^32: a subtraction comes wrapped.
void CountBytes(uint32_t delta) {
    if (t_stRun.m_nDefers)
        t_stRun.m_dwHeld += delta;
    else
        XMemLog::m_dwStrBuf += delta;
}

// Copies the units of text up to its first zero unit, at most len, and zero
// fills the copy to len + 1 units. Bytes are copied in a loop: the texts are
// short, and calls to strnlen and memcpy would cost more than the copy.
void CopyText(char* copy, const void* text, size_t len, unsigned unitBytes) {
    size_t units = 0;
    if (text && unitBytes == 1) {
        const char* from = static_cast<const char*>(text);
        for (; units < len && from[units]; ++units) copy[units] = from[units];
    } else if (text) {
        units = WideLen(text, len);
        std::memcpy(copy, text, units * unitBytes);
    }
    char* rest = copy + units * unitBytes;
    if (units < len) {
        std::memset(rest, 0, (len + 1 - units) * unitBytes);
    } else {
        for (unsigned i = 0; i < unitBytes; ++i) rest[i] = 0;
    }
}

}  // namespace

void* XStrBuffer::operator new(size_t size) {
    if (void* block = std::malloc(size)) return block;
    throw std::bad_alloc();
}

void XStrBuffer::operator delete(void* p) { std::free(p); }

XStrBuffer::XStrBuffer(const char* text, unsigned long len) { Init(text, len, 1, nullptr); }

XStrBuffer::XStrBuffer(const uint16_t* text, unsigned long len) { Init(text, len, 2, nullptr); }

XStrBuffer::XStrBuffer(const void* text, unsigned long len, unsigned unitBytes, void* room) {
    Init(text, len, unitBytes, room);
}

XStrBuffer* XStrBuffer::New(const char* text, unsigned long len) { return NewWithRoom(text, len, 1); }

XStrBuffer* XStrBuffer::New(const uint16_t* text, unsigned long len) { return NewWithRoom(text, len, 2); }

XStrBuffer* XStrBuffer::NewWithRoom(const void* text, unsigned long len, unsigned unitBytes) {
    if (len >= (SIZE_MAX - sizeof(XStrBuffer)) / unitBytes) return nullptr;
    void* block = std::malloc(sizeof(XStrBuffer) + (size_t(len) + 1) * unitBytes);
    if (!block) return nullptr;
    return ::new (block) XStrBuffer(text, len, unitBytes, static_cast<XStrBuffer*>(block) + 1);
}

XStrBuffer::~XStrBuffer() {
    const XDeferCount defer;
    Drop();
    // Iterative, so a long run cannot exhaust the stack.
    XStrBuffer* next = m_pNext;
    m_pNext = nullptr;
    while (next) {
        XStrBuffer* after = next->m_pNext;
        next->m_pNext = nullptr;
        delete next;
        next = after;
    }
}

XStrBuffer*& XStrBuffer::CurrPtr() { return t_stRun.m_pTail; }

XStrBuffer::XDeferCount::XDeferCount() { ++t_stRun.m_nDefers; }

XStrBuffer::XDeferCount::~XDeferCount() {
    if (--t_stRun.m_nDefers || !t_stRun.m_dwHeld) return;
    XMemLog::m_dwStrBuf += t_stRun.m_dwHeld;
    t_stRun.m_dwHeld = 0;
}

void XStrBuffer::Init(const void* text, unsigned long len, unsigned unitBytes, void* room) {
    m_wSize = uint16_t(len + 1);
    m_bInRoom = room != nullptr;
    // A length whose copy would not fit the address space gets no copy.
    m_pText = room ? room : len < SIZE_MAX / unitBytes ? std::malloc((size_t(len) + 1) * unitBytes) : nullptr;
    if (m_pText) CopyText(static_cast<char*>(m_pText), text, len, unitBytes);
    XStrBuffer*& tail = t_stRun.m_pTail;
    if (tail) tail->m_pNext = this;
    tail = this;
    CountBytes(OWN_COST + (m_pText ? m_wSize : 0u));
}

void XStrBuffer::Drop() {
    CountBytes(0u - (OWN_COST + (m_pText ? m_wSize : 0u)));
    if (!m_bInRoom) std::free(m_pText);
    m_pText = nullptr;
    // A run that lost its tail must not be extended through a freed buffer
    // (a run freed on another thread than its own is ended by its XRun).
    if (t_stRun.m_pTail == this) t_stRun.m_pTail = nullptr;
}

}  // namespace ZUNP
