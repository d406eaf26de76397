/*
 * Keeps one text label filled with either the debug log's ring or a status report, and draws it
 * over a darkened screen. Refresh does the updating, and Draw shows nothing until Refresh has made
 * the label. The mode in XDebugLog picks the text: 2 is the ring, 3 the report, while 0 and 1 draw
 * nothing. An existing label gets new text only when the dirty flag is set, which TimeReport does
 * in mode 3 once at least 1.0 of logicTime has passed.
 */
#include "XRender/XDebugOverlay.h"

#include <GLES2/gl2.h>

#include <cstdio>

#include "XBase/XDebugLog.h"
#include "XBase/XMemLog.h"
#include "XBase/XScreenGlobals.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/io/FileUtils.h"
#include "engine/text/LabelTTF.h"

eng::LabelTTF* XDebugOverlay::m_pLabel = nullptr;

namespace {

const char* GLText(GLenum name) {
    // glGetString returns null on failure, for instance without a current context, and a null must
    // not reach the %s formats in BuildReport.
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The ring's text from its first whole character: the oldest bytes fall out of
// the ring also in the middle of a character.
std::string RingForLabel() {
    std::string text = XDebugLog::CopyRing();
    // If E2 of the three-byte character E2 82 AC has fallen out, the loop skips 82 and AC. When
    // nothing else is left, start equals the size and substr gives an empty string.
    size_t start = 0;
    while (start < text.size() && (uint8_t(text[start]) & 0xC0) == 0x80) ++start;
    return text.substr(start);
}

// Free objects over all blocks of T's pool, and its capacity.
template <typename T>
struct XPoolUse {
    XPoolUse() : m_nFree(int(XMemPool<T>::GetMemPoolInst()->GetFreeCount())),
                 m_nCapacity(int(XMemPool<T>::GetMemPoolInst()->GetCapacity())) {}
    int m_nFree;
    int m_nCapacity;
};

}  // namespace

void XDebugOverlay::Refresh(bool displayStats, double logicTime) {
    const uint8_t mode = XDebugLog::m_byShowDebug.load(std::memory_order_acquire);
    if (!displayStats || !mode) return;
    if (!m_pLabel && !MakeLabel()) return;
    // Runs before the flag is read, so that a report falling due now is built in this same call.
    if (mode == 3) TimeReport(logicTime);
    // Reads and clears in one step, so a flag set by another thread just afterwards is kept for
    // the next call.
    if (!XDebugLog::m_byDirty.exchange(0, std::memory_order_acq_rel)) return;
    if (mode == 2) {
        m_pLabel->setString(RingForLabel().c_str());
    } else if (mode == 3) {
        m_pLabel->setString(BuildReport().c_str());
        // Restarts the count, so each report shows the bytes added since the one before.
        XMemLog::m_dwUpdate = 0;
    }
}

bool XDebugOverlay::MakeLabel() {
    m_pLabel = eng::LabelTTF::create(RingForLabel().c_str(), "Arial", 18.0f);
    if (!m_pLabel) return false;
    // The label is drawn by a direct visit and gets no parent here, so the static pointer holds
    // its own reference.
    m_pLabel->retain();
    m_pLabel->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    m_pLabel->setPosition(eng::Vec2(0.0f, 0.0f));
    m_pLabel->setColor(eng::Color3B(255, 255, 153));
    XDebugLog::m_byDirty.store(0, std::memory_order_release);
    return true;
}

void XDebugOverlay::TimeReport(double logicTime) {
    if (!m_byReportTimed) {
        m_byReportTimed = 1;
        m_dLastReport = logicTime;
    } else if (logicTime - m_dLastReport >= 1.0) {
        // Counts on from now and not from the time that was due, so a gap of 5.0 brings one report
        // instead of five.
        m_dLastReport = logicTime;
        XDebugLog::m_byDirty.store(255, std::memory_order_release);
    }
}

std::string XDebugOverlay::BuildReport() {
    if (m_szDevice.empty()) m_szDevice = eng::FileUtils::getInstance()->getDevice();
    const char* vendor = GLText(GL_VENDOR);
    const char* renderer = GLText(GL_RENDERER);
    const char* version = GLText(GL_VERSION);
    XDebugLog::Log("Device:                 %s", m_szDevice.c_str());
    XDebugLog::Log("GL_VENDOR:              %s", vendor);
    XDebugLog::Log("GL_RENDERER:            %s", renderer);
    XDebugLog::Log("GL_VERSION:             %s", version);
    // The report prints free objects first, not used ones: "XBN : 12 / 64" means 12 free out of a
    // capacity of 64.
    const XPoolUse<XSpriteBatchNode> batchNodes;
    const XPoolUse<XSprite> sprites;
    char report[1024];
    std::snprintf(report, sizeof report,
                  "Device      : %s\nGL_VENDOR   : %s\nGL_RENDERER : %s\nGL_VERSION  : %s\nScr : %d * %d\n"
                  "Scene : %d * %d\nUpdate to gpu : %d Bytes\nTable : %d Bytes\nStrBuf : %d Bytes\n"
                  "UI : %d Bytes\nHash : %d Bytes\nTexture : %d Bytes\nNew : %d Bytes\nLua : %d Bytes\n"
                  "XBN : %d / %d\nXSpr : %d / %d\nCPU : %d%%\nMemPhy : %d KB\nMemVtl : %d KB",
                  m_szDevice.c_str(), vendor, renderer, version, int(SCRPIX_W), int(SCRPIX_H), int(SCR_W),
                  int(SCR_H), int(XMemLog::m_dwUpdate), int(XMemLog::m_dwTable), int(XMemLog::m_dwStrBuf),
                  int(XMemLog::m_dwUI), int(XMemLog::m_dwHash), int(XMemLog::m_dwTex), int(XMemLog::m_dwNew),
                  int(XMemLog::m_dwLua), batchNodes.m_nFree, batchNodes.m_nCapacity, sprites.m_nFree,
                  sprites.m_nCapacity, int(XMemLog::m_byCPU),
                  int(XMemLog::m_dwMemPhy), int(XMemLog::m_dwMemVtl));
    return report;
}

bool XDebugOverlay::Draw() {
    const uint8_t mode = XDebugLog::m_byShowDebug.load(std::memory_order_acquire);
    // displayStats is not looked at here, so after Refresh stops updating, the last text can still
    // be drawn.
    if (!mode || !m_pLabel || mode == 1) return false;
    eng::DrawPrimitives::drawSolidRect(eng::Vec2(0.0f, 0.0f), eng::Vec2(float(SCR_W), float(SCR_H)),
                                       eng::Color4F(0.0f, 0.0f, 0.0f, 0.4f));
    m_pLabel->visit();
    return true;
}
