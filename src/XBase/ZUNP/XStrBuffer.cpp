#include "XBase/ZUNP/XStrBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XWideUnit.h"

namespace ZUNP {

XStrBuffer::XStrBuffer(const char* text, unsigned long len) { Init(text, len, 1, nullptr); }

XStrBuffer::XStrBuffer(const uint16_t* text, unsigned long len) { Init(text, len, 2, nullptr); }

XStrBuffer::XStrBuffer(const void* text, unsigned long len, unsigned unitBytes, void* room) {
    Init(text, len, unitBytes, room);
}

XStrBuffer* XStrBuffer::New(const char* text, unsigned long len) { return NewWithRoom(text, len, 1); }

XStrBuffer* XStrBuffer::New(const uint16_t* text, unsigned long len) { return NewWithRoom(text, len, 2); }

XStrBuffer* XStrBuffer::NewWithRoom(const void* text, unsigned long len, unsigned unitBytes) {
    if (len >= (SIZE_MAX - sizeof(XStrBuffer)) / unitBytes) return nullptr;
    void* block = ::operator new(sizeof(XStrBuffer) + (size_t(len) + 1) * unitBytes, std::nothrow);
    if (!block) return nullptr;
    return ::new (block) XStrBuffer(text, len, unitBytes, static_cast<XStrBuffer*>(block) + 1);
}

XStrBuffer::~XStrBuffer() {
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

XStrBuffer*& XStrBuffer::CurrPtr() {
    static thread_local XStrBuffer* pCurr = nullptr;
    return pCurr;
}

void XStrBuffer::Init(const void* text, unsigned long len, unsigned unitBytes, void* room) {
    m_wSize = uint16_t(len + 1);
    m_bInRoom = room != nullptr;
    // A length whose copy would not fit the address space gets no copy.
    m_pText = room ? room : len < SIZE_MAX / unitBytes ? std::malloc((size_t(len) + 1) * unitBytes) : nullptr;
    if (m_pText) {
        const size_t units = !text            ? 0
                             : unitBytes == 1 ? strnlen(static_cast<const char*>(text), len)
                                              : WideLen(text, len);
        char* copy = static_cast<char*>(m_pText);
        if (units) std::memcpy(copy, text, units * unitBytes);
        std::memset(copy + units * unitBytes, 0, (size_t(len) + 1 - units) * unitBytes);
    }
    XStrBuffer*& tail = CurrPtr();
    if (tail) tail->m_pNext = this;
    tail = this;
    XMemLog::m_dwStrBuf += OWN_COST + (m_pText ? m_wSize : 0u);
}

void XStrBuffer::Drop() {
    XMemLog::m_dwStrBuf -= OWN_COST + (m_pText ? m_wSize : 0u);
    if (!m_bInRoom) std::free(m_pText);
    m_pText = nullptr;
    // A run that lost its tail must not be extended through a freed buffer
    // (a run freed on another thread than its own is ended by its XRun).
    if (CurrPtr() == this) CurrPtr() = nullptr;
}

}  // namespace ZUNP
