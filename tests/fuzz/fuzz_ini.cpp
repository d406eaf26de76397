// Feeds arbitrary bytes to the ini reader, through its own buffer and through a
// caller's, loads a second text into the same reader, and checks that every
// name, key and value it hands out lies inside its text and can be found again.
#include <cstddef>
#include <cstdint>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "XBase/ZUNP/XFileIni.h"

namespace {

using xfuzz::Require;

void RequireInText(const ZUNP::XFileIni& ini, const char* p, size_t len) {
    Require(p >= ini.m_pText && p < ini.m_pText + len + 2);
}

void CheckValues(const ZUNP::XFileIni& ini, ZUNP::XFileIni::XIniSection* section, size_t len) {
    ZUNP::XSimpleHash<char*, false>* values = section->m_pValues;
    if (!values) return;
    for (int i = 0; i < values->m_nSize; ++i) {
        for (auto* link = values->m_pBuckets[i].m_pHead; link; link = link->next) {
            RequireInText(ini, link->m_szKey, len);
            RequireInText(ini, link->m_Value, len);
            Require(values->StrHashNum(link->m_szKey) == i);
            Require(section->GetValue(link->m_szKey) != nullptr);
        }
    }
}

void Check(ZUNP::XFileIni& ini, int result, size_t len) {
    Require(!ini.m_pIndex || result == 1);
    for (ZUNP::XFileIni::XIniSection* s = ini.m_stSections.m_pHead; s; s = s->next) {
        RequireInText(ini, s->m_szName, len);
        CheckValues(ini, s, len);
        if (ini.m_pIndex) Require(ini.GetSection(s->m_szName) != nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    if (size > (1u << 20)) return 0;

    const char* text = reinterpret_cast<const char*>(data);
    const int len = int(size);
    ZUNP::XFileIni ini;
    // Odd first bytes go through a buffer of the caller's, as a loader from memory does.
    if (size && (data[0] & 1)) ini.m_pText = new char[size + 2];
    Check(ini, ini.LoadBuffer(text, len), size);
    // A second, shorter text into the same reader: the first must go without a trace.
    const int half = len / 2;
    Check(ini, ini.LoadBuffer(text + (len - half), half), size_t(half));
    return 0;
}
