#include "Role/Animation/XDrawTex.h"

#include <cstdio>

#include "Role/Animation/XTexInitThread.h"
#include "Role/Animation/XTexRows.h"
#include "Role/Animation/XTexTableReader.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XHelper/XTable/XTableFile.h"
#include "XRender/XDirector.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "engine/gl/Texture2D.h"

XDrawTex* XDrawTex::m_oapTex[kTables] = {};

XDrawTex::XDrawTex(uint16_t index, uint16_t width, uint16_t height)
    : m_wIndex(index), m_wWidth(width), m_wHeight(height) {
    XMemLog::m_dwNew += uint32_t(sizeof(*this));
}

XDrawTex::~XDrawTex() {
    delete[] m_pdwCutRows;
    delete[] m_pwSheets;
    delete[] m_ppBatch;
    delete[] m_ppBatchMirror;
    XMemLog::m_dwNew -= uint32_t(sizeof(*this)) + m_dwExtra;
}

void XDrawTex::Initialize() {
    try {
        XTexTableReader::Read();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawTex::DumpUsedInfo() {
    try {
        XDirector::DebugLog("XDrawTex::DumpUsedInfo : ");
        if (!XTexInitThread::IsLoaded()) return;  // the loader is still writing the table
        for (uint32_t n = 0; n < kTables; ++n) {
            const XDrawTex* tex = m_oapTex[n];
            if (!tex || tex->m_dwRef == 0) continue;
            const char* name = XTableFile::stTblXSpr.GetString(n, 0);
            XDirector::DebugLog("[%d]ref[%d]%s", int(n), int(tex->m_dwRef), name ? name : "");
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawTex::setChildrenScaleY(float y) { m_fChildScaleY = y; }

namespace {

constexpr eng::BlendFunc kAlphaBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

// The percentage a scale code stands for; 0 for full size.
uint8_t ScalePercent(uint8_t code) { return code == 2 ? 50 : code >= 3 ? code : 0; }

// The width the mirrored layout is taken in: the sheet's own scale.
int MirrorWidth(uint16_t width, uint8_t code) {
    if (code < 2) return width;
    if (code == 2) return width / 2;
    return int(width * code * 0.01);
}

// A batch of the sheet as the cut layout wants it; null when it cannot be made.
XSpriteBatchNode* SheetBatch(const char* path, float childScaleY, uint8_t code) {
    XSpriteBatchNode* batch = XSpriteBatchNode::create(path, XDrawTex::kBatchCapacity);
    if (!batch) return nullptr;
    batch->setChildrenScaleY(childScaleY);
    batch->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    batch->setPosition(0.0f, 0.0f);
    batch->m_byAntiAlias = 255;
    batch->setAntiAliasTexParameters();
    if (const uint8_t percent = ScalePercent(code)) batch->m_byScaleDiv = percent;
    return batch;
}

// The position of `sheet` in the texture's sheet list, or -1.
int SheetSlot(const XDrawTex& tex, uint16_t sheet) {
    for (int j = 0; j < tex.m_bySheetCount; ++j)
        if (tex.m_pwSheets[j] == sheet) return j;
    return -1;
}

// Queues every piece of the texture on the batch of its sheet, plain on the
// normal one and flipped, in the mirrored layout, on the mirrored one.
void QueuePieces(XDrawTex& tex, uint8_t code) {
    for (uint16_t i = 0; i < tex.m_wCutRowCount; ++i) {
        const void* data = XTableFile::stTblXSprCut.GetRowData(tex.m_pdwCutRows[i], XTexCutT::kSize);
        if (!data) continue;
        const XTexCutT cut(data);
        const int j = SheetSlot(tex, cut.m_wSheet);
        if (j < 0) continue;
        const eng::Rect rect(cut.m_wX, cut.m_wY, cut.m_wW, cut.m_wH);
        if (tex.m_ppBatch[j]) tex.m_ppBatch[j]->AddChildInfo(false, cut.m_sOffX, cut.m_sOffY, rect);
        const void* owner = XTableFile::stTblXSpr.GetRowData(cut.m_wTex, XTextureT::kSize);
        if (!owner || !tex.m_ppBatchMirror[j]) continue;
        const int mirrored = MirrorWidth(XTextureT(owner).m_wWidth, code) - cut.m_sOffX - cut.m_wW;
        tex.m_ppBatchMirror[j]->AddChildInfo(true, float(mirrored), cut.m_sOffY, rect);
    }
}

// The cut texture's batches: a normal and a mirrored one per sheet.
void LoadCut(XDrawTex& tex, uint8_t code) {
    tex.m_wBatchCount = tex.m_bySheetCount;
    if (!tex.m_ppBatch) {
        tex.m_ppBatch = new XSpriteBatchNode*[tex.m_wBatchCount]();
        tex.m_ppBatchMirror = new XSpriteBatchNode*[tex.m_wBatchCount]();
        const uint32_t bytes = uint32_t(2 * tex.m_wBatchCount * sizeof(XSpriteBatchNode*));
        tex.m_dwExtra += bytes;
        XMemLog::m_dwNew += bytes;
    }
    for (uint16_t k = 0; k < tex.m_wBatchCount; ++k) {
        char path[32];
        std::snprintf(path, sizeof path, "TexCut/XTex%05d.jpg", int(tex.m_pwSheets[k]));
        tex.m_ppBatch[k] = SheetBatch(path, tex.m_fChildScaleY, code);
        tex.m_ppBatchMirror[k] = SheetBatch(path, tex.m_fChildScaleY, code);
    }
    QueuePieces(tex, code);
}

// One frame of a palettised file, scaled by the code; null after a log line.
XSprite* LoadXA8(const XTexAniT& frame, uint8_t code) {
    char path[32];
    std::snprintf(path, sizeof path, "XAni8b/XAni%05d.xa8", int(frame.m_wFile));
    XSprite* sprite = XSprite::createWithXA8(path, frame.m_wFrame);
    if (!sprite) {
        XDirector::DebugLog("[Error]XDrawTex::OnLoad XA8Sprite::create %s failed !", path);
        return nullptr;
    }
    if (const uint8_t percent = ScalePercent(code)) sprite->m_byScalePer = percent;
    return sprite;
}

// The row's own image file, loaded in the background; null after a log line.
XSprite* LoadFile(const XTextureT& row) {
    const char* name = XTableFile::stTblXSpr.GetStringByHandle(row.m_dwName);
    XSprite* sprite = name ? XSprite::create(name, true) : nullptr;
    if (!sprite) XDirector::DebugLog("[Error]XDrawTex::OnLoad XSprite::create %s failed !", name ? name : "");
    return sprite;
}

void CleanUp(XSpriteBatchNode*& batch) {
    if (batch) batch->cleanup();
    batch = nullptr;
}

// How a draw shows its nodes.
struct Look {
    float m_fScaleX;
    float m_fScaleY;
    eng::Color3B m_stColor;
    uint8_t m_byAlpha;
    eng::BlendFunc m_stBlend;
    XGLProgram* m_pProgram;
    bool m_bRestoreBlend;  // the node's own blend function comes back after the draw
};

// The draws name straight-alpha blends. A premultiplied texture's colour
// already carries its alpha, and its node scales the colour by the opacity
// too, so there the source factor is one: the alpha applies once. A draw's own
// program (soul, outline) writes a colour without its alpha, which the blend
// must still apply.
eng::BlendFunc ForTexture(const eng::BlendFunc& blend, const eng::Texture2D* texture, const XGLProgram* program) {
    if (program || !texture || !texture->hasPremultipliedAlpha() || blend.src != GL_SRC_ALPHA) return blend;
    return eng::BlendFunc(GL_ONE, blend.dst);
}

// One node (the single sprite or a batch) drawn at `at` with the look.
template <class Node>
void Show(Node& node, const eng::Vec2& at, const Look& look) {
    node.setScaleX(look.m_fScaleX);
    node.setScaleY(look.m_fScaleY);
    node.setOpacity(look.m_byAlpha);
    node.setPosition(at);
    const eng::BlendFunc saved = node.getBlendFunc();
    node.setBlendFunc(ForTexture(look.m_stBlend, node.getTexture(), look.m_pProgram));
    node.setColor(look.m_stColor);
    node.m_pDrawProgram = look.m_pProgram;
    node.visit();
    if (look.m_bRestoreBlend) node.setBlendFunc(saved);
}

// The single sprite once it has its image, at (x, y); else each sheet's
// batch at `batchAt`: the mirrored batches for a flipped draw (they hold the
// mirrored layout), else the normal ones, which wait for the mirrored one's
// texture too.
void ShowAll(XDrawTex& tex, float x, float y, const eng::Vec2& batchAt, const Look& look, bool flip) {
    if (XSprite* sprite = tex.m_pSprite; sprite && sprite->IsReady()) {
        sprite->setFlipX(flip);
        Show(*sprite, eng::Vec2(x, y), look);
    }
    if (!tex.m_ppBatch) return;
    for (uint16_t k = 0; k < tex.m_wBatchCount; ++k) {
        XSpriteBatchNode* mirror = tex.m_ppBatchMirror[k];
        XSpriteBatchNode* batch = flip ? mirror : tex.m_ppBatch[k];
        if (batch && mirror && mirror->IsReady()) Show(*batch, batchAt, look);
    }
}

// The bottom centre of a picture `width` wide at x: batches start at its left
// edge, on whole units.
eng::Vec2 LeftEdge(float x, float y, int width) { return eng::Vec2(float(int(x) - (width >> 1)), float(int(y))); }

}  // namespace

void XDrawTex::OnLoad() {
    try {
        if (m_wIndex == 0xFFFF) {
            XDirector::DebugLog("[Error]XDrawTex::OnLoad failed!");
            return;
        }
        const void* data = XTableFile::stTblXSpr.GetRowData(m_wIndex, XTextureT::kSize);
        if (!data) {
            XDirector::DebugLog("[Error]XDrawTex::OnLoad GetRowData<XTextureT> %d failed !", int(m_wIndex));
            return;
        }
        const XTextureT row(data);
        if (m_wCutRowCount && m_bySheetCount) {
            LoadCut(*this, row.m_byScale);
            return;
        }
        const void* aniRow = XTableFile::stTblXAni.GetRowData(m_wIndex, XTexAniT::kSize);
        m_pSprite = aniRow ? LoadXA8(XTexAniT(aniRow), row.m_byScale) : LoadFile(row);
        if (!m_pSprite) return;
        m_pSprite->m_byAntiAlias = 255;
        m_pSprite->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawTex::OnRelease() {
    try {
        if (m_pSprite) m_pSprite->cleanup();
        m_pSprite = nullptr;
        if (!m_ppBatch) return;
        for (uint16_t k = 0; k < m_wBatchCount; ++k) {
            CleanUp(m_ppBatch[k]);
            CleanUp(m_ppBatchMirror[k]);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawTex::Draw(float x, float y, float scale, const eng::Color3B& color, uint8_t alpha, bool flip) {
    try {
        const Look look{scale, scale, color, alpha, kAlphaBlend, nullptr, false};
        ShowAll(*this, x, y, LeftEdge(x, y, m_wWidth), look, flip);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawTex::Draw(float x, float y, float scaleX, float scaleY, const eng::Color3B& color, uint8_t alpha,
                    bool flip) {
    try {
        const Look look{scaleX, scaleY, color, alpha, kAlphaBlend, nullptr, false};
        ShowAll(*this, x, y, eng::Vec2(x, y), look, flip);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawTex::DrawEx(float x, float y, float scaleX, float scaleY, const eng::Color3B& color, uint8_t alpha,
                      const eng::BlendFunc& blend, bool flip, XGLProgram* program) {
    try {
        const Look look{scaleX, scaleY, color, alpha, blend, program, true};
        ShowAll(*this, x, y, LeftEdge(x, y, int(m_wWidth * scaleX)), look, flip);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawTex::ClearTable() {
    try {
        for (XDrawTex*& tex : m_oapTex) {
            delete tex;
            tex = nullptr;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}
