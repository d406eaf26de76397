// The sample edition (build/<dir>/assets and build/<dir>/server, made by the
// xc_assets target) measured as it runs:
//  - BM_FirstFrame / BM_FirstFrameUpdated: the host program xhost started on a
//    copy of the package, with one frame to draw and no server to reach,
//    several times: the time from the process's start (its spawn) to its first
//    frame, seen as its "frame 1" line on its output, and the time its report
//    gives (from its main); on an empty storage (a first start, which unpacks
//    the full pack) and on the storage of a finished update. Counters
//    first_frame_ms and report_ms (medians) and their maxima. BM_FirstFramePlain
//    is the floor: this program started again to make the same GL surface,
//    decode and upload the update screen's two pictures and finish one frame.
//  - The rest runs in this process, as the host does (the surface 1280 x 720,
//    the rasteriser on the GL thread), against the test HTTP server and the
//    sample's game server, both started as programs on free loopback ports:
//    the edition's play script (assets/sample.play) is played from the update
//    through the town and the old docks back to the town, the update at the
//    host's pace and the game at up to four times it (XWarpClock).
//  - BM_IdleTown60fps(OnePixel): the town after the dungeon, idle, 10 s at 60
//    frames a second on the real clock; counter cpu_pct, the process's CPU
//    over wall time in percent of one core (every thread). OnePixel cuts the
//    viewport to a pixel: the library's own work, the rasteriser's share being
//    the difference. BM_Pacing60fps is the floor of a loop that only paces;
//    BM_IdleTownFrameOnePixel the town's frames back to back on one pixel,
//    each one tick later: counter cpu_us, the process's CPU a frame.
//  - BM_BusyDungeonFrame: the old docks entered again with the auto-battle on
//    and 20 monsters kept alive around the player and its pet (their HP kept
//    up), every frame drawn in full; counters draws (median) and draws_max,
//    the GL draw calls of a frame as the engine counts them, with the live
//    monsters, skill effects and floating numbers; the draws of the frame with
//    the most are listed after the run, by program and texture.
//  - BM_DungeonTick60Roles200Effects: the same dungeon with 60 roles (the
//    player, its pet, 58 monsters) and 200 live skill effects kept steady: the
//    game state's logic tick alone (XGameStateManger::OnFrame), each followed
//    by its drawing on one pixel; counters us_per_tick and frame_pct, the
//    percentage of a 16.7 ms frame.
// --benchmark_min_time=S shortens the paced runs to S seconds and the launches
// and frames to a few (the smoke test). A benchmark that cannot measure what
// it names fails the program. Last come the ratio of the host's first frame to
// the plain one and the busiest dungeon frame's draws.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Game/XGameStateManger.h"
#include "Role/XRole.h"
#include "XAppEntry.h"
#include "XBenchHost.h"
#include "XBenchRatio.h"
#include "XBenchTicks.h"
#include "XHelper/XTable/XTable.h"
#include "XMap/XIZMap.h"
#include "XMap/XMapInfoT.h"
#include "XPlayScript.h"
#include "XPlayer.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRunState.h"
#include "engine/gl/GLView.h"
#include "engine/gl/QuadRenderer.h"
#include "engine/gl/Texture2D.h"
#include "engine/io/Image.h"
#include "engine/script/LuaEngine.h"
#include "platform/Clock.h"
#include "platform/JavaSide.h"
#include "platform/Storage.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kWork = XC_BINARY_DIR "/bench/sample-run";
constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kPlainFlag = "--plain-first-frame";

bool g_bSmoke = false;   // the smoke run: a few launches and frames
bool g_bFailed = false;  // a run could not measure what it names: the program fails
std::string g_szSelf;    // this program, started again for the plain first frame

void Fail(benchmark::State& state, const std::string& szWhy) {
    g_bFailed = true;
    state.SkipWithError(szWhy.c_str());
}

double Median(std::vector<double> aValues) {
    if (aValues.empty()) return 0;
    std::sort(aValues.begin(), aValues.end());
    const size_t n = aValues.size() / 2;
    return aValues.size() % 2 ? aValues[n] : (aValues[n - 1] + aValues[n]) / 2;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every `from` in the file becomes `to`; false when the file has none.
bool Replace(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = ReadText(path);
    bool bFound = false;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        bFound = true;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return bFound;
}

// ---- programs

// A started program: its output (both streams) into `out`, or read through
// a pipe when `out` is empty. Stopped (SIGTERM) and reaped when it goes.
class XChild {
public:
    XChild(std::vector<std::string> aArgs, const fs::path& out) {
        posix_spawn_file_actions_t stActions;
        posix_spawn_file_actions_init(&stActions);
        int aPipe[2] = {-1, -1};
        if (out.empty() && pipe(aPipe) == 0) {
            posix_spawn_file_actions_adddup2(&stActions, aPipe[1], STDOUT_FILENO);
            posix_spawn_file_actions_addopen(&stActions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addclose(&stActions, aPipe[0]);
            posix_spawn_file_actions_addclose(&stActions, aPipe[1]);
        } else if (!out.empty()) {
            posix_spawn_file_actions_addopen(&stActions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
            posix_spawn_file_actions_adddup2(&stActions, STDOUT_FILENO, STDERR_FILENO);
        }
        std::vector<char*> aArgv;
        for (std::string& szArg : aArgs) aArgv.push_back(&szArg[0]);
        aArgv.push_back(nullptr);
        if (posix_spawn(&m_nPid, aArgv[0], &stActions, nullptr, aArgv.data(), environ) != 0) m_nPid = -1;
        posix_spawn_file_actions_destroy(&stActions);
        if (aPipe[1] >= 0) close(aPipe[1]);
        if (aPipe[0] >= 0) m_pOut = fdopen(aPipe[0], "r");
    }
    ~XChild() {
        if (m_nPid > 0 && !m_bReaped) {
            kill(m_nPid, SIGTERM);
            Wait();
        }
        if (m_pOut) fclose(m_pOut);
    }
    XChild(const XChild&) = delete;
    XChild& operator=(const XChild&) = delete;

    bool Running() {
        if (m_nPid <= 0 || m_bReaped) return false;
        m_bReaped = waitpid(m_nPid, nullptr, WNOHANG) != 0;
        return !m_bReaped;
    }
    // The next line of its piped output; false at its end.
    bool Line(std::string& szLine) {
        char szBuf[4096];
        if (!m_pOut || !std::fgets(szBuf, sizeof szBuf, m_pOut)) return false;
        szLine = szBuf;
        return true;
    }
    // Its exit status once it ended; -1 when it did not exit by itself.
    int Wait() {
        int nStatus = 0;
        if (m_nPid <= 0 || waitpid(m_nPid, &nStatus, 0) != m_nPid) return -1;
        m_bReaped = true;
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }

private:
    pid_t m_nPid = -1;
    bool m_bReaped = false;
    FILE* m_pOut = nullptr;
};

// A server program started with a port file: its port, or 0 when it wrote none
// within 10 s.
int PortOf(XChild& oServer, const fs::path& portFile) {
    for (int i = 0; i < 1000; ++i) {
        const std::string szPort = ReadText(portFile);
        if (!szPort.empty()) return std::atoi(szPort.c_str());
        if (!oServer.Running()) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

// The run's copies of the package and the server's folder, the HTTP server on
// the one and the game server named in its server list, as the run script
// sets them up. Empty Failure() when all is up. One for the process, stopped
// when it exits.
class XServers {
public:
    static const XServers& Get() {
        static const XServers s_oServers;
        return s_oServers;
    }
    const std::string& Failure() const { return m_szFailure; }

private:
    XServers() : m_szFailure(Start()) {}

    std::string Start() {
        fs::remove_all(kWork);
        fs::create_directories(kWork);
        std::error_code ec;
        fs::copy(XC_BINARY_DIR "/assets", kWork + "/package", fs::copy_options::recursive, ec);
        if (!ec) fs::copy(XC_BINARY_DIR "/server", kWork + "/server", fs::copy_options::recursive, ec);
        if (ec) return "no sample edition in " XC_BINARY_DIR " (build xc_assets): " + ec.message();
        m_pHttp = std::make_unique<XChild>(std::vector<std::string>{XHTTPD_PROGRAM, "--root", kWork + "/server",
                                                                    "--port-file", kWork + "/xhttpd.port"},
                                           kWork + "/xhttpd.log");
        m_pGame = std::make_unique<XChild>(
            std::vector<std::string>{XGAMESRV_PROGRAM, "--protocol",
                                     XC_BINARY_DIR "/sample_packs/full/Update/Script/Protocol/XProtocol.xml",
                                     "--port-file", kWork + "/xgamesrv.port"},
            kWork + "/xgamesrv.log");
        const int nHttp = PortOf(*m_pHttp, kWork + "/xhttpd.port");
        const int nGame = PortOf(*m_pGame, kWork + "/xgamesrv.port");
        if (!nHttp || !nGame) return "the HTTP server or the game server did not start: see " + kWork;
        const std::string szHttp = "127.0.0.1:" + std::to_string(nHttp);
        if (!Replace(kWork + "/package/Core/XRFVer.ini", "127.0.0.1:8080", szHttp) ||
            !Replace(kWork + "/server/xres/XRFVer.ini", "127.0.0.1:8080", szHttp) ||
            !Replace(kWork + "/server/xres/ServerList.xls", "\t127.0.0.1\t7000\t",
                     "\t127.0.0.1\t" + std::to_string(nGame) + "\t"))
            return "the sample's version lists or server list name no server to replace";
        return std::string();
    }

    std::unique_ptr<XChild> m_pHttp, m_pGame;
    std::string m_szFailure;
};

// ---- the clock of the played run

// The system clock, but while the resource loader has nothing under way the
// GL thread sleeps only a part of what it asks (the pace), the rest added on:
// every frame is one tick later whatever its real length, the loader and the
// other threads (downloads, the connection) keep up with the game's time when
// it runs at a few times the real one, and the time never goes back.
class XWarpClock final : public plat::Clock {
public:
    // The real pace; the played run's, at which the game keeps its server and
    // loader in step under load; none, frames back to back.
    static constexpr uint64_t kRealPace = 1, kRunPace = 4, kNoPace = 0;

    XWarpClock() : m_pSystem(&plat::clock()), m_idGL(std::this_thread::get_id()) { m_pBefore = plat::setClock(this); }
    ~XWarpClock() override { plat::setClock(m_pBefore); }
    XWarpClock(const XWarpClock&) = delete;
    XWarpClock& operator=(const XWarpClock&) = delete;

    uint64_t nowMicros() override { return m_pSystem->nowMicros() + m_qwAhead.load(std::memory_order_acquire); }
    void sleepMicros(uint64_t micros) override {
        const uint64_t qwPace = m_qwPace.load(std::memory_order_acquire);
        if (qwPace == kRealPace || std::this_thread::get_id() != m_idGL ||
            XResLoader::_dwLoaded < XResLoader::_dwTotal)
            return m_pSystem->sleepMicros(micros);
        const uint64_t qwSlept = qwPace == kNoPace ? 0 : micros / qwPace;
        m_qwAhead.fetch_add(micros - qwSlept, std::memory_order_acq_rel);
        m_pSystem->sleepMicros(qwSlept);
    }
    // The GL thread's sleeps last 1 / pace of their time (none for kNoPace).
    void SetPace(uint64_t qwPace) { m_qwPace.store(qwPace, std::memory_order_release); }
    void Skip(uint64_t micros) { m_qwAhead.fetch_add(micros, std::memory_order_acq_rel); }

private:
    plat::Clock* m_pSystem;
    plat::Clock* m_pBefore = nullptr;  // installed before, null for the system's
    std::thread::id m_idGL;
    std::atomic<uint64_t> m_qwAhead{0};
    std::atomic<uint64_t> m_qwPace{kRunPace};
};

// ---- the GL draws of a frame, by program and texture

struct XDraw {
    GLuint m_dwProgram, m_dwTexture;
    long m_nVertices;
};
std::vector<XDraw> g_aDraws;                 // of the frame being drawn
std::map<GLuint, std::string> g_mapTexSize;  // "W x H" by texture name
GLuint g_dwTexture = 0, g_dwProgram = 0;

template <class F>
F DriverGL(const char* szName) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, szName));
}

}  // namespace

extern "C" void glBindTexture(GLenum target, GLuint texture) {
    static auto s_pfn = DriverGL<void (*)(GLenum, GLuint)>("glBindTexture");
    if (target == GL_TEXTURE_2D) g_dwTexture = texture;
    s_pfn(target, texture);
}
extern "C" void glUseProgram(GLuint program) {
    static auto s_pfn = DriverGL<void (*)(GLuint)>("glUseProgram");
    g_dwProgram = program;
    s_pfn(program);
}
extern "C" void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels) {
    static auto s_pfn =
        DriverGL<void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)>("glTexImage2D");
    if (level == 0) g_mapTexSize[g_dwTexture] = std::to_string(width) + " x " + std::to_string(height);
    s_pfn(target, level, internalformat, width, height, border, format, type, pixels);
}
extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static auto s_pfn = DriverGL<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    g_aDraws.push_back({g_dwProgram, g_dwTexture, count});
    s_pfn(mode, count, type, indices);
}
extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static auto s_pfn = DriverGL<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    g_aDraws.push_back({g_dwProgram, g_dwTexture, count});
    s_pfn(mode, first, count);
}

namespace {

// ---- first frames

// Started `aArgs`, the milliseconds from its spawn to the first line of its
// output that starts with szMark; -1 when none came or it failed.
double MillisToLine(const std::vector<std::string>& aArgs, const std::string& szMark) {
    const auto tStart = std::chrono::steady_clock::now();
    XChild oChild(aArgs, fs::path());
    double fMillis = -1;
    std::string szLine;
    while (oChild.Line(szLine))
        if (fMillis < 0 && szLine.rfind(szMark, 0) == 0)
            fMillis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count();
    return oChild.Wait() == 0 ? fMillis : -1;
}

// The report's "time to the first frame: N ms", -1 without one.
double ReportedFirstFrame(const fs::path& report) {
    const std::string szText = ReadText(report), szKey = "time to the first frame: ";
    const size_t at = szText.find(szKey);
    return at == std::string::npos ? -1 : std::atof(szText.c_str() + at + szKey.size());
}

void SetLaunchCounters(benchmark::State& state, const std::vector<double>& aFirst,
                       const std::vector<double>& aReported) {
    state.counters["first_frame_ms"] = Median(aFirst);
    state.counters["first_frame_ms_max"] = *std::max_element(aFirst.begin(), aFirst.end());
    if (aReported.empty()) return;
    state.counters["report_ms"] = Median(aReported);
    state.counters["report_ms_max"] = *std::max_element(aReported.begin(), aReported.end());
}

// xhost on a copy of the package, drawing one frame, each launch on a fresh
// copy of `storage` (empty: an empty storage).
void RunFirstFrames(benchmark::State& state, const std::string& szPackage, const std::string& szStorage) {
    const std::string szDir = kWork + "/launch";
    std::vector<double> aFirst, aReported;
    for (auto _ : state) {
        fs::remove_all(szDir);
        fs::create_directories(szDir);
        std::error_code ec;
        if (!szStorage.empty()) fs::copy(szStorage, szDir + "/sdcard", fs::copy_options::recursive, ec);
        const double fMillis =
            MillisToLine({XHOST_PROGRAM, "--assets", szPackage, "--sdcard", szDir + "/sdcard", "--out", szDir + "/out",
                          "--frames", "1", "--report", szDir + "/report.txt"},
                         "xhost: frame 1:");
        const double fReported = ReportedFirstFrame(szDir + "/report.txt");
        if (ec || fMillis < 0 || fReported < 0) return Fail(state, "xhost drew no first frame: see " + szDir);
        state.SetIterationTime(fMillis / 1000);
        aFirst.push_back(fMillis);
        aReported.push_back(fReported);
    }
    SetLaunchCounters(state, aFirst, aReported);
}

void BM_FirstFrame(benchmark::State& state) {
    fs::remove_all(kWork + "/package-launch");
    fs::create_directories(kWork);
    std::error_code ec;
    fs::copy(XC_BINARY_DIR "/assets", kWork + "/package-launch", fs::copy_options::recursive, ec);
    if (ec) return Fail(state, "no sample package in " XC_BINARY_DIR "/assets (build xc_assets)");
    RunFirstFrames(state, kWork + "/package-launch", "");
}

void BM_FirstFramePlain(benchmark::State& state) {
    std::vector<double> aFirst;
    for (auto _ : state) {
        const double fMillis = MillisToLine({g_szSelf, kPlainFlag}, "plain: frame 1");
        if (fMillis < 0) return Fail(state, "the plain first frame was not drawn");
        state.SetIterationTime(fMillis / 1000);
        aFirst.push_back(fMillis);
    }
    SetLaunchCounters(state, aFirst, {});
}

// The plain first frame, in a process of its own: the GL surface, the update
// screen's background and bar decoded and uploaded, one frame cleared and
// finished.
int PlainFirstFrame() {
    setenv("LP_NUM_THREADS", "0", 0);
    eng::GLView* pView = eng::GLView::getInstance();
    if (!pView->setFrameSize(kWidth, kHeight)) return 1;
    std::vector<std::unique_ptr<eng::Texture2D, void (*)(eng::Texture2D*)>> apTextures;
    for (const char* szPicture : {"/Core/bg.png", "/Core/bar.png"}) {
        const std::string szData = ReadText(std::string(XC_BINARY_DIR "/assets") + szPicture);
        eng::Image oImage;
        apTextures.emplace_back(new eng::Texture2D, [](eng::Texture2D* p) { p->release(); });
        if (!oImage.initWithImageData(szData.data(), szData.size()) || !apTextures.back()->initWithImage(&oImage))
            return 1;
    }
    pView->clear();
    pView->swapBuffers();
    glFinish();
    std::printf("plain: frame 1\n");
    std::fflush(stdout);
    return 0;
}

// ---- the played run

// The sample played in this process: started on the run's copies, the play
// script's steps carried out before each frame as the host does.
class XSampleRun {
public:
    // The run, started on first use; null (with the reason in *why) when it
    // could not start.
    static XSampleRun* Get(std::string* why) {
        if (!s_pRun) s_pRun = new XSampleRun;  // lives until End, as the GL thread's host does
        *why = s_pRun->m_szFailure;
        return s_pRun->m_szFailure.empty() ? s_pRun : nullptr;
    }
    // Ends the game as the host does before its process exits, so that the
    // game's own threads are stopped before the statics they use go.
    static void End() {
        if (!s_pRun || !s_pRun->m_szFailure.empty()) return;
        XAppEntry::OnExitGame();
        XAppEntry::RendererFrame();
    }

    // Frames until the play's end (once); empty when it got there.
    std::string PlayToEnd() {
        if (m_bPlayed) return m_szPlayFailure;
        m_bPlayed = true;
        XPlayer oPlayer(m_oScript, kWaitLimit);
        eng::GLViewBase* pView = m_pDirector->getOpenGLView();
        xbench::XOnePixelView oOnePixel(pView);
        m_pDirector->setOpenGLView(&oOnePixel);
        for (uint32_t dwDrawn = 0; !oPlayer.IsDone() && m_szPlayFailure.empty(); ++dwDrawn) {
            const std::string szState = XRunState::Current();
            // The update at the host's own pace.
            m_oClock.SetPace(szState.rfind("GS_", 0) == 0 ? XWarpClock::kRunPace : XWarpClock::kRealPace);
            if (szState == "GS_LOGIN" && !fs::exists(UpdatedStorage())) KeepUpdatedStorage();
            if (!oPlayer.Advance(dwDrawn, szState)) m_szPlayFailure = "the play stopped: " + oPlayer.GetFailure();
            if (dwDrawn >= kMostFrames) m_szPlayFailure = "the play did not end: at " + oPlayer.Where();
            XAppEntry::RendererFrame();
        }
        m_pDirector->setOpenGLView(pView);
        return m_szPlayFailure;
    }

    // N frames at the run's pace, drawn through the real view.
    void Frames(int n) {
        m_oClock.SetPace(XWarpClock::kRunPace);
        for (int i = 0; i < n; ++i) XAppEntry::RendererFrame();
    }
    // Runs Lua in the game's state; empty or its error.
    static std::string Lua(const std::string& szCode) {
        lua_State* L = eng::LuaEngine::getInstance()->getLuaState();
        if (luaL_dostring(L, szCode.c_str()) == 0) return std::string();
        std::string szError = lua_tostring(L, -1);
        lua_settop(L, 0);
        return szError;
    }

    static std::string UpdatedStorage() { return kWork + "/sdcard-updated"; }
    XWarpClock& Clock() { return m_oClock; }

private:
    static constexpr uint32_t kWaitLimit = 20000, kMostFrames = 60000;

    XSampleRun() {
        if (!XServers::Get().Failure().empty()) {
            m_szFailure = XServers::Get().Failure();
            return;
        }
        std::string szError;
        if (!m_oScript.Load(XC_SOURCE_DIR "/assets/sample.play", &szError)) {
            m_szFailure = szError;
            return;
        }
        plat::setPackageRoot(kWork + "/package");
        plat::setExternalStorageRoot(kWork + "/sdcard");
        XAppEntry::OnLoad(plat::desktopJavaSide());
        if (!XAppEntry::RendererInit(kWidth, kHeight)) {
            m_szFailure = "the sample did not start: " + XAppEntry::GetLaunchFailure();
            return;
        }
        XAppEntry::OnInitSuc();
        m_pDirector = XDirector::sharedDirector();
    }

    // The storage as the update left it, for the launches of an updated start.
    static void KeepUpdatedStorage() {
        std::error_code ec;
        fs::copy(kWork + "/sdcard", UpdatedStorage(), fs::copy_options::recursive, ec);
    }

    static inline XSampleRun* s_pRun = nullptr;
    XWarpClock m_oClock;
    XPlayScript m_oScript;
    XDirector* m_pDirector = nullptr;
    std::string m_szFailure, m_szPlayFailure;
    bool m_bPlayed = false;
};

// The run played to its end and in the state named; null (failed) when not.
XSampleRun* PlayedRun(benchmark::State& state, const char* szState) {
    std::string szWhy;
    XSampleRun* pRun = XSampleRun::Get(&szWhy);
    if (pRun) szWhy = pRun->PlayToEnd();
    if (szWhy.empty() && XRunState::Current() != szState)
        szWhy = "the run is in " + XRunState::Current() + ", not " + szState;
    if (szWhy.empty()) return pRun;
    Fail(state, szWhy);
    return nullptr;
}

// ---- the idle town

void RunTownPaced(benchmark::State& state, bool bOnePixel) {
    XSampleRun* pRun = PlayedRun(state, "GS_CITY");
    if (!pRun) return;
    pRun->Clock().SetPace(XWarpClock::kRealPace);
    xbench::XHostFrames oFrames(state, bOnePixel);
    for (auto _ : state) XAppEntry::RendererFrame();
    const double dWall = oFrames.Wall(), dFrames = double(std::max<int64_t>(1, state.iterations()));
    if (!oFrames.HasView() || dWall <= 0) return;
    if (oFrames.Draws() == 0 && state.iterations() > 0) return Fail(state, "the town drew nothing");
    state.counters["cpu_pct"] = 100.0 * oFrames.Cpu() / dWall;
    state.counters["fps"] = double(state.iterations()) / dWall;
    state.counters["draws"] = double(oFrames.Draws()) / dFrames;
}

// Town frames back to back, each one tick later, on one pixel: counter
// cpu_us, the process's CPU a frame (the library's own work).
void BM_IdleTownFrameOnePixel(benchmark::State& state) {
    XSampleRun* pRun = PlayedRun(state, "GS_CITY");
    if (!pRun) return;
    pRun->Clock().SetPace(XWarpClock::kNoPace);
    xbench::XHostFrames oFrames(state, true);
    for (auto _ : state) XAppEntry::RendererFrame();
    state.counters["cpu_us"] = oFrames.Cpu() / double(std::max<int64_t>(1, state.iterations())) * 1e6;
}

void BM_FirstFrameUpdated(benchmark::State& state) {
    if (!PlayedRun(state, "GS_CITY")) return;
    if (!fs::exists(XSampleRun::UpdatedStorage())) return Fail(state, "the run kept no updated storage");
    RunFirstFrames(state, kWork + "/package", XSampleRun::UpdatedStorage());
}

// ---- the busy dungeon

// The dungeon's roles and skill effects, counted on its map.
struct XCensus {
    std::vector<XRole*> m_apMonsters;  // alive
    int m_nAllies = 0;                 // alive: the player and its pet
    int m_nEffects = 0, m_nNumbers = 0;
};

XCensus Count(XMap& map) {
    XCensus stCensus;
    for (XMapObj* pObj = map.m_pHead; pObj; pObj = pObj->m_pLinkNext) {
        if (pObj->m_byTypeA == 2) {
            (pObj->m_byTypeB == 1 ? stCensus.m_nEffects : stCensus.m_nNumbers) += 1;
            continue;
        }
        if (pObj->m_byTypeA != 1) continue;
        XRole* pRole = static_cast<XRole*>(pObj);
        if (!pRole->m_dwHP) continue;  // fallen
        if (pRole->m_byCamp == 1)
            stCensus.m_apMonsters.push_back(pRole);
        else
            ++stCensus.m_nAllies;
    }
    return stCensus;
}

// The second visit of the old docks, loaded, the auto-battle on, as the
// scripts make it; the map, or null (failed).
XIZMap* Dungeon(benchmark::State& state, XSampleRun** ppRun) {
    static XIZMap* s_pMap = nullptr;
    static XSampleRun* s_pRun = nullptr;
    static std::string s_szFailure;
    if (!s_pMap && s_szFailure.empty()) {
        XSampleRun* pRun = s_pRun = PlayedRun(state, "GS_CITY");
        if (!pRun) return nullptr;
        s_szFailure = XSampleRun::Lua("Dungeon.Enter(Dungeon.ZONE, Town.GetPlayer())");
        for (int i = 0; i < 600 && s_szFailure.empty() && g_byLoadPerc != 255; ++i) pRun->Frames(1);
        pRun->Frames(60);
        if (s_szFailure.empty()) s_szFailure = XSampleRun::Lua("Dungeon.SetAuto(true)");
        s_pMap = dynamic_cast<XIZMap*>(XGameStateManger::GetCurrMap());
        if (s_szFailure.empty() && (!s_pMap || !s_pMap->m_pCtrlRole)) s_szFailure = "the dungeon did not load";
    }
    if (!s_szFailure.empty()) {
        Fail(state, s_szFailure);
        return nullptr;
    }
    *ppRun = s_pRun;
    return s_pMap;
}

// Monsters of the stage table's first row made until `monsters` are alive,
// around the player in the view; everyone's HP kept up. The census after.
XCensus Keep(XIZMap& map, size_t nMonsters) {
    XCensus stCensus = Count(map);
    const XRole& player = *map.m_pCtrlRole;
    const auto* pRow = map.m_pStageTable
                           ? static_cast<const XMapInfoT*>(map.m_pStageTable->GetRowData(0, sizeof(XMapInfoT)))
                           : nullptr;
    for (size_t i = stCensus.m_apMonsters.size(); i < nMonsters && pRow; ++i) {
        XRole* pRole = map.CreateIZNpc(map.m_pZoneT, pRow);
        if (!pRole) break;
        pRole->SetTypeC(XIZStageFlow::TYPEC_ACTIVE);
        const float fSide = i % 2 ? 1.0f : -1.0f;
        pRole->m_fX = player.m_fX + fSide * float(80 + 30 * (i % 12));
        pRole->m_fY = float(map.m_wTopY + 10 + 17 * (i % 7));
        map.AddMapObj(pRole);
        stCensus.m_apMonsters.push_back(pRole);
    }
    for (XMapObj* pObj = map.m_pHead; pObj; pObj = pObj->m_pLinkNext) {
        if (pObj->m_byTypeA != 1) continue;
        XRole* pRole = static_cast<XRole*>(pObj);
        if (pRole->m_dwHP) pRole->m_dwHP = pRole->m_dwMaxHP;
    }
    return stCensus;
}

// The draws of a frame, one line each: program, texture (its size), vertices.
std::string DrawList(const std::vector<XDraw>& aDraws) {
    std::ostringstream out;
    for (size_t i = 0; i < aDraws.size(); ++i) {
        const XDraw& stDraw = aDraws[i];
        const auto it = g_mapTexSize.find(stDraw.m_dwTexture);
        out << "  draw " << i + 1 << ": program " << stDraw.m_dwProgram << ", texture " << stDraw.m_dwTexture << " ("
            << (it == g_mapTexSize.end() ? "?" : it->second) << "), " << stDraw.m_nVertices / 6 << " quads\n";
    }
    return out.str();
}
std::string g_szBusiestFrame;  // printed after the run

void BM_BusyDungeonFrame(benchmark::State& state) {
    XSampleRun* pRun = nullptr;
    XIZMap* pMap = Dungeon(state, &pRun);
    if (!pMap) return;
    constexpr size_t kMonsters = 20;
    std::vector<double> aDraws;
    double fMonsters = 0, fEffects = 0, fNumbers = 0;
    std::vector<XDraw> aBusiest;
    for (auto _ : state) {
        const XCensus stCensus = Keep(*pMap, kMonsters);
        fMonsters += double(stCensus.m_apMonsters.size());
        fEffects += stCensus.m_nEffects;
        fNumbers += stCensus.m_nNumbers;
        g_aDraws.clear();
        const uint32_t dwBefore = eng::RenderStats::getDrawCalls();
        XAppEntry::RendererFrame();
        aDraws.push_back(double(eng::RenderStats::getDrawCalls() - dwBefore));
        if (g_aDraws.size() > aBusiest.size()) aBusiest = g_aDraws;
    }
    const double fFrames = double(std::max<size_t>(1, aDraws.size()));
    if (aDraws.empty() || fMonsters / fFrames < kMonsters) return Fail(state, "the dungeon kept too few monsters");
    state.counters["draws"] = Median(aDraws);
    state.counters["draws_max"] = *std::max_element(aDraws.begin(), aDraws.end());
    state.counters["monsters"] = fMonsters / fFrames;
    state.counters["effects"] = fEffects / fFrames;
    state.counters["numbers"] = fNumbers / fFrames;
    g_szBusiestFrame = "The busiest dungeon frame's draws:\n" + DrawList(aBusiest);
}

// ---- the dungeon's tick

// The state's drawing of the tick, as the frame draws it, shaded on one pixel.
void DrawOnePixel() {
    glViewport(0, 0, 1, 1);
    XGameStateManger::OnDraw();
    eng::QuadRenderer::flush();
    glFinish();
}

void BM_DungeonTick60Roles200Effects(benchmark::State& state) {
    XSampleRun* pRun = nullptr;
    XIZMap* pMap = Dungeon(state, &pRun);
    if (!pMap) return;
    constexpr int kRoles = 60, kEffects = 200;
    const uint16_t awEffects[] = {1, 2, 3};  // the strike's spark, the sweep, a monster's blow
    double fRoles = 0, fEffects = 0, fSpent = 0;
    size_t nNext = 0;
    for (auto _ : state) {
        const XCensus stCensus = Keep(*pMap, size_t(kRoles - Count(*pMap).m_nAllies));
        std::vector<XRole*> apOwners = stCensus.m_apMonsters;
        apOwners.push_back(pMap->m_pCtrlRole);
        for (int n = stCensus.m_nEffects; n < kEffects; ++n, ++nNext)
            if (!apOwners[nNext % apOwners.size()]->SpawnEffect(awEffects[nNext % 3], 255)) break;
        const XCensus stNow = Count(*pMap);
        fRoles += double(stNow.m_nAllies) + double(stNow.m_apMonsters.size());
        fEffects += stNow.m_nEffects;
        pRun->Clock().Skip(uint64_t(xbench::kFrame60 * 1e6));
        const auto tStart = std::chrono::steady_clock::now();
        XGameStateManger::OnFrame();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - tStart;
        state.SetIterationTime(spent.count());
        fSpent += spent.count();
        DrawOnePixel();
    }
    const double fTicks = double(std::max<int64_t>(1, state.iterations()));
    if (fRoles / fTicks < kRoles || fEffects / fTicks < kEffects)
        return Fail(state, "the dungeon did not keep 60 roles and 200 effects");
    state.counters["roles"] = fRoles / fTicks;
    state.counters["effects"] = fEffects / fTicks;
    state.counters["us_per_tick"] = fSpent / fTicks * 1e6;
    state.counters["frame_pct"] = fSpent / fTicks * 100.0 / xbench::kFrameSeconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == kPlainFlag) return PlainFirstFrame();
    g_szSelf = fs::canonical("/proc/self/exe").string();
    // The rasteriser's thread count as the host sets it: all its work on the GL thread.
    setenv("LP_NUM_THREADS", "0", 1);
    const double fPaced = xbench::PacedSeconds(argc, argv);
    g_bSmoke = fPaced < 1;
    const int64_t nLaunches = g_bSmoke ? 1 : 9, nFrames = g_bSmoke ? 10 : 600;
    const int64_t nPaced = std::max<int64_t>(1, int64_t(fPaced * 60));
    benchmark::RegisterBenchmark("BM_FirstFrame", BM_FirstFrame)
        ->Iterations(nLaunches)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FirstFramePlain", BM_FirstFramePlain)
        ->Iterations(nLaunches)->UseManualTime()->Unit(benchmark::kMillisecond);
    for (bool bOnePixel : {false, true})
        benchmark::RegisterBenchmark(bOnePixel ? "BM_IdleTown60fpsOnePixel" : "BM_IdleTown60fps", RunTownPaced,
                                     bOnePixel)
            ->Iterations(nPaced)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Pacing60fps", xbench::RunPacingOnly)
        ->Iterations(nPaced)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_IdleTownFrameOnePixel", BM_IdleTownFrameOnePixel)
        ->Iterations(nFrames)->UseRealTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FirstFrameUpdated", BM_FirstFrameUpdated)
        ->Iterations(nLaunches)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BusyDungeonFrame", BM_BusyDungeonFrame)
        ->Iterations(nFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DungeonTick60Roles200Effects", BM_DungeonTick60Roles200Effects)
        ->Iterations(nFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
    // The host's first frame against the plain one.
    const int nResult = xbench::RunWithRatios(argc, argv, {{"BM_FirstFrame", "BM_FirstFramePlain"}});
    XSampleRun::End();
    std::fputs(g_szBusiestFrame.c_str(), stdout);
    return g_bFailed ? 1 : nResult;
}
