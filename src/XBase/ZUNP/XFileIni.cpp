#include "XBase/ZUNP/XFileIni.h"

#include <climits>
#include <cstring>
#include <new>

#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "engine/io/RegularFile.h"

namespace ZUNP {
namespace {

using XValueHash = XSimpleHash<char*, false>;
using XSectionHash = XSimpleHash<XFileIni::XIniSection*, false>;

bool IsBlank(signed char c) { return c == ' ' || c == '\t'; }

// Bytes that may not stand in a section name or a key.
bool IsLineStop(signed char c) { return c == 0 || c == ';' || c == '\n' || c == '#'; }

bool IsComment(signed char c) { return c == '#' || c == ';'; }

char* AsText(signed char* p) { return reinterpret_cast<char*>(p); }

bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

bool IsGbkTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// At most 63 bytes of the text at from, for a log line; a GBK character that
// would not fit whole is left out.
const char* Excerpt(const signed char* from, char (&excerpt)[64]) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(from);
    size_t n = 0;
    while (s[n]) {
        size_t width = IsGbkLead(s[n]) && IsGbkTrail(s[n + 1]) ? 2 : 1;
        if (n + width > sizeof excerpt - 1) break;
        n += width;
    }
    std::memcpy(excerpt, s, n);
    excerpt[n] = 0;
    return excerpt;
}

// Past the line break that ends the comment at p, or at the text's end.
signed char* SkipComment(signed char* p) {
    while (*p && *p != '\n') ++p;
    return *p ? p + 1 : p;
}

// The number of values of the section whose body starts at p: the '=' outside
// comments up to the next '[' outside comments. A comment hides the rest of its
// line; the count stops at the next section at the latest, so counting every
// section of a text stays linear in its length.
int CountValues(const signed char* p) {
    int count = 0;
    bool comment = false;
    for (; *p && (comment || *p != '['); ++p) {
        if (IsComment(*p)) {
            comment = true;
        } else if (*p == '\n') {
            comment = false;
        } else if (*p == '=' && !comment) {
            ++count;
        }
    }
    return count;
}

// Cuts the value that starts at p: comments are cut off, the line break ends it.
// Returns the zero byte that ends the value, or NULL for a zero byte inside the text.
signed char* CutValueEnd(signed char* p) {
    for (;; ++p) {
        if (IsComment(*p)) {
            *p = 0;
        } else if (*p == '\n') {
            *p = 0;
            return p;
        } else if (*p == 0) {
            if (!p[1]) return p;
            char excerpt[64];
            XDebugLog::Log("【INI】NewValue失败于位置4 : %s", Excerpt(p + 1, excerpt));
            return nullptr;
        }
    }
}

}  // namespace

XFileIni::~XFileIni() {
    Clear();
    XMemLog::m_dwNew -= sizeof(*this);
}

int XFileIni::LoadFile(const char* path) {
    Clear();
    // A FIFO or folder under the ini's name would block or read as nothing.
    eng::RegularFile opened;
    FILE* file = eng::openRegularStream(path, "rb", opened);
    if (!file) {
        XDebugLog::Log("【INI】打开文件失败 : %s", path ? path : "");
        return 0;
    }
    int result = ReadFile(file);
    std::fclose(file);
    return result;
}

// Reads the open file whole and parses it; a length that cannot be taken or a
// read that falls short of it fails rather than parsing a part.
int XFileIni::ReadFile(FILE* file) {
    long len = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (len <= 0 || len > INT_MAX - 2 || std::fseek(file, 0, SEEK_SET) != 0) {
        XDebugLog::Log("【INI】获取文件长度失败");
        return 0;
    }
    char* data = new (std::nothrow) char[size_t(len)];
    if (!data) {
        XDebugLog::Log("【INI】申请内存[%d]失败", int(len));
        return 0;
    }
    int result = 0;
    if (std::fread(data, 1, size_t(len), file) == size_t(len)) {
        result = LoadBuffer(data, int(len));
    } else {
        XDebugLog::Log("【INI】获取文件长度失败");
    }
    delete[] data;
    return result;
}

int XFileIni::LoadBuffer(const char* src, int len) {
    if (len < 0 || (!src && len > 0)) {
        XDebugLog::Log("【INI】获取文件长度失败");
        return 0;
    }
    ReleaseParsed();
    size_t size = size_t(len) + 2;
    if (!m_pText) m_pText = new (std::nothrow) char[size];
    if (!m_pText) {
        XDebugLog::Log("【INI】申请内存[%d]失败", int(size));
        return 0;
    }
    std::memset(m_pText, 0, size);
    char* out = m_pText;
    for (int i = 0; i < len; ++i) {
        if (src[i] != '\r') *out++ = src[i];
    }
    m_pParsed = m_pText;
    return ReadIni();
}

int XFileIni::ReadIni() {
    if (!m_pText || !Parse(reinterpret_cast<signed char*>(m_pText))) return 0;
    int count = int(m_stSections.m_dwCount);
    if (count == 0) return 1;
    delete m_pIndex;
    m_pIndex = XSectionHash::Create(count);
    for (XIniSection* section = m_stSections.m_pHead; m_pIndex && section; section = section->next) {
        if (m_pIndex->Push(section->m_szName, section)) continue;
        delete m_pIndex;
        m_pIndex = nullptr;
    }
    if (m_pIndex) return 1;
    XDebugLog::Log("【INI】Hash申请内存%d失败", count);
    return 0;
}

int XFileIni::Parse(signed char* p) {
    while (p) {
        switch (*p) {
        case 0:
            return 1;
        case '\t':
        case '\n':
        case ' ':
            ++p;
            break;
        case '#':
        case ';':
            p = SkipComment(p);
            break;
        case '[':
            p = CutSection(p);
            break;
        default:
            p = CutValue(p);
            break;
        }
    }
    return 0;
}

int XFileIni::NewSection(signed char* p) {
    signed char* next = CutSection(p);
    return next ? Parse(next) : 0;
}

int XFileIni::NewValue(signed char* p) {
    signed char* next = CutValue(p);
    return next ? Parse(next) : 0;
}

signed char* XFileIni::DelSpace(signed char* s) {
    while (IsBlank(*s)) ++s;
    signed char* trail = nullptr;  // first byte of the blanks at the end
    for (signed char* q = s; *q; ++q) {
        if (!IsBlank(*q)) {
            trail = nullptr;
        } else if (!trail) {
            trail = q;
        }
    }
    if (trail) *trail = 0;
    return s;
}

XFileIni::XIniSection* XFileIni::GetSection(const char* name) {
    return m_pIndex ? m_pIndex->GetValue(name) : nullptr;
}

char* XFileIni::GetValue(const char* section, const char* key) {
    XIniSection* found = GetSection(section);
    return found ? found->GetValue(key) : nullptr;
}

signed char* XFileIni::CutSection(signed char* p) {
    try {
        char excerpt[64];
        if (*p != '[') {
            XDebugLog::Log("【INI】NewSection失败于位置-2 : %s", Excerpt(p + 1, excerpt));
            return nullptr;
        }
        XIniSection* section = new XIniSection{nullptr, AsText(p + 1), nullptr};
        m_stSections.AddObj(section);
        signed char* end = p + 1;
        for (; *end != ']'; ++end) {
            if (!IsLineStop(*end)) continue;
            XDebugLog::Log("【INI】NewSection失败于位置%d : %s", 2, Excerpt(end + 1, excerpt));
            return nullptr;
        }
        *end = 0;
        section->m_szName = AsText(DelSpace(p + 1));
        int count = CountValues(end + 1);
        section->m_pValues = XValueHash::Create(count > 0 ? count : 1);
        if (!section->m_pValues) XDebugLog::Log("【INI】NewSection失败于位置-1 : %d", count);
        return end + 1;
    } catch (...) {
        X_LOG_CATCH();
        return nullptr;
    }
}

signed char* XFileIni::CutValue(signed char* p) {
    char excerpt[64];
    XIniSection* section = m_stSections.m_pTail;
    if (!section) {
        XDebugLog::Log("【INI】NewValue失败于位置1 : %s", Excerpt(p, excerpt));
        return nullptr;
    }
    if (!section->m_pValues) {
        XDebugLog::Log("【INI】NewValue失败于位置2 : %s", Excerpt(p, excerpt));
        return nullptr;
    }
    if (*p == '\n') ++p;
    signed char* equals = p;
    for (; *equals != '='; ++equals) {
        if (!IsLineStop(*equals)) continue;
        XDebugLog::Log("【INI】NewValue失败于位置3 : %s", Excerpt(equals + 1, excerpt));
        return nullptr;
    }
    *equals = 0;
    signed char* value = equals[1] == '\n' ? equals + 2 : equals + 1;
    signed char* end = CutValueEnd(value);
    if (!end) return nullptr;
    if (!section->m_pValues->Push(AsText(DelSpace(p)), AsText(DelSpace(value)))) {
        XDebugLog::Log("【INI】NewValue失败于位置5 : %s", Excerpt(end + 1, excerpt));
        return nullptr;
    }
    return end + 1;
}

void XFileIni::ReleaseParsed() {
    delete m_pIndex;
    m_pIndex = nullptr;
    for (XIniSection* section = m_stSections.m_pHead; section;) {
        XIniSection* next = section->next;
        delete section->m_pValues;
        delete section;
        section = next;
    }
    m_stSections.Reset();
    if (m_pText == m_pParsed) m_pText = nullptr;
    delete[] m_pParsed;
    m_pParsed = nullptr;
}

void XFileIni::Clear() {
    ReleaseParsed();
    delete[] m_pText;
    m_pText = nullptr;
}

}  // namespace ZUNP
