// Loading a layout of 300 controls through XUIManger::InitByXml, against
// tinyxml2 parsing the same file alone (the strongest plain alternative: the
// loader cannot read less than the file's document).
//
// The file: one full-screen panel and 300 controls of the window types in
// turn, every tenth a named parent of the nine after it, the others attached
// to the panel; each has a name, its place and size, and some an anchoring.
// Both sides read the same file from disk in the same XML mode (entities on,
// white space kept). The loader's windows go back to their pools between the
// iterations, outside the timing. The goal: within 3 times the parse alone.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "XBenchRatio.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XUIManger.h"
#include "XUI/XWindowType.h"

namespace {

constexpr int kControls = 300;

// The attributes these classes require of their own.
const char* OwnAttributes(const std::string& type) {
    if (type == "XDataGrid") return " colum=\"2\" row=\"3\" page=\"1\"";
    if (type == "XComplexLabel" || type == "XLinker") return " color=\"255\"";
    if (type == "XInputText") return " color=\"255\" text=\"name\"";
    return "";
}

std::string Control(int index) {
    // Every type but the plain window and the two panels.
    const char* type = XWindowType::m_stWindwoData[2 + index % (XWindowType::TYPE_COUNT - 2)].m_szType;
    if (type == std::string("XFuncPanel")) type = "XButton";
    const bool bParent = index % 10 == 0;
    const std::string parent = bParent ? "bench" : "w" + std::to_string(index - index % 10);
    const std::string dir = index % 7 == 3 ? " dir=\"2\"" : "";
    return std::string("  <") + type + " name=\"w" + std::to_string(index) + "\"" +
           (bParent ? " isParent=\"true\"" : "") + " parent=\"" + parent + "\" x=\"" + std::to_string(index % 40 * 10) +
           "\" y=\"" + std::to_string(index / 40 * 30) + "\" w=\"80\" h=\"24\"" + dir + OwnAttributes(type) + "/>\n";
}

std::string LayoutText() {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout>\n"
                       "<ui type=\"XPanel\" name=\"bench\" isFull=\"true\" w=\"800\" h=\"480\">\n";
    for (int i = 0; i < kControls; ++i) text += Control(i);
    return text + "</ui>\n</layout>\n";
}

// The layout as a file of its own for the run.
class LayoutFile {
public:
    LayoutFile() : m_szPath("/tmp/bench_layout_" + std::to_string(getpid()) + ".xml") {
        XWindowType::InitAllType();
        const std::string text = LayoutText();
        FILE* file = std::fopen(m_szPath.c_str(), "wb");
        m_bOk = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (file) m_bOk = std::fclose(file) == 0 && m_bOk;
    }
    ~LayoutFile() { std::remove(m_szPath.c_str()); }
    LayoutFile(const LayoutFile&) = delete;
    LayoutFile& operator=(const LayoutFile&) = delete;

    const char* path() const { return m_szPath.c_str(); }
    bool ok() const { return m_bOk; }

private:
    std::string m_szPath;
    bool m_bOk = false;
};

const LayoutFile& File() {
    static const LayoutFile s_oFile;
    return s_oFile;
}

// Counts the named windows of a tree: the layout's own, not the unnamed parts
// that some controls make for themselves.
int TreeSize(XBaseWindow* window) {
    int count = window->m_szInstName[0] ? 1 : 0;
    for (XBaseWindow* child = window->GetHead(); child; child = child->m_pLinkNext) count += TreeSize(child);
    return count;
}

void BM_UIMangerInitByXml(benchmark::State& state) {
    if (!File().ok()) return state.SkipWithError("the layout file could not be written");
    for (auto _ : state) {
        const bool loaded = XUIManger::InitByXml(File().path());
        state.PauseTiming();
        XBaseWindow* panel = XUIManger::m_nPanelNum == 1 ? XUIManger::m_arrayPanel[0] : nullptr;
        const int windows = panel ? TreeSize(panel) : 0;
        if (panel) panel->Cleanup();
        state.ResumeTiming();
        if (!loaded || windows != kControls + 1) return state.SkipWithError("the layout did not load whole");
    }
}
BENCHMARK(BM_UIMangerInitByXml)->Unit(benchmark::kMicrosecond);

void BM_TinyXml2Parse(benchmark::State& state) {
    if (!File().ok()) return state.SkipWithError("the layout file could not be written");
    for (auto _ : state) {
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        if (doc.LoadFile(File().path()) != tinyxml2::XML_SUCCESS) return state.SkipWithError("no parse");
        benchmark::DoNotOptimize(doc.RootElement());
    }
}
BENCHMARK(BM_TinyXml2Parse)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv, {{"BM_UIMangerInitByXml", "BM_TinyXml2Parse"}});
}
