#include "Game/XThreadCheck.h"

#include <unistd.h>

#include <mutex>
#include <vector>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/XNumCast.h"
#include "platform/Clock.h"
#include "platform/ProcessList.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// The integer at p (after spaces and tabs), saturated; 0 without digits.
long long ReadInteger(const char* p, const char* end) {
    while (p < end && IsBlank(*p)) ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    long long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) value = value > 1e17 ? value : value * 10 + (*p - '0');
    return negative ? -value : value;
}

// The start of the line whose first integer is `pid`; without one, the text
// after the last line end (the whole text when it has none).
const char* FindLine(const char* text, const char* end, long pid) {
    const char* last = text;
    for (const char* p = text; p < end; ++p) {
        if (!IsLineEnd(*p)) continue;
        last = p + 1;
        if (ReadInteger(last, end) == pid) return last;
    }
    return last;
}

// From p, the value before the next field that ends in `mark` ("%" ends at the
// mark itself; "K" ends a field only before a blank or a line end): the integer
// at the last blank before it. Moves p past the mark; false when it is missing.
bool ReadMarked(const char*& p, const char* end, char mark, long long& value) {
    const char* blank = nullptr;
    for (; p < end; ++p) {
        if (IsBlank(*p)) blank = p;
        const bool endsField = mark == '%' || p + 1 == end || IsBlank(p[1]) || IsLineEnd(p[1]);
        if (*p == mark && endsField) break;
    }
    if (p >= end || !blank) return false;
    value = ReadInteger(blank, end);
    ++p;
    return true;
}

// Sleeps `ms` in slices; false as soon as a stop request is seen.
bool SleepUnlessStopped(uint32_t ms, const std::atomic<uint8_t>& byStop) {
    for (uint32_t slept = 0; slept < ms; slept += XThreadCheck::SLEEP_SLICE_MS) {
        if (byStop.load(std::memory_order_acquire)) return false;
        plat::sleepMillis(XThreadCheck::SLEEP_SLICE_MS);
    }
    return !byStop.load(std::memory_order_acquire);
}

}  // namespace

XThreadCheck::XThreadCheck() : m_stSample{0, 0, 0} { XMemLog::m_dwNew += uint32_t(sizeof(*this)); }

XThreadCheck::~XThreadCheck() {
    try {
        Stop();
    } catch (...) {
        X_LOG_CATCH();
    }
    XMemLog::m_dwNew -= uint32_t(sizeof(*this));
}

int XThreadCheck::Start() {
    try {
        Store(tagSample{0, 0, 0});
        return m_stThread.Start(this, &XThreadCheck::Check, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XThreadCheck::Stop() {
    try {
        m_stThread.RaiseStop();
        Join();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XThreadCheck::Join() {
    try {
        // The thread sees a stop within one sleep slice and a run of the
        // command ends by itself, so this wait ends; the thread must not
        // outlive the sample it writes.
        while (!m_stThread.WaitFinished()) {
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

XThreadCheck::tagSample XThreadCheck::GetSample() {
    try {
        std::lock_guard<ZUNP::XThreadLock> guard(m_stLock);
        return m_stSample;
    } catch (...) {
        X_LOG_CATCH();
    }
    return tagSample{0, 0, 0};
}

void XThreadCheck::CopyToMemLog() {
    try {
        const tagSample sample = GetSample();
        XMemLog::m_byCPU = sample.m_byCPU;
        XMemLog::m_dwMemPhy = sample.m_dwMemPhy;
        XMemLog::m_dwMemVtl = sample.m_dwMemVtl;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XThreadCheck::ParseSample(const char* text, size_t len, long pid, tagSample& sample) {
    try {
        if (!text) return false;
        const char* end = text + len;
        const char* p = FindLine(text, end, pid);
        long long cpu = 0, vtl = 0, phy = 0;
        if (!ReadMarked(p, end, '%', cpu) || !ReadMarked(p, end, 'K', vtl) || !ReadMarked(p, end, 'K', phy))
            return false;
        sample.m_byCPU = uint8_t(cpu);
        sample.m_dwMemVtl = XNumCast<uint32_t>(double(vtl));
        sample.m_dwMemPhy = XNumCast<uint32_t>(double(phy));
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

unsigned long XThreadCheck::Check(long, const std::atomic<uint8_t>& byStop) {
    try {
        const long pid = long(getpid());
        std::vector<char> buffer(READ_SIZE + 1);
        uint32_t failed = 0;
        while (!byStop.load(std::memory_order_acquire)) {
            size_t got = 0;
            if (!ReadList(buffer.data(), byStop, got)) break;
            buffer[got] = '\0';
            if (got == 0) {
                if (!SleepUnlessStopped(RETRY_MS, byStop) || ++failed > MAX_FAILED) break;
                continue;
            }
            tagSample sample{0, 0, 0};
            if (!ParseSample(buffer.data(), got, pid, sample)) break;
            Store(sample);
            if (!SleepUnlessStopped(SAMPLE_MS, byStop)) break;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    Store(tagSample{0, 0, 0});
    return 0;
}

bool XThreadCheck::ReadList(char* buffer, const std::atomic<uint8_t>& byStop, size_t& got) {
    plat::ProcessList& list = plat::processList();
    if (!list.open()) return false;
    got = list.read(buffer, READ_SIZE);
    for (int i = 0; got == 0 && i < READ_RETRIES && SleepUnlessStopped(RETRY_MS, byStop); ++i)
        got = list.read(buffer, READ_SIZE);
    list.close();
    return true;
}

void XThreadCheck::Store(const tagSample& sample) {
    std::lock_guard<ZUNP::XThreadLock> guard(m_stLock);
    m_stSample = sample;
}
