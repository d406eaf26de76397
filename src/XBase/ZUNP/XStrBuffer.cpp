#include "XBase/ZUNP/XStrBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XWideUnit.h"

namespace ZUNP {

XStrBuffer::XStrBuffer(const char* text, unsigned long len) { Init(text, len, 1); }

XStrBuffer::XStrBuffer(const uint16_t* text, unsigned long len) { Init(text, len, 2); }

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

void XStrBuffer::Init(const void* text, unsigned long len, unsigned unitBytes) {
    m_wSize = uint16_t(len + 1);
    // A length whose copy would not fit the address space gets no copy.
    if (len < SIZE_MAX / unitBytes) m_pText = std::calloc(size_t(len) + 1, unitBytes);
    if (m_pText && text) {
        size_t units = unitBytes == 1 ? strnlen(static_cast<const char*>(text), len) : WideLen(text, len);
        std::memcpy(m_pText, text, units * unitBytes);
    }
    XStrBuffer*& tail = CurrPtr();
    if (tail) tail->m_pNext = this;
    tail = this;
    XMemLog::m_dwStrBuf += uint32_t(sizeof(XStrBuffer)) + (m_pText ? m_wSize : 0u);
}

void XStrBuffer::Drop() {
    XMemLog::m_dwStrBuf -= uint32_t(sizeof(XStrBuffer)) + (m_pText ? m_wSize : 0u);
    std::free(m_pText);
    m_pText = nullptr;
    // A run that lost its tail must not be extended through a freed buffer
    // (a run freed on another thread than its own is ended by its XRun).
    if (CurrPtr() == this) CurrPtr() = nullptr;
}

}  // namespace ZUNP
