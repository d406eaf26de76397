// Any bytes as a downloaded version list, read by the ini reader and planned
// as the update scene plans it, against a device without packs and one with
// both: every planned file lands inside the data directory under a path that
// fits the downloader, at most one entry per section and two more. The same
// bytes then go through the status text's version row: a text taken as a
// format prints its six numbers whole within the room the scene gives it.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "XBase/XSingleton.h"
#include "XBase/ZUNP/XFileIni.h"
#include "XHelper/XPackage.h"
#include "XUpdatePlan.h"

namespace {

using xfuzz::Require;

const char kDataDir[] = "/storage/vorn.c0";
const uint32_t kVersion = 100000005;  // 1.0.5 on the device, application and resources

size_t CountSections(const ZUNP::XFileIni& stIni) {
    size_t nSections = 0;
    for (const ZUNP::XFileIni::XIniSection* p = stIni.m_stSections.m_pHead; p; p = p->next) ++nSections;
    return nSections;
}

// Below the data directory: no absolute part and no ".." folder after it (a
// name such as "full..xpf" stays inside), no NUL, a path the downloader takes.
void RequireInsideDataDir(const std::string& szPath) {
    const std::string szDir = std::string(kDataDir) + "/";
    Require(szPath.compare(0, szDir.size(), szDir) == 0);
    const std::string szName = szPath.substr(szDir.size());
    Require(!szName.empty() && szName[0] != '/');
    Require(("/" + szName + "/").find("/../") == std::string::npos);
    Require(szName.find('\\') == std::string::npos);
    Require(std::strlen(szPath.c_str()) == szPath.size());
    Require(szPath.size() < XUpdatePlan::PATH_SIZE);
}

void PlanOn(XUpdatePlan& stPlan, bool bHasPacks, size_t nSections) {
    // The names the scene plans with are the pack manager's, once it took the list's.
    const XPackage* pPackage = XSingleton<XPackage>::InstancePtr();
    stPlan.Plan({kVersion, kVersion, bHasPacks, bHasPacks, pPackage->GetDataDir(), pPackage->GetBaseUrl(),
                 pPackage->GetPatchPrefix(), pPackage->GetFullName()});
    Require(stPlan.GetEntries().size() <= nSections + 2);
    for (const XUpdatePlan::XEntry& stEntry : stPlan.GetEntries()) RequireInsideDataDir(stEntry.m_szSavePath);
    Require(stPlan.GetApkUrl().size() < XUpdatePlan::PATH_SIZE);
}

void CheckPlan(const uint8_t* data, size_t size) {
    ZUNP::XFileIni stIni;
    if (!stIni.LoadBuffer(reinterpret_cast<const char*>(data), int(size))) return;
    XUpdatePlan stPlan;
    if (!stPlan.Read(stIni, kDataDir)) return;
    XSingleton<XPackage>::InstancePtr()->SetInfo(kDataDir, stPlan.GetFullName().c_str(),
                                                 stPlan.GetPatchPrefix().c_str(), stPlan.GetBaseUrl().c_str());
    const size_t nSections = CountSections(stIni);
    PlanOn(stPlan, false, nSections);
    PlanOn(stPlan, true, nSections);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"  // accepted by IsVersionFormat first
void CheckFormat(const std::string& szText) {
    const char* szFormat = szText.c_str();
    const std::string szShown = XUpdatePlan::VersionText(szFormat, 4294967294u, kVersion);
    if (!XUpdatePlan::IsVersionFormat(szFormat)) {
        Require(szShown == szFormat);
        return;
    }
    // The widest numbers need no more room than the scene's text gives.
    const int nWidest = std::snprintf(nullptr, 0, szFormat, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN);
    Require(nWidest >= 0 && size_t(nWidest) <= std::strlen(szFormat) + 6 * 1000);
    // The versions' own numbers are printed whole.
    const int nNeeded = std::snprintf(nullptr, 0, szFormat, 42, 9496, 7294, 1, 0, 5);
    Require(nNeeded >= 0 && szShown.size() == size_t(nNeeded));
}
#pragma GCC diagnostic pop

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    if (size > (1u << 16)) return 0;
    CheckPlan(data, size);
    CheckFormat(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
