/*
 * Brings the resource packs, the application and the server list up to date behind a progress
 * screen, then replaces itself with the game scene. OnFrame steps m_byState on the GL thread,
 * while a worker thread does the blocking work in RunPass. They hand over through m_byJob: 0 is a
 * step not begun, 1 to 99 the worker's turn, 100 done, 255 failed and 254 a failure already shown.
 * The states run from 1 (unpack) or 2 (version list) through 3 (packs), 5 (application) and 6
 * (server list) to 7 (game). m_stListLock guards the download list the two threads share.
 */
#include "UpdateScene.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "HelloWorldScene.h"
#include "SDK/XSdkManager.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XFileIni.h"
#include "XBase/XScreenGlobals.h"
#include "XHelper/XPackFile.h"
#include "XHelper/XPackage.h"
#include "XHelper/XStrConvert.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTable.h"
#include "XHelper/XTable/XTableFile.h"
#include "XRender/XDirector.h"
#include "XRender/XLayerCreate.h"
#include "XRender/XScale9Sprite.h"
#include "XRender/XScene.h"
#include "XRender/XSprite.h"
#include "XUpdatePlan.h"
#include "XUI/Control/XScreen.h"
#include "XUI/XFont/XFontData.h"
#include "XUI/XStartScreenParts.h"
#include "engine/io/FileUtils.h"
#include "engine/io/XPFFileApi.h"
#include "engine/text/LabelTTF.h"
#include "platform/Clock.h"
#include "platform/FileWriter.h"

// Stays 0 when the packaged ini has no appver; PlanList then skips its check for a newer
// application.
uint16_t g_wAppver = 0;
std::string UpdateScene::m_szFailure;

namespace {

// A [Config] value into a 16-bit global, only when present and not empty.
void SetFromValue(ZUNP::XFileIni::XIniSection* pConfig, const char* key, uint16_t& global) {
    const char* value = pConfig->GetValue(key);
    if (value && *value) global = uint16_t(std::strtoul(value, nullptr, 10));
}

// The bar fills this area of the background, (x, y) from its lower left, when
// full (editions but 100).
const float kBarX = 142.0f, kBarY = 71.0f, kBarW = 240.0f, kBarH = 24.0f;
// Edition 100's bar window moves to a higher ratio over this many ticks.
const uint32_t kBarTicks = 20;

// A whole picture of the packaged "Core" folder, loaded at once; null when it
// cannot be made.
XSprite* MakePiece(const char* name) {
    char szPath[360];
    std::snprintf(szPath, sizeof szPath, "%s/%s", "Core", name);
    return XSprite::create(szPath, false);
}

// The picture with its lower left at (x, y); null when it cannot be made.
XSprite* PlacePiece(const char* name, float x, float y) {
    XSprite* pPiece = MakePiece(name);
    if (!pPiece) return nullptr;
    pPiece->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    pPiece->setPosition(eng::Vec2(x, y));
    return pPiece;
}

// Whether a file of the package can be read at all.
bool IsReadable(const char* szName) {
    eng::FileUtils* pFiles = eng::FileUtils::getInstance();
    unsigned long dwSize = 0;
    unsigned char* pData = pFiles->getFileData(GetRealPath(szName), "rb", &dwSize);
    if (!pData) return false;
    pFiles->delFileData(pData);
    return true;
}

void PlaceLabel(eng::LabelTTF* pLabel, const eng::Vec2& stAnchor, const eng::Vec2& stAt) {
    if (!pLabel) return;
    pLabel->setAnchorPoint(stAnchor);
    pLabel->setPosition(stAt);
}

void VisitPiece(eng::Node* pPiece) {
    if (pPiece) pPiece->visit();
}

// The data folders below external storage, one per edition (100, 4, 3, and 5
// when the storage path is known), else one per charge (0, 1, 2, 3, 100), else
// the default one.
const char* DataFolder(bool bStorageKnown) {
    // A changed name makes the game look in another folder, so packs and the local ini already on
    // the device are no longer found.
    switch (g_wChannelNum) {
    case EDITION_100: return "vorn.e100";
    case EDITION_TH: return "vorn.e4";
    case EDITION_TW: return "vorn.e3";
    case EDITION_EN:
        if (bStorageKnown) return "vorn.e5";
        break;
    default: break;
    }
    switch (g_wCharge) {
    case 0: return "vorn.c0";
    case 1: return "vorn.c1";
    case 2: return "vorn.c2";
    case 3: return "vorn.c3";
    case 100: return "vorn.c100";
    default: return "vorn";
    }
}

const uint32_t NO_VERSION = XUpdatePlan::NO_VERSION;
const size_t PIECE_SIZE = 2048;           // extraction and list copy move data in pieces of this
const uint32_t WORKER_SLEEP_MS = 10;      // between the worker's passes
const int LABEL_BELOW_MIDDLE = 48;        // the data-directory message under the screen's middle

// The status text's tag last shown, kept for the whole process.
uint8_t s_byShownKind = 0;
int s_nShownTag = 0;

// Scenes whose worker did not end in time: their storage is kept, reachable
// until the process ends, because the worker may still touch it.
void* s_pKeepNext = nullptr;
// The vector is made with new and not deleted, so static destruction at exit does not drop it and
// the kept blocks stay reachable.
std::vector<void*>* const s_pKept = new std::vector<void*>;

// The pack manager's names and base location from an edition ini's Config.
void SetPackageInfo(const std::string& szDir, ZUNP::XFileIni::XIniSection* pConfig) {
    XSingleton<XPackage>::InstancePtr()->SetInfo(szDir.c_str(), XUpdatePlan::ValueOf(pConfig, "total"),
                                                 XUpdatePlan::ValueOf(pConfig, "ver"),
                                                 XUpdatePlan::ValueOf(pConfig, "url"));
}

// The version of the application ("App") or the resources ("Res") as a.b.c.
void LogVersion(const char* szWhich, uint32_t v) {
    // A version packs three parts into one number: 100020003 gives 100020003 / 100000000 = 1, then
    // 20003 / 10000 = 2, then the last four digits, 3, shown as 1.2.3.
    XDirector::DebugLog("【自动更新】当前%s版本号 : %d.%d.%d", szWhich, int(v / 100000000u), int(v % 100000000u / 10000u),
                        int(v % 10000u));
}

bool IsDirectory(const std::string& szPath) {
    struct stat st;
    return stat(szPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CanOpen(const std::string& szPath) {
    FILE* pFile = std::fopen(szPath.c_str(), "rb");
    if (pFile) std::fclose(pFile);
    return pFile != nullptr;
}

// The check a downloaded pack passes before its rename: it parses as a pack.
bool ParsesAsPack(const char* szPartialPath) {
    XPackFile stPack(std::fopen(szPartialPath, "rb"));
    return stPack.Parse(szPartialPath) == 1;
}

// Replaces szFinal by szPartial; false (the partial file removed) when that fails.
bool MoveInPlace(const std::string& szPartial, const std::string& szFinal) {
    // On POSIX rename replaces an existing target in one step, so szFinal is either the old file
    // or the complete new one. Both paths must lie on the same file system.
    if (std::rename(szPartial.c_str(), szFinal.c_str()) == 0) return true;
    XDirector::DebugLog("【自动更新】无法改名 %s -> %s (%d)", szPartial.c_str(), szFinal.c_str(), errno);
    std::remove(szPartial.c_str());
    return false;
}

// A file of the writer seam, closed through it when it goes.
struct XWriterClose {
    void operator()(FILE* pFile) const { plat::fileWriter().close(pFile); }
};
using XWrittenFile = std::unique_ptr<FILE, XWriterClose>;

// Syncs and closes a written file: false when either fails.
bool Finish(XWrittenFile& pFile) {
    // The sync result is kept first so that the close runs even when the sync failed. release()
    // gives up the handle, so XWriterClose cannot close it a second time.
    const bool bSynced = plat::fileWriter().sync(pFile.get());
    return plat::fileWriter().close(pFile.release()) && bSynced;
}

// Copies the rest of pIn to pOut in pieces; false on a read or write error.
bool CopyInPieces(FILE* pIn, FILE* pOut) {
    char aPiece[PIECE_SIZE];
    for (;;) {
        // A short read means the end or an error, and ferror tells which. A file of exactly 4096
        // bytes takes two full pieces and then a read of 0, which skips the write and returns
        // true.
        const size_t nRead = std::fread(aPiece, 1, sizeof aPiece, pIn);
        if (nRead && plat::fileWriter().write(pOut, aPiece, nRead) != nRead) return false;
        if (nRead < sizeof aPiece) return !std::ferror(pIn);
    }
}

}  // namespace

UpdateScene::UpdateScene() { XMemLog::m_dwNew += sizeof(*this); }

// The stop is raised before the downloads are cancelled, so a worker whose transfer breaks off
// sees the stop and does not report a failure. The list is freed only once the worker has ended;
// otherwise the entry it is downloading would be deleted under it.
UpdateScene::~UpdateScene() {
    try {
        m_stThread.RaiseStop();
        CancelDownloads();
        DropPieces();
        if (m_stThread.GetFinished() || m_stThread.WaitFinished()) {
            FreeDownList();
        } else {
            // The worker may still be inside a download: what it holds stays.
            XDirector::DebugLog("【自动更新】更新线程未按时结束，其数据不再释放。");
            s_pKeepNext = this;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    XMemLog::m_dwNew -= sizeof(*this);
}

void* UpdateScene::operator new(std::size_t nSize) { return ::operator new(nSize); }

void UpdateScene::operator delete(void* p) {
    // A delete expression runs the destructor first and then this operator with the same address,
    // which is how the mark set there is recognised. If push_back throws, the block is still not
    // freed; only its list entry is lost.
    if (p && p == s_pKeepNext) {
        s_pKeepNext = nullptr;
        try {
            s_pKept->push_back(p);
        } catch (...) {
            X_LOG_CATCH();
        }
        return;
    }
    ::operator delete(p);
}

XScene* UpdateScene::scene() {
    try {
        UpdateScene* pLayer = UpdateScene::create();
        if (!pLayer) return nullptr;
        XScene* pScene = XScene::create();
        if (!pScene) {
            Fail("the first scene", "cannot be made");
            return nullptr;
        }
        pScene->addChild(pLayer);
        return pScene;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

UpdateScene* UpdateScene::create() { return XLayerCreate<UpdateScene>(); }

bool UpdateScene::init() {
    try {
        // A 0 from OnUpdateScene makes init fail; a 1 lets the scene run, even when it can show
        // only a message.
        return eng::Layer::init() && OnUpdateScene();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

const char* UpdateScene::GetStatusText() const {
    try {
        return m_pTextLabel ? m_pTextLabel->getString().c_str() : "";
    } catch (...) {
        X_LOG_CATCH();
    }
    return "";
}

void UpdateScene::ForgetShownTag() {
    // ShowHead skips a head whose kind and tag equal the pair last shown, even in a later update
    // scene; clearing the pair makes the next head show its text.
    s_byShownKind = 0;
    s_nShownTag = 0;
}

// The order is fixed by what each part needs: the packaged ini gives the edition and charge that
// choose the data folder, that folder holds the local ini, and the pack name from the inis is what
// FindPacks looks for. The worker is not running yet, since OnFrame starts it.
int UpdateScene::OnUpdateScene() {
    try {
        m_byState = 0;
        m_byShowPercent = 255;
        m_dwAppVersion = m_dwResVersion = m_dwNewVersion = NO_VERSION;
        m_byHasFullPack = 0;
        FreeDownList();
        m_szApkUrl[0] = '\0';
        m_szFailure.clear();
        ZUNP::XFileIni stIni;
        if (!ReadPackagedIni(stIni)) return 0;
        std::string szDir;
        // Returns 1 although there is no folder, so that the scene comes up and shows the message;
        // state 0 keeps it there.
        if (!MakeDataDir(szDir)) return 1;
        ZUNP::XFileIni::XIniSection* pConfig = stIni.GetSection("Config");
        SetPackageInfo(szDir, pConfig);
        m_dwAppVersion = XUpdatePlan::LastVersion(pConfig, NO_VERSION);
        LogVersion("App", m_dwAppVersion);
        m_dwResVersion = m_dwNewVersion = m_dwAppVersion;
        ReadLocalIni(szDir);
        LogVersion("Res", m_dwResVersion);
        FindPacks(szDir);
        if (!BuildScreen()) return 0;
        m_byJob.store(0, std::memory_order_release);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int UpdateScene::ReadPackagedIni(ZUNP::XFileIni& stIni) {
    try {
        char szName[360];
        std::snprintf(szName, sizeof szName, "%s/%s", "Core", "XRFVer.ini");
        eng::FileUtils* pFiles = eng::FileUtils::getInstance();
        unsigned long dwSize = 0;
        unsigned char* pData = pFiles->getFileData(GetRealPath(szName), "rb", &dwSize);
        // The later tests rely on the earlier ones: LoadBuffer gets a non-null buffer of at least
        // one byte, and the size limit keeps the cast to int in range. The buffer is freed only
        // after parsing.
        const char* szWrong = !pData ? "missing or unreadable"
                              : dwSize == 0 ? "empty"
                              : dwSize >= 0x7FFFFFFF ? "too large"
                              : !stIni.LoadBuffer(reinterpret_cast<const char*>(pData), int(dwSize)) ? "not an ini file"
                              : nullptr;
        if (pData) pFiles->delFileData(pData);
        if (szWrong) {
            XDirector::DebugLog("【错误】加载APP配置文件失败！");
            Fail(szName, szWrong);
            return 0;
        }
        ZUNP::XFileIni::XIniSection* pConfig = stIni.GetSection("Config");
        if (!pConfig) {
            XDirector::DebugLog("【错误】未发现APP的版本号！");
            Fail(szName, "has no [Config] section");
            return 0;
        }
        SetFromValue(pConfig, "channel", g_wChannelNum);
        if (!XTableFile::InitLangTable()) XDirector::DebugLog("【错误】InitLangTable失败！");
        auto* pNode = XTableFile::hshTable.Find("InitLang");
        // Without the table the run goes on: m_pLangTable is null and RowText gives empty texts.
        m_pLangTable = pNode ? pNode->m_pValue : nullptr;
        SetFromValue(pConfig, "charge", g_wCharge);
        SetFromValue(pConfig, "appver", g_wAppver);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int UpdateScene::MakeDataDir(std::string& szDir) {
    try {
        const std::string szStorage = eng::FileUtils::getInstance()->getSdcardPath();
        // Nothing is put between the two parts, so a storage path has to end in a slash, as the
        // fallback does: /mnt/sdcard/ and vorn.e4 give /mnt/sdcard/vorn.e4.
        szDir = (szStorage.empty() ? std::string("/mnt/sdcard/") : szStorage) + DataFolder(!szStorage.empty());
        // An existing folder is looked for first, since mkdir fails on one. mkdir makes only the
        // last part of the path, so the storage folder must already be there.
        for (int nTry = 0; nTry < 3; ++nTry)
            if (IsDirectory(szDir) || mkdir(szDir.c_str(), 0777) == 0) return 1;
        char szText[PATH_SIZE + 64];
        std::snprintf(szText, sizeof szText, "【错误】无法写入路径%s", szDir.c_str());
        XDirector::DebugLog("%s", szText);
        ShowPathMessage(szText);
        m_byState = 0;
        m_byJob.store(0, std::memory_order_release);
        return 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void UpdateScene::ShowPathMessage(const char* szGbk) {
    try {
        const char* szUtf8 = _stXStrCnvMainTh.XGB2312_TO_UTF8(szGbk);
        m_pTextLabel = MakeLabel(szUtf8 ? szUtf8 : "");
        PlaceLabel(m_pTextLabel, eng::Vec2(0.5f, 0.5f), eng::Vec2(float(SCR_W / 2), float(SCR_H / 2 - LABEL_BELOW_MIDDLE)));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::ReadLocalIni(const std::string& szDir) {
    try {
        const std::string szPath = szDir + "/XRFVer.ini";
        ZUNP::XFileIni stIni;
        // A local ini that is absent or turned down does not stop the run: the names and the
        // version taken from the packaged ini stay in force.
        if (!stIni.LoadFile(szPath.c_str())) {
            XDirector::DebugLog("【错误】加载资源配置文件失败！");
            return;
        }
        ZUNP::XFileIni::XIniSection* pConfig = stIni.GetSection("Config");
        // The local copy came from a download: names that would leave the data
        // directory count as no Config at all.
        if (!pConfig || !XUpdatePlan::HasSafeNames(pConfig)) {
            XDirector::DebugLog("【错误】未发现资源版本号！");
            return;
        }
        SetPackageInfo(szDir, pConfig);
        m_dwResVersion = XUpdatePlan::LastVersion(pConfig, m_dwResVersion);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::FindPacks(const std::string& szDir) {
    try {
        // Picks the first state: a pack in the data directory, or none at all, leads to the list
        // download (2), while a pack found only in the application is unpacked first (1). In that
        // case m_byHasFullPack stays 0 until StepExtract sees the unpacking succeed.
        const std::string szPack = std::string(XSingleton<XPackage>::InstancePtr()->GetFullName()) + ".xpf";
        m_byHasFullPack = 255;
        if (CanOpen(szDir + "/" + szPack)) {
            XDirector::DebugLog("【自动更新】在本地资源目录发现完整资源包，准备自动更新。");
            SetState(2);
        } else {
            XDirector::DebugLog("【自动更新】在本地资源目录未发现完整资源包。");
            m_byHasFullPack = 0;
            if (eng::FileUtils::getInstance()->isFileExist(szPack.c_str())) {
                XDirector::DebugLog("【自动更新】在APP中发现完整资源包，将解压到本地。");
                SetState(1);
            } else {
                XDirector::DebugLog("【自动更新】在APP中未发现完整资源包，将执行微端模式。");
                SetState(2);
            }
        }
        m_byHasFileList = CanOpen(szDir + "/XPF.lst") ? 255 : 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::Fail(const char* szFile, const char* szReason) {
    try {
        m_szFailure = std::string(szFile) + ": " + szReason;
        XDirector::DebugLog("[UpdateScene] the update screen cannot start: %s", m_szFailure.c_str());
    } catch (...) {
        X_LOG_CATCH();
    }
}

int UpdateScene::OnFrame() {
    try {
        // The worker starts on the first tick and not in init, so it meets a finished setup, and a
        // layer whose init failed has no thread.
        if (m_byStart == 0) {
            m_byStart = 255;
            m_stThread.Start(this, &UpdateScene::XThreadWork, 0);
        }
        // Read once and passed on, so that a step judges a single value although the worker may
        // store another meanwhile.
        const uint8_t byJob = m_byJob.load(std::memory_order_acquire);
        switch (m_byState) {
        case 1: StepExtract(byJob); break;
        case 2: StepList(byJob); break;
        case 3: StepDownloads(byJob); break;
        case 5: StepApp(byJob); break;
        case 6: StepServer(byJob); break;
        case 7: HandOver(); break;
        default: break;  // 0, 4 and 255: nothing happens
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void UpdateScene::SetState(uint8_t byState) {
    try {
        m_byState = byState;
        // 255 stands for no percentage shown: it differs from the 1 to 99 of ShowPercent, so the
        // next one is drawn, and BarRatio turns it into a full bar.
        m_byShowPercent = 255;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::GoTo(uint8_t byState) {
    try {
        // The state is written first and the job byte released after it, so a worker that reads
        // the byte with acquire and finds work also sees the matching state.
        SetState(byState);
        m_byJob.store(0, std::memory_order_release);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::ShowFailure(int nRow) {
    try {
        SetStatusText(RowText(nRow));
        // The steps that call this do nothing on 254, and it lies outside the worker's 1 to 99, so
        // the scene stays on this text.
        m_byJob.store(254, std::memory_order_release);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Sets the file up on the GL thread and leaves the transfer to the worker's DownloadOne. The job
// byte becomes 1 last, because from then on the worker uses stFile. The version list is saved as
// XRFVer.ini.new so that the working XRFVer.ini stays until CopyList.
void UpdateScene::StartFile(XHttp::XFile& stFile, const char* szName, const char* szSaveName, int nRow) {
    try {
        const XPackage* pPackage = XSingleton<XPackage>::InstancePtr();
        const std::string szUrl = std::string(pPackage->GetBaseUrl()) + "/" + szName;
        const std::string szPath = std::string(pPackage->GetDataDir()) + "/" + szSaveName;
        stFile.Download(szUrl.c_str(), szPath.c_str(), false);
        SetStatusText(RowText(nRow));
        m_byJob.store(1, std::memory_order_release);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::StepExtract(uint8_t byJob) {
    try {
        // Here the job byte itself carries the percentage, written by Extract; the download steps
        // leave it at 1 and read the file's own counter. A failed unpacking is not final: state 2
        // goes on without the full pack.
        if (byJob == 0) {
            XDirector::DebugLog("【自动更新】正在将APP中附带的完整包解压到本地。");
            SetStatusText(RowText(1));
            m_byJob.store(1, std::memory_order_release);
        } else if (byJob == 255) {
            XDirector::DebugLog("【自动更新】从APP中提取资源失败，准备重新下载。");
            GoTo(2);
        } else if (byJob < 100) {
            ShowPercent(byJob);
        } else {
            XDirector::DebugLog("【自动更新】从APP中提取资源成功，准备下载版本列表。");
            m_byHasFullPack = 255;
            GoTo(2);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::StepList(uint8_t byJob) {
    try {
        if (byJob == 0) {
            XDirector::DebugLog("【自动更新】正在下载版本列表。");
            StartFile(m_stListFile, "XRFVer.ini", "XRFVer.ini.new", 2);
        } else if (byJob == 255) {
            XDirector::DebugLog("【自动更新】下载版本列表文件失败。");
            ShowFailure(3);
        } else if (byJob == 254) {
        } else if (byJob < 100) {
            ShowPercent(m_stListFile.m_byPercent.load(std::memory_order_relaxed));
        } else {
            PlanList();
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::PlanList() {
    try {
        XPackage* pPackage = XSingleton<XPackage>::InstancePtr();
        const std::string szDir = pPackage->GetDataDir();
        const std::string szPath = szDir + "/XRFVer.ini.new";
        ZUNP::XFileIni stIni;
        if (!stIni.LoadFile(szPath.c_str())) {
            XDirector::DebugLog("【自动更新】加载版本列表文件失败 : %s", szPath.c_str());
            ShowFailure(4);
            return;
        }
        XUpdatePlan stPlan;
        if (!stPlan.Read(stIni, szDir)) {
            ShowFailure(5);
            return;
        }
        // The plan's location and names go into the package before Plan is called, whose arguments
        // read them back from it.
        pPackage->SetInfo(szDir.c_str(), stPlan.GetFullName().c_str(), stPlan.GetPatchPrefix().c_str(),
                          stPlan.GetBaseUrl().c_str());
        // With g_wAppver 12 a list that names 13 opens the dialog and the scene rests in state 4;
        // a list that names 12 goes on.
        if (g_wAppver != 0 && stPlan.GetAppver() > g_wAppver) {
            XSdkManager::ShowDownLoadDlg();
            GoTo(4);
            return;
        }
        stPlan.Plan({m_dwAppVersion, m_dwResVersion, m_byHasFullPack != 0, m_byHasFileList != 0,
                     pPackage->GetDataDir(), pPackage->GetBaseUrl(), pPackage->GetPatchPrefix(),
                     pPackage->GetFullName()});
        TakePlan(stPlan);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::TakePlan(const XUpdatePlan& stPlan) {
    try {
        // Remembered before ShowVersionStep starts to raise m_dwResVersion, so that KeepVersion
        // can go back to it.
        m_dwKeptVersion = m_dwResVersion;
        m_byPatchRefused.store(0, std::memory_order_relaxed);
        if (stPlan.GetLastVersion() != NO_VERSION) g_dwResVersion = stPlan.GetLastVersion();
        if (stPlan.GetNewVersion() != NO_VERSION) m_dwNewVersion = stPlan.GetNewVersion();
        // The plan keeps no location longer than the field.
        if (!stPlan.GetApkUrl().empty())
            std::snprintf(m_szApkUrl, sizeof m_szApkUrl, "%s", stPlan.GetApkUrl().c_str());
        for (const XUpdatePlan::XEntry& stEntry : stPlan.GetEntries()) AppendEntry(stEntry);
        SetState(3);
        // An empty plan starts at 100, past the worker, so the next tick goes directly to
        // CopyList. Otherwise 0 lets StepDownloads set its text before it gives the worker 1.
        m_byJob.store(stPlan.GetEntries().empty() ? 100 : 0, std::memory_order_release);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::AppendEntry(const XUpdatePlan::XEntry& stEntry) {
    try {
        std::unique_ptr<XHttp::XFile> pEntry(new XHttp::XFile);
        pEntry->Download(stEntry.m_szUrl.c_str(), stEntry.m_szSavePath.c_str(), stEntry.m_bResume);
        pEntry->m_nTag = stEntry.m_nTag;
        pEntry->m_byKind = stEntry.m_byKind;
        if (stEntry.m_byKind == XUpdatePlan::KIND_PATCH || stEntry.m_byKind == XUpdatePlan::KIND_FULL_PACK)
            pEntry->m_pfnCheck = ParsesAsPack;
        // The entry is complete before it is linked. ppTail walks the links and not the entries,
        // so an empty list needs no case of its own, and adding at the end keeps the plan's order.
        std::lock_guard<std::mutex> stLock(m_stListLock);
        XHttp::XFile** ppTail = &m_pDownList;
        while (*ppTail) ppTail = &(*ppTail)->m_pNext;
        *ppTail = pEntry.release();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::StepDownloads(uint8_t byJob) {
    try {
        if (byJob == 0) {
            XDirector::DebugLog("【自动更新】正在检测资源更新。");
            SetStatusText(RowText(8));
            m_byJob.store(1, std::memory_order_release);
        } else if (byJob == 255) {
            ShowFailure(9);
        } else if (byJob == 254) {
        } else if (byJob < 100) {
            // DownloadHead unlinks the head under this lock before deleting it, so the head cannot
            // vanish while its fields are read here.
            std::lock_guard<std::mutex> stLock(m_stListLock);
            if (!m_pDownList) return;
            ShowHead(*m_pDownList);
            ShowPercent(m_pDownList->m_byPercent.load(std::memory_order_relaxed));
        } else if (m_byPatchRefused.load(std::memory_order_acquire)) {
            KeepVersion();
        } else {
            m_dwResVersion = m_dwNewVersion;
            CopyList();
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::ShowHead(const XHttp::XFile& stHead) {
    try {
        // This runs on each tick of a download, but the text changes only with the head. The check
        // also keeps ShowVersionStep from running twice for one patch, which would show the new
        // version as the old one.
        if (stHead.m_byKind == s_byShownKind && stHead.m_nTag == s_nShownTag) return;
        s_byShownKind = stHead.m_byKind;
        s_nShownTag = stHead.m_nTag;
        if (stHead.m_byKind == XUpdatePlan::KIND_FILE_LIST) SetStatusText(RowText(12));
        if (stHead.m_byKind == XUpdatePlan::KIND_FULL_PACK) SetStatusText(RowText(13));
        if (stHead.m_byKind == XUpdatePlan::KIND_PATCH) ShowVersionStep(uint32_t(stHead.m_nTag));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::ShowVersionStep(uint32_t dwTag) {
    try {
        // Each patch starts from the version of the one before: with m_dwResVersion 100000001 and
        // tags 100000002 and 100000003, the steps are 1.0.1 to 1.0.2, then 1.0.2 to 1.0.3. The
        // field is raised while the patch is still downloading.
        const uint32_t dwFrom = m_dwResVersion;
        m_dwResVersion = dwTag;
        const std::string szRow = RowText(14);
        SetStatusText(g_wChannelNum == EDITION_KO ? szRow.c_str()
                                                  : XUpdatePlan::VersionText(szRow.c_str(), dwFrom, dwTag).c_str());
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::KeepVersion() {
    try {
        // XRFVer.ini is left as it was and the new list is removed, so the next start reads the
        // old version again. g_dwResVersion goes back too, since TakePlan may have set it to the
        // list's last version.
        m_dwResVersion = m_dwKeptVersion;
        g_dwResVersion = m_dwKeptVersion;
        const std::string szDir = XSingleton<XPackage>::InstancePtr()->GetDataDir();
        std::remove((szDir + "/XRFVer.ini.new").c_str());
        LogVersion("Res", m_dwResVersion);
        GoTo(5);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::CopyList() {
    try {
        // Runs only after the queued downloads, so a run cut off earlier keeps the old list and
        // its version. The bytes go to a .tmp file that is synced before the rename, so a
        // half-written copy does not replace XRFVer.ini.
        const std::string szDir = XSingleton<XPackage>::InstancePtr()->GetDataDir();
        const std::string szList = szDir + "/XRFVer.ini", szTemp = szList + ".tmp";
        FILE* pNew = std::fopen((szList + ".new").c_str(), "rb");
        if (!pNew) {
            ShowFailure(10);
            return;
        }
        XWrittenFile pTemp(plat::fileWriter().open(szTemp.c_str(), "wb"));
        bool bCopied = pTemp && CopyInPieces(pNew, pTemp.get());
        std::fclose(pNew);
        // Finish stands first in the expression; the other way round, a failed copy would skip it
        // and the file would still be open when it is removed.
        if (pTemp) bCopied = Finish(pTemp) && bCopied;
        if (!bCopied) std::remove(szTemp.c_str());
        if (!bCopied || !MoveInPlace(szTemp, szList)) {
            ShowFailure(11);
            return;
        }
        GoTo(5);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::StepApp(uint8_t byJob) {
    try {
        const std::string szApk = std::string(XSingleton<XPackage>::InstancePtr()->GetDataDir()) + "/Vorn.apk";
        if (byJob == 0) {
            SetStatusText(RowText(15));
            FreeDownList();
            if (m_szApkUrl[0]) {
                AppendEntry({XUpdatePlan::KIND_APP, -3, false, m_szApkUrl, szApk});
                SetStatusText(RowText(17));
            }
            // Set even with no application to fetch: the worker then finds an empty list and
            // answers 100, and the step goes on to state 6.
            m_byJob.store(1, std::memory_order_release);
        } else if (byJob == 255) {
            ShowFailure(18);
        } else if (byJob == 254) {
        } else if (byJob < 100) {
            std::lock_guard<std::mutex> stLock(m_stListLock);
            if (m_pDownList) ShowPercent(m_pDownList->m_byPercent.load(std::memory_order_relaxed));
        } else if (!m_szApkUrl[0]) {
            GoTo(6);
        } else {
            // Asked once; the scene goes no further.
            eng::FileUtils::getInstance()->openAPK(szApk.c_str());
            SetState(255);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::StepServer(uint8_t byJob) {
    try {
        if (byJob == 0) {
            StartFile(m_stServerFile, "ServerList.xls", "ServerList.xls", 19);
        } else if (byJob == 255) {
            XDirector::DebugLog("【自动更新】下载服务器列表文件失败。");
            ShowFailure(20);
        } else if (byJob == 254) {
        } else if (byJob < 100) {
            ShowPercent(m_stServerFile.m_byPercent.load(std::memory_order_relaxed));
        } else {
            GoTo(7);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::HandOver() {
    try {
        // Set before the game scene is made, so that a null scene or an exception does not make
        // the following ticks try again.
        SetState(255);
        XScene* pGame = HelloWorld::scene();
        if (pGame)
            XDirector::sharedDirector()->replaceScene(pGame);
        else
            XDirector::DebugLog("【自动更新】游戏场景无法创建。");
    } catch (...) {
        X_LOG_CATCH();
    }
}

unsigned long UpdateScene::XThreadWork(long, const std::atomic<uint8_t>& byStop) {
    try {
        // Polls the job byte with a 10 ms pause; when there is no work a pass returns 1 at once. A
        // pass gives 0 only after an exception, and then the thread reports 255 and ends.
        while (!byStop.load(std::memory_order_acquire)) {
            if (!RunPass(byStop)) {
                m_byJob.store(255, std::memory_order_release);
                break;
            }
            if (byStop.load(std::memory_order_acquire)) break;
            plat::sleepMillis(WORKER_SLEEP_MS);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int UpdateScene::RunPass(const std::atomic<uint8_t>& byStop) {
    try {
        const uint8_t byJob = m_byJob.load(std::memory_order_acquire);
        // The byte also decides who may touch m_byState: once the worker runs, the GL thread
        // changes the state only while the byte is outside 1 to 99, so the state read below holds
        // for the pass.
        if (byJob < 1 || byJob > 99) return 1;
        switch (m_byState) {
        case 1: return Extract(byStop);
        case 2: return DownloadOne(m_stListFile, byStop);
        case 3:
        case 5: return DownloadHead(byStop);
        case 6: return DownloadOne(m_stServerFile, byStop);
        default: return 1;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int UpdateScene::Extract(const std::atomic<uint8_t>& byStop) {
    try {
        // The application's copy is read whole into memory, written to a .xd file, synced, and
        // renamed only when complete. FindPacks takes a file under the final name as a full pack
        // at the next start, so a partial one must not get that name.
        const XPackage* pPackage = XSingleton<XPackage>::InstancePtr();
        const std::string szName = std::string(pPackage->GetFullName()) + ".xpf";
        const std::string szPack = std::string(pPackage->GetDataDir()) + "/" + szName, szPartial = szPack + ".xd";
        XWrittenFile pOut(plat::fileWriter().open(szPartial.c_str(), "wb"));
        eng::FileUtils* pFiles = eng::FileUtils::getInstance();
        unsigned long dwSize = 0;
        std::unique_ptr<unsigned char, void (*)(unsigned char*)> pData(
            pFiles->getFileDataThread(GetRealPath(szName.c_str()), "rb", &dwSize, 0),
            [](unsigned char* p) { eng::FileUtils::getInstance()->delFileData(p); });
        bool bWritten = pOut && pData && dwSize > 0;
        // Small pieces let the loop watch for a stop and report progress; the last piece is
        // whatever remains, so 5000 bytes go as 2048, 2048 and 904.
        for (size_t nDone = 0; bWritten && nDone < dwSize && !byStop.load(std::memory_order_acquire);) {
            const size_t nPiece = std::min(PIECE_SIZE, size_t(dwSize) - nDone);
            if (plat::fileWriter().write(pOut.get(), pData.get() + nDone, nPiece) != nPiece) {
                XDirector::DebugLog("【自动更新】写入完整资源包失败 : %s (%d)", szPartial.c_str(), errno);
                bWritten = false;
            }
            nDone += nPiece;
            // Counted in 64 bits, because nDone * 100 passes 32 bits above about 42.9 million
            // bytes.
            const uint64_t qwPercent = uint64_t(nDone) * 100u / dwSize;
            // At 2048 of 1000000 bytes the quotient is 0, which would read as a step not begun, so
            // 1 is stored; the last piece's 100 becomes 99, since 100 may be reported only after
            // the rename.
            m_byJob.store(uint8_t(std::clamp<uint64_t>(qwPercent, 1, 99)), std::memory_order_release);
        }
        pData.reset();
        if (pOut) bWritten = Finish(pOut) && bWritten;
        if (byStop.load(std::memory_order_acquire)) bWritten = false;
        if (!bWritten) std::remove(szPartial.c_str());
        if (byStop.load(std::memory_order_acquire)) return 1;
        m_byJob.store(bWritten && MoveInPlace(szPartial, szPack) ? 100 : 255, std::memory_order_release);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int UpdateScene::DownloadOne(XHttp::XFile& stFile, const std::atomic<uint8_t>& byStop) {
    try {
        const int nDone = stFile.DownloadInThread();
        // A result that comes after a stop is not stored, so a cancelled transfer is not taken for
        // a failed one.
        if (byStop.load(std::memory_order_acquire)) return 1;
        m_byJob.store(nDone ? 100 : 255, std::memory_order_release);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int UpdateScene::DownloadHead(const std::atomic<uint8_t>& byStop) {
    try {
        XHttp::XFile* pHead = nullptr;
        {
            // The lock covers only the fetch of the pointer; held through the download, it would
            // block the progress display and CancelDownloads. The entry stays valid outside it
            // because, while the byte is 1 to 99, only this thread removes entries.
            std::lock_guard<std::mutex> stLock(m_stListLock);
            pHead = m_pDownList;
        }
        if (!pHead) {
            m_byJob.store(100, std::memory_order_release);
            return 1;
        }
        const int nDone = pHead->DownloadInThread();
        if (byStop.load(std::memory_order_acquire)) return 1;
        if (!nDone) {
            // Only a patch marked as refused is passed over; other failures end the step with 255.
            // pHead must not be used after SkipRefusedPatches, which deletes it.
            const bool bRefused = pHead->m_bRefused && pHead->m_byKind == XUpdatePlan::KIND_PATCH;
            m_byJob.store(bRefused ? SkipRefusedPatches(pHead) : 255, std::memory_order_release);
            return 1;
        }
        {
            std::lock_guard<std::mutex> stLock(m_stListLock);
            m_pDownList = pHead->m_pNext;
            m_byJob.store(m_pDownList ? 1 : 100, std::memory_order_release);
        }
        delete pHead;
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

uint8_t UpdateScene::SkipRefusedPatches(XHttp::XFile* pHead) {
    try {
        XDirector::DebugLog("【错误】【自动更新】补丁包不是完整的资源包，保留当前资源版本，不安装此后的补丁 : %s",
                            pHead->m_szSavePath);
        // Released before the caller stores the job byte, so the tick that sees 100 also sees the
        // refusal and goes to KeepVersion.
        m_byPatchRefused.store(255, std::memory_order_release);
        std::lock_guard<std::mutex> stLock(m_stListLock);
        // After a drop ppEntry stays where it is, as its link already names the next entry. From
        // two patches and a file list, a device with its own pack list is left with nothing and
        // the result is 100; one without keeps the file list entry, and the result is 1.
        for (XHttp::XFile** ppEntry = &m_pDownList; *ppEntry;) {
            XHttp::XFile* pEntry = *ppEntry;
            // A device with its own pack list keeps it: it names the packs it has.
            const bool bDrop = pEntry->m_byKind == XUpdatePlan::KIND_PATCH ||
                               (pEntry->m_byKind == XUpdatePlan::KIND_FILE_LIST && m_byHasFileList);
            if (!bDrop) {
                ppEntry = &pEntry->m_pNext;
                continue;
            }
            *ppEntry = pEntry->m_pNext;
            delete pEntry;
        }
        return m_pDownList ? 1 : 100;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 255;
}

void UpdateScene::CancelDownloads() {
    try {
        // The worker may be inside any of these downloads, so all are cancelled; the lock keeps
        // DownloadHead from unlinking and deleting an entry during the walk.
        m_stListFile.Cancel();
        m_stServerFile.Cancel();
        std::lock_guard<std::mutex> stLock(m_stListLock);
        for (XHttp::XFile* p = m_pDownList; p; p = p->m_pNext) p->Cancel();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::FreeDownList() {
    try {
        std::lock_guard<std::mutex> stLock(m_stListLock);
        // Takes no account of a download under way, so the worker must be off the list: not yet
        // started, idle while the job byte is 0, or ended.
        while (m_pDownList) {
            XHttp::XFile* pNext = m_pDownList->m_pNext;
            delete m_pDownList;
            m_pDownList = pNext;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Only the background is required. The labels, the bar and the decorations may be null, and the
// code that places or draws them checks for that.
int UpdateScene::BuildScreen() {
    m_pPercentLabel = MakeLabel("0%");
    if (m_pPercentLabel) m_pPercentLabel->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    SetStatusText(RowText(0));
    m_pBg = MakePiece("bg.png");
    if (!m_pBg) {
        Fail("Core/bg.png", IsReadable("Core/bg.png") ? "not a picture that can be shown" : "missing or unreadable");
        return 0;
    }
    const eng::Size stBg = m_pBg->getContentSize();
    if (stBg.width <= 0.0f || stBg.height <= 0.0f) {
        Fail("Core/bg.png", "has no area");
        return 0;
    }
    // Each axis is stretched by itself: a picture half as wide as SCR_W and as high as SCR_H gets
    // sx 2 and sy 1. BuildLayout uses both scales so that its pieces keep their places on the
    // picture.
    const float sx = float(SCR_W) / stBg.width, sy = float(SCR_H) / stBg.height;
    m_pBg->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    m_pBg->setPosition(eng::Vec2(0.0f, 0.0f));
    m_pBg->setScaleX(sx);
    m_pBg->setScaleY(sy);
    if (XEditionIs100())
        BuildLayout100();
    else
        BuildLayout(sx, sy);
    return 1;
}

void UpdateScene::BuildLayout100() {
    // Sets m_pScreenBar and leaves m_pBar alone; BuildLayout does the opposite, and draw() shows
    // whichever bar is there.
    m_pScreenBar = XStartScreenParts::MakeBarWindow();
    m_pProgressBg = XScale9Sprite::createWithSpritePath("Core/progress_bg.png", eng::Rect(60.0f, 0.0f, 2.0f, 54.0f));
    if (m_pProgressBg) {
        m_pProgressBg->setSize(float(SCR_W - 40), 66.0f);
        m_pProgressBg->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        m_pProgressBg->setPosition(eng::Vec2(20.0f, 0.0f));
    }
    m_pLeftDeco = PlacePiece("nm.png", 0.0f, 70.0f);
    if (m_pLeftDeco) m_pLeftDeco->setFlipX(true);
    m_pRightDeco = PlacePiece("hm.png", float(SCR_W - 453), 70.0f);
    m_pLoadLabel = PlacePiece("loadlabel.png", float((SCR_W - 190) / 2), 100.0f);
    PlaceLabel(m_pPercentLabel, eng::Vec2(0.5f, 0.0f), eng::Vec2(float(SCR_W / 2), 40.0f));
    PlaceLabel(m_pTextLabel, eng::Vec2(0.5f, 0.0f), eng::Vec2(float(SCR_W / 2), 68.0f));
}

void UpdateScene::BuildLayout(float sx, float sy) {
    m_pBar = PlacePiece("bar.png", sx * kBarX, sy * kBarY);
    if (m_pBar) {
        const eng::Size stBar = m_pBar->getContentSize();
        // These are the scales of a full bar: a picture 120 wide gives sx * 240 / 120 = 2 * sx,
        // and draw() multiplies that by the ratio, so 50% gives sx. The check avoids a division by
        // zero.
        if (stBar.width > 0.0f) m_fBarScaleX = sx * kBarW / stBar.width;
        if (stBar.height > 0.0f) m_fBarScaleY = sy * kBarH / stBar.height;
    }
    PlaceLabel(m_pPercentLabel, eng::Vec2(0.0f, 0.0f), eng::Vec2(float(SCR_W / 2), sy * 74.0f));
    PlaceLabel(m_pTextLabel, eng::Vec2(0.5f, 0.5f), eng::Vec2(float(SCR_W / 2), sy * 40.0f));
}

eng::LabelTTF* UpdateScene::MakeLabel(const char* szUtf8) {
    eng::LabelTTF* pLabel = eng::LabelTTF::create(szUtf8, XEditionFont(), XFontData::obyFontSize);
    if (!pLabel) return nullptr;
    // The labels are members and not children of the layer, so each needs a reference of its own
    // to outlive the call that made it.
    pLabel->retain();
    pLabel->setColor(eng::Color3B(255, 255, 255));
    pLabel->setOpacity(255);
    return pLabel;
}

void UpdateScene::SetStatusText(const char* szUtf8) {
    try {
        if (m_pTextLabel)
            m_pTextLabel->setString(szUtf8);
        else
            m_pTextLabel = MakeLabel(szUtf8);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::ShowPercent(int nPercent) {
    try {
        // 0 shows as 1% and 100 as 99%; the full 100% comes from BarRatio, between steps.
        const int nShown = std::min(std::max(nPercent, 1), 99);
        if (nShown == m_byShowPercent) return;
        m_byShowPercent = uint8_t(nShown);
        char szText[8];
        std::snprintf(szText, sizeof szText, "%d%%", nShown);
        if (m_pPercentLabel) m_pPercentLabel->setString(szText);
    } catch (...) {
        X_LOG_CATCH();
    }
}

const char* UpdateScene::RowText(int nRow) {
    try {
        // A missing table, row or conversion gives an empty text and not null, because callers
        // pass the result straight on to a label or a std::string.
        const char* szText = m_pLangTable && nRow >= 0 && m_pLangTable->IsRowValid(static_cast<unsigned long>(nRow))
                                 ? m_pLangTable->GetString(static_cast<unsigned long>(nRow), 0)
                                 : nullptr;
        if (!szText) return "";
        const char* szUtf8 = m_pLangTable->IsUnicode() ? _stXStrCnvMainTh.XUNICODE_TO_UTF8(szText)
                                                       : _stXStrCnvMainTh.XGB2312_TO_UTF8(szText);
        return szUtf8 ? szUtf8 : "";
    } catch (...) {
        X_LOG_CATCH();
    }
    return "";
}

void UpdateScene::DropPieces() {
    XStartScreenParts::DropLabel(m_pPercentLabel);
    XStartScreenParts::DropLabel(m_pTextLabel);
    XStartScreenParts::DropPiece(m_pBg);
    XStartScreenParts::DropPiece(m_pLoadLabel);
    XStartScreenParts::DropPiece(m_pProgressBg);
    XStartScreenParts::DropPiece(m_pLeftDeco);
    XStartScreenParts::DropPiece(m_pRightDeco);
    XStartScreenParts::DropPiece(m_pBar);
    if (m_pScreenBar) m_pScreenBar->Cleanup();
    m_pScreenBar = nullptr;
}

void UpdateScene::draw() {
    try {
        // The pieces are not children, so they are visited here, and the order is the stacking:
        // the background first, the labels last and on top.
        for (eng::Node* pPiece : {static_cast<eng::Node*>(m_pBg), static_cast<eng::Node*>(m_pLeftDeco),
                                  static_cast<eng::Node*>(m_pRightDeco), static_cast<eng::Node*>(m_pLoadLabel)})
            VisitPiece(pPiece);
        const float r = BarRatio();
        if (m_pBar) {
            m_pBar->setScaleX(r * m_fBarScaleX);
            m_pBar->setScaleY(m_fBarScaleY);
            m_pBar->visit();
        }
        VisitPiece(m_pProgressBg);
        if (m_pScreenBar) DrawBarWindow(r);
        VisitPiece(m_pPercentLabel);
        VisitPiece(m_pTextLabel);
    } catch (...) {
        X_LOG_CATCH();
    }
}

float UpdateScene::BarRatio() {
    // 37 gives 0.37; the 255 of no percentage gives 2.55, which is above 1 and is taken as full.
    const float r = float(m_byShowPercent) / 100.0f;
    if (r <= 1.0f) return r;
    // Between two steps (nothing shown) the bar is full.
    char szText[8];
    std::snprintf(szText, sizeof szText, "%d%%", 100);
    // Only the label changes; m_byShowPercent stays 255, so the next step's first percentage is
    // still drawn.
    if (m_pPercentLabel) m_pPercentLabel->setString(szText);
    return 1.0f;
}

void UpdateScene::DrawBarWindow(float r) {
    // A drop (a new file starts) shows at once; a rise moves there over ticks,
    // one tick per drawn frame.
    if (r < m_pScreenBar->GetCurRatio())
        m_pScreenBar->ShowSeto(r);
    else if (r != m_pScreenBar->GetTargetRatio())
        m_pScreenBar->ShowGotoF(r, kBarTicks);
    // Advances the move chosen above. A ratio equal to the target starts no new move there, since
    // a fresh ShowGotoF in each frame would keep asking for another 20 ticks.
    m_pScreenBar->OnFrame();
    m_pScreenBar->OnDraw(0.0f, 0.0f, 1.0f, 255);
}
