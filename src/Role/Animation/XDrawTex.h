#pragma once
// One picture of the texture table (a row of Texture.xls). Described once at
// start-up off the GL thread; on the GPU only while referenced: the first
// reference makes its single pooled sprite (a plain image or one frame of a
// palettised image), or, for a picture cut into pieces on up to six sheets,
// one pooled batch per sheet plus a mirrored one, so that a flipped draw costs
// what a plain one does; the last reference gives them back. Drawn with the
// bottom centre of the picture at the point given. GL thread, but Initialize.
#include <cstdint>

#include "XRender/XLoader/XResObj.h"
#include "engine/base/Types.h"
#include "engine/gl/VertexTypes.h"

class XGLProgram;
class XSprite;
class XSpriteBatchNode;

class XDrawTex : public XResObj {
public:
    static constexpr uint32_t kTables = 65536;  // entries of m_oapTex, by row number
    static constexpr uint8_t kMaxSheets = 6;
    static constexpr uint16_t kBatchCapacity = 32;

    XDrawTex(uint16_t index, uint16_t width, uint16_t height);
    ~XDrawTex() override;
    XDrawTex(const XDrawTex&) = delete;
    XDrawTex& operator=(const XDrawTex&) = delete;

    void OnLoad() override;
    void OnRelease() override;
    virtual void setChildrenScaleY(float y);
    virtual void Draw(float x, float y, float scale, const eng::Color3B& color, uint8_t alpha, bool flip);
    virtual void Draw(float x, float y, float scaleX, float scaleY, const eng::Color3B& color, uint8_t alpha,
                      bool flip);
    virtual void DrawEx(float x, float y, float scaleX, float scaleY, const eng::Color3B& color, uint8_t alpha,
                        const eng::BlendFunc& blend, bool flip, XGLProgram* program);

    // Fills m_oapTex from Texture.xls and gives the cut textures their pieces
    // from TexCut.xls. Loader thread, once.
    static void Initialize();
    // Logs every texture in use with its reference count and file name.
    static void DumpUsedInfo();

    XSprite* m_pSprite = nullptr;  // the single sprite while loaded
    uint16_t m_wIndex;             // row of Texture.xls
    uint16_t m_wWidth;
    uint16_t m_wHeight;
    uint32_t m_dwExtra = 0;        // bytes of the arrays below, counted in XMemLog::m_dwNew
    float m_fChildScaleY = 1.0f;
    uint32_t* m_pdwCutRows = nullptr;  // TexCut.xls rows of the pieces, first to last
    uint16_t m_wCutRowCount = 0;
    uint16_t* m_pwSheets = nullptr;    // distinct sheet numbers of the pieces
    uint8_t m_bySheetCount = 0;
    XSpriteBatchNode** m_ppBatch = nullptr;        // normal batch of each sheet while loaded
    XSpriteBatchNode** m_ppBatchMirror = nullptr;  // mirrored batch of each sheet while loaded
    uint16_t m_wBatchCount = 0;

    static XDrawTex* m_oapTex[kTables];

    // Deletes every texture and empties m_oapTex: for tests and fuzzers that
    // fill the table many times in one process. No loader may run.
    static void ClearTable();
};
