/*
 * Turns a parsed version list into an ordered set of downloads. Read picks the Config section,
 * checks its names and keeps a pointer into the caller's list; Plan then walks the sections behind
 * Config, compares each version with the device's and collects entries through Add. A Read that
 * returns 0 leaves no Config, so a later Plan only clears the previous result. The static helpers
 * hold no state and can be used without a plan.
 */
#include "XUpdatePlan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"

namespace {

// At most `limit` decimal digits from p; null when there are more.
const char* SkipDigits(const char* p, int limit) {
    // No digits at all is fine and returns p itself; with limit 3, "1234" gives null at the fourth
    // digit.
    for (int n = 0; *p >= '0' && *p <= '9'; ++p)
        if (++n > limit) return nullptr;
    return p;
}

// The longest a patch's version and suffix can be (a section name below NO_VERSION).
const char WIDEST_PATCH[] = "42.9999.9999.xpf";

// A version as a.b.c.
std::string Dotted(uint32_t v) {
    // The lower two parts take four decimal digits each, without padding: 100020003 becomes 1.2.3.
    char szText[32];
    std::snprintf(szText, sizeof szText, "%u.%u.%u", v / 100000000u, v % 100000000u / 10000u, v % 10000u);
    return szText;
}

}  // namespace

XUpdatePlan::XUpdatePlan() { XMemLog::m_dwNew += sizeof(*this); }

XUpdatePlan::~XUpdatePlan() { XMemLog::m_dwNew -= sizeof(*this); }

int XUpdatePlan::Read(ZUNP::XFileIni& stList, const std::string& szDataDir) {
    try {
        m_pConfig = stList.GetSection("Config");
        // NamesFit reads m_pConfig, so the null test has to stay in front of it.
        if (m_pConfig && !(HasSafeNames(m_pConfig) && NamesFit(szDataDir))) {
            XDirector::DebugLog("【自动更新】版本列表的包名不可用 : [%s] [%s]", ValueOf(m_pConfig, "total"),
                                ValueOf(m_pConfig, "ver"));
            m_pConfig = nullptr;
        }
        if (!m_pConfig) return 0;
        m_szFullName = ValueOf(m_pConfig, "total");
        m_szPatchPrefix = ValueOf(m_pConfig, "ver");
        m_szBaseUrl = ValueOf(m_pConfig, "url");
        // A missing value arrives as "" and gives 0; parsing stops at the first non-digit, so
        // "12a" gives 12.
        m_dwAppver = std::strtoul(ValueOf(m_pConfig, "appver"), nullptr, 10);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    // Dropping the section keeps Plan from working with half-read values.
    m_pConfig = nullptr;
    return 0;
}

bool XUpdatePlan::NamesFit(const std::string& szDataDir) const {
    try {
        // The downloader refuses a longer save path: a list naming one could never complete.
        const size_t nPrefix = szDataDir.size() + 1;  // the directory and its '/'
        const size_t nTotal = std::strlen(ValueOf(m_pConfig, "total")) + std::strlen(".xpf");
        const size_t nPatch = std::strlen(ValueOf(m_pConfig, "ver")) + std::strlen(WIDEST_PATCH);
        // The strict comparison leaves room for the terminating zero, so a path has at most 359
        // characters. Plan builds its paths from stDevice's names, so this check covers them only
        // when they equal the list's own.
        return nPrefix + std::max(nTotal, nPatch) < PATH_SIZE;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XUpdatePlan::Plan(const XDevice& stDevice) {
    try {
        m_aEntries.clear();
        m_szApkUrl.clear();
        m_dwNewVersion = m_dwLastVersion = NO_VERSION;
        // The argument is evaluated first, so patches precede the full pack and the file list
        // among the entries.
        if (m_pConfig) PlanMissing(stDevice, PlanPatches(stDevice));
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XUpdatePlan::PlanPatches(const XDevice& stDevice) {
    try {
        bool bPatched = false;
        for (ZUNP::XFileIni::XIniSection* p = m_pConfig->next; p; p = p->next) {
            uint32_t v = 0;
            if (!SectionVersion(*p, v)) continue;
            // Set before the comparisons, so it also records versions the device already has.
            // Nothing is sorted: the last section counts as the newest only if the list is in
            // ascending order.
            m_dwLastVersion = v;
            const char* szApp = p->GetValue("APP_AND");
            // Tested before the resource check, because a section can be old for the resources and
            // still carry a newer application.
            if (v > stDevice.m_dwAppVersion && szApp) KeepApkUrl(v, szApp);
            if (v <= stDevice.m_dwResVersion) continue;
            // A section without RES raises the new version but adds no download. With resources at
            // 100000001, sections 100000002 (with RES) and 100000003 (without) give one patch and
            // new version 100000003.
            m_dwNewVersion = v;
            const char* szRes = p->GetValue("RES");
            if (!szRes) continue;
            Add(stDevice, KIND_PATCH, int(v), stDevice.m_szPatchPrefix + Dotted(v) + ".xpf", szRes);
            bPatched = true;
        }
        return bPatched;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// An overlong location leaves the one from an earlier section in place.
void XUpdatePlan::KeepApkUrl(uint32_t dwVersion, const char* szUrl) {
    try {
        // A later section replaces an earlier one; one too long for the scene's field is left out.
        if (std::strlen(szUrl) < PATH_SIZE)
            m_szApkUrl = szUrl;
        else
            XDirector::DebugLog("【自动更新】应用下载地址过长，已忽略 : [%u]", dwVersion);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUpdatePlan::PlanMissing(const XDevice& stDevice, bool bPatched) {
    try {
        if (!stDevice.m_bHasFullPack) Add(stDevice, KIND_FULL_PACK, -2, stDevice.m_szFullName + ".xpf", nullptr);
        // The file list is fetched again whenever a patch or the full pack is, even if the device
        // has one.
        if (bPatched || !stDevice.m_bHasFullPack || !stDevice.m_bHasFileList)
            Add(stDevice, KIND_FILE_LIST, -1, "XPF.lst", nullptr);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUpdatePlan::Add(const XDevice& stDevice, uint8_t byKind, int nTag, const std::string& szName,
                      const char* szUrl) {
    try {
        XEntry stEntry{byKind, nTag, byKind == KIND_PATCH, szUrl ? szUrl : stDevice.m_szBaseUrl + "/" + szName,
                       stDevice.m_szDataDir + "/" + szName};
        // This points into stEntry's own string, so the log lines must come before the entry is
        // moved away.
        const char* szPath = stEntry.m_szSavePath.c_str();
        // Versions above 2147483647 are negative as an int tag; the cast back prints the real
        // number. 4294967294 is stored as -2, the full pack's tag, so tell entries apart by kind.
        if (byKind == KIND_PATCH) XDirector::DebugLog("【自动更新】发现新版本[%u] : %s", uint32_t(nTag), szPath);
        if (byKind == KIND_FULL_PACK) XDirector::DebugLog("【自动更新】加入完整资源包 : %s", szPath);
        if (byKind == KIND_FILE_LIST) XDirector::DebugLog("【自动更新】加入文件列表 : %s", szPath);
        m_aEntries.push_back(std::move(stEntry));
    } catch (...) {
        X_LOG_CATCH();
    }
}

const char* XUpdatePlan::ValueOf(ZUNP::XFileIni::XIniSection* pSection, const char* szKey) {
    try {
        const char* szValue = pSection->GetValue(szKey);
        return szValue ? szValue : "";
    } catch (...) {
        X_LOG_CATCH();
    }
    return "";
}

bool XUpdatePlan::IsSafeName(const char* szName) {
    try {
        // ".." is refused anywhere, even in "a..b", while a '/' inside the name is allowed.
        if (!*szName || *szName == '/' || std::strstr(szName, "..")) return false;
        // Read as unsigned, because bytes from 0x80 up, as in UTF-8 names, would be negative in a
        // signed char and fail the 0x20 test.
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(szName); *p; ++p)
            if (*p < 0x20 || *p == 0x7F || *p == '\\') return false;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XUpdatePlan::HasSafeNames(ZUNP::XFileIni::XIniSection* pConfig) {
    try {
        // A missing key reads as "" and is refused as empty, so both keys are required.
        return IsSafeName(ValueOf(pConfig, "total")) && IsSafeName(ValueOf(pConfig, "ver"));
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Every conversion is d, i or u (flags "-+ 0", a width and precision of up to
// three digits), at most six of them, and "%%".
bool XUpdatePlan::IsVersionFormat(const char* szFormat) {
    try {
        int nConversions = 0;
        for (const char* p = szFormat; *p; ++p) {
            if (*p != '%') continue;
            // A lone '%' at the end stops on the terminator, which is no conversion letter, and is
            // refused below.
            if (*++p == '%') continue;
            while (*p && std::strchr("-+ 0", *p)) ++p;
            p = SkipDigits(p, 3);
            if (p && *p == '.') p = SkipDigits(p + 1, 3);
            // This turns away "%s", "%ld" and "%*d", while "%05.2d" passes. Fewer than six
            // conversions are fine, since printf ignores surplus arguments.
            if (!p || (*p != 'd' && *p != 'i' && *p != 'u') || ++nConversions > 6) return false;
        }
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XUpdatePlan::SectionVersion(const ZUNP::XFileIni::XIniSection& stSection, uint32_t& dwVersion) {
    try {
        const char* szName = stSection.m_szName ? stSection.m_szName : "";
        uint64_t qwValue = 0;
        size_t nDigits = 0;
        for (const char* p = szName; *p; ++p, ++nDigits) {
            // An eleventh digit ends the scan, leading zeros included. Ten digits fit 64 bits, so
            // 9999999999 is computed exactly and then refused by the range test.
            if (*p < '0' || *p > '9' || nDigits == 10) {
                qwValue = NO_VERSION;
                break;
            }
            qwValue = qwValue * 10u + uint64_t(*p - '0');
        }
        if (nDigits == 0 || qwValue >= NO_VERSION) {
            XDirector::DebugLog("【自动更新】段名不是版本号，已跳过 : [%s]", szName);
            return false;
        }
        dwVersion = uint32_t(qwValue);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

uint32_t XUpdatePlan::LastVersion(const ZUNP::XFileIni::XIniSection* pConfig, uint32_t dwNone) {
    try {
        uint32_t dwLast = dwNone;
        for (const ZUNP::XFileIni::XIniSection* p = pConfig->next; p; p = p->next) {
            uint32_t dwVersion = 0;
            // Position decides, not size: 100000002 followed by 100000001 gives 100000001.
            if (SectionVersion(*p, dwVersion)) dwLast = dwVersion;
        }
        return dwLast;
    } catch (...) {
        X_LOG_CATCH();
    }
    return dwNone;
}

std::string XUpdatePlan::VersionText(const char* szFormat, uint32_t dwFrom, uint32_t dwTo) {
    try {
        if (!IsVersionFormat(szFormat)) return szFormat;
        // Widths and precisions are three digits at most, so six numbers add at most this.
        std::vector<char> aText(std::strlen(szFormat) + 6 * 1000 + 1);
    #pragma GCC diagnostic push
    #pragma GCC diagnostic ignored "-Wformat-nonliteral"  // checked by IsVersionFormat
        // The parts are at most 42, 9999 and 9999, so the casts to int lose nothing.
        std::snprintf(aText.data(), aText.size(), szFormat, int(dwFrom / 100000000u), int(dwFrom % 100000000u / 10000u),
                      int(dwFrom % 10000u), int(dwTo / 100000000u), int(dwTo % 100000000u / 10000u),
                      int(dwTo % 10000u));
    #pragma GCC diagnostic pop
        return aText.data();
    } catch (...) {
        X_LOG_CATCH();
    }
    return "";
}
