#include "XRender/XLoader/XResXA8.h"

#include <cstring>
#include <vector>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XA8Reader.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XLoader/XResName.h"
#include "XRender/XTexture2D.h"
#include "engine/gl/GLCapabilities.h"
#include "engine/io/FileUtils.h"

namespace {

// The worker's own handle of the pack-aware file read.
const unsigned char kReadIndex = 0;

// A texture of one 8-bit plane of w x h bytes (no pixels when there is no
// plane). Without NPOT support the sides grow to powers of two, with the plane
// at the top-left of a zero-filled buffer; the content stays w x h.
XTexture2D* PlaneTexture(const unsigned char* plane, uint16_t w, uint16_t h, bool smooth) {
    XTexture2D* texture = new XTexture2D;
    if (!plane) return texture;
    const unsigned wide = eng::GLCapabilities::textureSide(w), high = eng::GLCapabilities::textureSide(h);
    std::vector<unsigned char> padded;
    if (wide != w || high != h) {
        padded.assign(size_t(wide) * high, 0);
        for (unsigned row = 0; row < h; ++row) std::memcpy(&padded[size_t(row) * wide], plane + size_t(row) * w, w);
        plane = padded.data();
    }
    texture->initWithData(plane, eng::Texture2D::PixelFormat::A8, wide, high, eng::Size(w, h));
    if (smooth)
        texture->setAntiAliasTexParameters();
    else
        texture->setAliasTexParameters();
    return texture;
}

void DropTexture(XTexture2D*& texture) {
    if (texture) texture->release();
    texture = nullptr;
}

// Frees the file data of the worker's read on every way out.
struct XFileData {
    unsigned char* m_pbyData = nullptr;
    ~XFileData() {
        if (m_pbyData) eng::FileUtils::getInstance()->delFileData(m_pbyData);
    }
};

}  // namespace

XResXA8::XResXA8() {
    m_byType = TYPE_XA8;
    m_dwSlot = NO_SLOT;
    XMemLog::m_dwNew += sizeof(XResXA8);
}

// Only the pool's release at exit destroys resources: the reader is plain
// memory, the textures are left to the engine going down.
XResXA8::~XResXA8() {
    DropReader();
    XMemLog::m_dwNew -= sizeof(XResXA8);
}

XResXA8* XResXA8::Cast(XResType* res) { return dynamic_cast<XResXA8*>(res); }

void XResXA8::Release() {
    try {
        if (GetState() != STATE_DELIVERED) return;
        uint16_t unshown = 0;
        for (XTexture2D* texture : m_apTexIndex) {
            if (!texture) continue;
            if (texture->getReferenceCount() > 1) return;  // a sprite shows this frame
            ++unshown;
        }
        if (unshown < m_wFrameNum) return;
        DropTextures();
        SetState(STATE_RELEASED);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XResXA8::Reload() {}

void XResXA8::OnException(const char* file, int line, const char* text) {
    XDirector::DebugLog("[XResXA8::OnException]\n%s(%d) : %s", file, line, text);
}

bool XResXA8::OnCreate() {
    SetState(STATE_QUEUED);
    std::memset(m_szName, 0, sizeof m_szName);
    m_pReader = nullptr;
    m_wFrameNum = 0;
    for (XTexture2D*& texture : m_apTexIndex) texture = nullptr;
    for (XTexture2D*& texture : m_apTexAlpha) texture = nullptr;
    m_pTexPal = nullptr;
    next = nullptr;
    return true;
}

void XResXA8::OnRelease() {
    SetState(STATE_QUEUED);
    DropReader();
    DropTextures();
}

int XResXA8::LoadFile() {
    try {
        if (!IsXA8(m_szName, int(std::strlen(m_szName)))) return 0;
        XFileData file;
        unsigned long size = 0;
        file.m_pbyData = eng::FileUtils::getInstance()->getFileDataThread(m_szName, "rb", &size, kReadIndex);
        if (!file.m_pbyData || size == 0) return 0;
        DropReader();
        m_pReader = new XA8Reader;
        const int len = size > 0x7FFFFFFF ? 0x7FFFFFFF : int(size);
        int ok = m_pReader->ReadHeader(file.m_pbyData, len);
        for (uint16_t i = 0; ok && i < m_pReader->m_wFrameNum; ++i) ok = m_pReader->ReadFrame(file.m_pbyData, len, i);
        if (ok) return 1;
        XDirector::DebugLog("Open %s failed : %s", m_szName, m_pReader->m_szError);
        // A failed file stays failed: nothing it decoded is kept.
        DropReader();
    } catch (...) {
        X_LOG_CATCH();
        DropReader();
    }
    return 0;
}

int XResXA8::BuildTextures() {
    try {
        // Only a decoded resource has frames to show; a failed one may still hold what it read.
        if (GetState() == STATE_FAILED) return 0;
        if (!m_pReader) return m_pTexPal ? 1 : 0;
        DropTextures();
        m_wFrameNum = m_pReader->m_wFrameNum > MAX_FRAME ? MAX_FRAME : m_pReader->m_wFrameNum;
        for (uint16_t i = 0; i < m_wFrameNum; ++i) BuildFrame(i);
        m_pTexPal = new XTexture2D;
        m_pTexPal->initWithData(m_pReader->m_abyPalette, eng::Texture2D::PixelFormat::RGB888, 256, 1,
                                eng::Size(256, 1));
        m_pTexPal->setAliasTexParameters();
        DropReader();
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

XTexture2D* XResXA8::Frame(uint16_t frame, XTexture2D*& alpha, XTexture2D*& palette, int16_t& offX, int16_t& offY) {
    try {
        if (!BuildTextures() || frame >= m_wFrameNum) return nullptr;
        alpha = m_apTexAlpha[frame];
        palette = m_pTexPal;
        offX = m_awOffset[frame][0];
        offY = m_awOffset[frame][1];
        return m_apTexIndex[frame];
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

XResXA8* XResXA8::AtSlot(long index) {
    if (index < 0 || index >= long(XResLoader::MAX_RES)) return nullptr;
    XResType* res = XResLoader::Instance()->GetRes(static_cast<unsigned long>(index));
    return res && res->m_byType == TYPE_XA8 ? Cast(res) : nullptr;
}

void XResXA8::BuildFrame(uint16_t i) {
    const XA8Reader::XFrame& frame = m_pReader->m_pstFrame[i];
    // The frame's centre from the canvas's horizontal centre, its bottom edge above the canvas's.
    m_awOffset[i][0] = int16_t(frame.m_wX + (frame.m_wW >> 1) - (m_pReader->m_wWidth >> 1));
    m_awOffset[i][1] = int16_t(m_pReader->m_wHeight - frame.m_wY - frame.m_wH);
    m_apTexIndex[i] = PlaneTexture(frame.m_pbyIndex, frame.m_wW, frame.m_wH, false);
    m_apTexAlpha[i] = PlaneTexture(frame.m_pbyAlpha, frame.m_wW, frame.m_wH, true);
}

void XResXA8::DropReader() {
    if (!m_pReader) return;
    m_pReader->Close();
    delete m_pReader;
    m_pReader = nullptr;
}

void XResXA8::DropTextures() {
    for (XTexture2D*& texture : m_apTexIndex) DropTexture(texture);
    for (XTexture2D*& texture : m_apTexAlpha) DropTexture(texture);
    DropTexture(m_pTexPal);
    m_wFrameNum = 0;
}
