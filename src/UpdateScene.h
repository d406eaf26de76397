#pragma once
// The layer of the first scene. Its creation reads the edition ini that ships in
// the application package, sets the edition globals, prepares the data
// directory and the local versions, and builds the update screen. Each logic
// tick then walks the update steps (extract the full pack, fetch the version
// list, the patches, a newer application, the server list) and hands over to
// the game scene; a worker thread does the long file work. The two threads
// meet through the job byte and the mutex-guarded download list.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "XBase/ZUNP/XFileIni.h"
#include "XBase/ZUNP/XThread.h"
#include "XHttp/XFile.h"
#include "XRender/XLayer.h"
#include "XUpdatePlan.h"

class XScale9Sprite;
class XScene;
class XScreen;
class XSprite;
class XTable;
namespace eng {
class LabelTTF;
}

// Application version from the packaged ini's [Config] appver, a plain number.
extern uint16_t g_wAppver;

class UpdateScene : public XLayer {
public:
    enum { PATH_SIZE = 360 };

    UpdateScene();
    ~UpdateScene() override;

    // A new scene holding a new update layer (the scene alone when the layer
    // cannot be made; GetFailure says why); null after an exception.
    static XScene* scene();
    // The layer (autoreleased), or null when its initialisation fails.
    static UpdateScene* create();

    // The engine layer's initialisation, then the set-up.
    bool init() override;
    // 1 when the scene may run, 0 when the set-up failed.
    int OnUpdateScene();
    // Starts the worker on the first tick, then runs the current step.
    int OnFrame() override;
    // The worker: the current step's file work while the job byte asks for it.
    unsigned long XThreadWork(long param, const std::atomic<uint8_t>& byStop);

    // Why the last set-up failed: the file and what is wrong with it ("Core/
    // XRFVer.ini: empty"); empty after a set-up that succeeded.
    static const std::string& GetFailure() { return m_szFailure; }

    // The update screen: background, decorations, bar at the last shown
    // percentage (full while none is shown), percentage and status texts.
    void draw() override;

    uint8_t GetState() const { return m_byState; }
    uint8_t GetJob() const { return m_byJob.load(std::memory_order_acquire); }
    // The status label's text ("" while there is none).
    const char* GetStatusText() const;
    // The tag last shown in the status text is kept for the whole process;
    // this forgets it as a new process would (tests).
    static void ForgetShownTag();

    // A scene whose worker did not end in time keeps its storage: the worker
    // may still touch it.
    static void* operator new(std::size_t nSize);
    static void operator delete(void* p);

private:
    // The set-up and the steps.
    static void Fail(const char* szFile, const char* szReason);
    // Reads the packaged "Core/XRFVer.ini" into stIni and the edition
    // globals, and loads the language table.
    int ReadPackagedIni(ZUNP::XFileIni& stIni);
    // The data directory by edition and charge, made when missing: 1, or 0
    // after the message for good is shown.
    int MakeDataDir(std::string& szDir);
    // The data directory's own "XRFVer.ini" over the packaged values.
    void ReadLocalIni(const std::string& szDir);
    // Step 11 and 12: where the full pack and "XPF.lst" are.
    void FindPacks(const std::string& szDir);
    // The message of an unwritable data directory, centred under the middle.
    void ShowPathMessage(const char* szGbk);

    void SetState(uint8_t byState);
    // The state with the job byte 0.
    void GoTo(uint8_t byState);
    // A failure's row, for good (job 254).
    void ShowFailure(int nRow);
    // A single file of the base location into the data directory, without
    // resumption, its row shown, the worker asked (job 1).
    void StartFile(XHttp::XFile& stFile, const char* szName, const char* szSaveName, int nRow);
    void StepExtract(uint8_t byJob);
    void StepList(uint8_t byJob);
    void StepDownloads(uint8_t byJob);
    void StepApp(uint8_t byJob);
    void StepServer(uint8_t byJob);
    void HandOver();
    // Reads the downloaded list, plans the downloads and picks the next state.
    void PlanList();
    // The plan's versions, application location and downloads taken; state 3.
    void TakePlan(const XUpdatePlan& stPlan);
    void AppendEntry(const XUpdatePlan::XEntry& stEntry);
    // The list's new copy over "XRFVer.ini" through "XRFVer.ini.tmp".
    void CopyList();
    // The head entry's status text when the head changed since it was last shown.
    void ShowHead(const XHttp::XFile& stHead);
    void ShowVersionStep(uint32_t dwTag);
    // The worker's pass: 0 after an exception (logged).
    int RunPass(const std::atomic<uint8_t>& byStop);
    // The pass's file work of states 1, 3 and 5, 2 and 6: 0 after an
    // exception (logged). A raised stop leaves the job byte alone.
    int Extract(const std::atomic<uint8_t>& byStop);
    int DownloadHead(const std::atomic<uint8_t>& byStop);
    // A patch that arrived whole but is no pack: it and every later patch
    // leave the list (each builds on the one before), and so does the pack
    // list when the device has one; the job byte to go on with.
    uint8_t SkipRefusedPatches(XHttp::XFile* pHead);
    // After a refused patch: the resources stay at the version they had
    // before this run's patches, the local list is not replaced; state 5.
    void KeepVersion();
    int DownloadOne(XHttp::XFile& stFile, const std::atomic<uint8_t>& byStop);
    void CancelDownloads();
    void FreeDownList();

    // The screen.
public:
    // The status label's text (UTF-8), the label made on first use.
    void SetStatusText(const char* szUtf8);
    // Shows a step's percentage: 0 as 1, above 99 as 99; the label changes only
    // with the value shown.
    void ShowPercent(int nPercent);
    // Column 0 of a row of the language table as UTF-8 (the GL thread's
    // converter holds it until its next conversion); empty without the table
    // or the row.
    const char* RowText(int nRow);

    // What the screen shows, for those who check it.
    uint8_t GetShowPercent() const { return m_byShowPercent; }
    eng::LabelTTF* GetPercentLabel() const { return m_pPercentLabel; }
    eng::LabelTTF* GetTextLabel() const { return m_pTextLabel; }
    XScreen* GetScreenBar() const { return m_pScreenBar; }

private:
    // The pieces of the edition's layout and both labels; 0 when the
    // background cannot be made.
    int BuildScreen();
    void BuildLayout100();
    void BuildLayout(float sx, float sy);
    // The label in the edition's font, white, retained; null when it cannot be made.
    static eng::LabelTTF* MakeLabel(const char* szUtf8);
    // The bar's ratio r (1 at most) with the percentage label at 100 when r was above.
    float BarRatio();
    void DrawBarWindow(float r);
    // Labels released, sprites given back, the bar window cleaned up.
    void DropPieces();

    static std::string m_szFailure;

    uint8_t m_byStart = 0;            // 255 once the first tick started the worker
    uint8_t m_byShowPercent = 255;    // percentage last shown; 255: none, drawn as complete
    eng::LabelTTF* m_pPercentLabel = nullptr;
    eng::LabelTTF* m_pTextLabel = nullptr;
    float m_fBarScaleX = 1.0f;        // the bar sprite's scale when full
    float m_fBarScaleY = 1.0f;
    XSprite* m_pBg = nullptr;
    XSprite* m_pLoadLabel = nullptr;
    XScale9Sprite* m_pProgressBg = nullptr;
    XSprite* m_pLeftDeco = nullptr;
    XSprite* m_pRightDeco = nullptr;
    XScreen* m_pScreenBar = nullptr;  // edition 100's bar
    XSprite* m_pBar = nullptr;        // the other editions' bar
    XTable* m_pLangTable = nullptr;   // "InitLang": the screen's texts by row
    uint8_t m_byState = 0;            // the update step; 0 until the set-up ends
    uint32_t m_dwAppVersion = 0xFFFFFFFF;
    uint32_t m_dwResVersion = 0xFFFFFFFF;
    uint32_t m_dwNewVersion = 0xFFFFFFFF;
    uint32_t m_dwKeptVersion = 0xFFFFFFFF;  // the resources' version before this run's patches
    std::atomic<uint8_t> m_byPatchRefused{0};  // 255 once the worker refused a patch
    uint8_t m_byHasFullPack = 0;      // 255 when the full pack is in the data directory
    uint8_t m_byHasFileList = 0;      // 255 when "XPF.lst" is there
    XHttp::XFile m_stListFile;        // the version list
    XHttp::XFile* m_pDownList = nullptr;  // head of the planned downloads
    std::mutex m_stListLock;          // guards m_pDownList between the GL thread and the worker
    char m_szApkUrl[PATH_SIZE] = {};  // a newer application package, empty when none
    XHttp::XFile m_stServerFile;      // the server list
    std::atomic<uint8_t> m_byJob{0};  // 0 idle, 1-99 work, 100 done, 255 failed, 254 failure shown
    ZUNP::XThread<UpdateScene> m_stThread;
};
