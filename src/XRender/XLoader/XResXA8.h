#pragma once
// The loader resource of one .xa8 file (type 2): the worker reads the whole
// file and decodes every frame into an XA8Reader; on the GL thread the first
// delivery turns the decoded planes into textures (BuildTextures: an 8-bit
// index and an 8-bit alpha texture a frame, one 256 x 1 palette texture for
// the file) and frees the reader, and every sprite of the file then shows the
// same textures. An idle frame drops them once no sprite shows any frame; the
// next request decodes the file again. After a GL context loss the textures
// are not rebuilt (Reload does nothing). Pooled, 128 per block.
//
// The resource holds one reference on each texture it makes. A delivery does,
// on the GL thread:
//     XResXA8* res = XResXA8::AtSlot(slot);
//     XTexture2D* index = res ? res->Frame(frame, alpha, palette, offX, offY) : nullptr;
//     if (!index) -> failed
//     ... show index, alpha and palette (retain them while shown)
#include <cstdint>

#include "XBase/XMemPool.h"
#include "XRender/XLoader/XResType.h"

class XA8Reader;
class XTexture2D;

class XResXA8;
template <>
struct XMemPoolBlock<XResXA8> {
    static constexpr uint16_t value = 128;
};

class XResXA8 : public XResType, public XMemPool<XResXA8> {
public:
    static constexpr uint16_t MAX_FRAME = 32;

    XResXA8();
    ~XResXA8() override;

    // The resource as an XResXA8 (a checked downcast), or null.
    static XResXA8* Cast(XResType* res);

    // Only delivered, and only when no sprite shows any frame: every texture
    // is let go and the resource is released (4).
    void Release() override;
    // Nothing: the frames' textures are not rebuilt after a context loss.
    void Reload() override;

    void OnException(const char* file, int line, const char* text) override;
    // Hand-out: queued state, no name, no reader, no frames, no textures.
    bool OnCreate() override;
    // Take-back: queued state; the reader and every texture are let go.
    void OnRelease() override;

    // Worker thread, Load: reads and decodes the file into a new reader; 1, or
    // 0 (logged "Open %s failed : %s" when the file is there but bad; the
    // reader is freed then).
    int LoadFile();
    // GL thread, in a delivery: on the first delivery of a decoded resource
    // makes the textures of every frame and of the palette and frees the
    // reader; 1 when the textures are there, 0 when the load failed.
    int BuildTextures();
    // GL thread, in a delivery for frame `frame`: the frame's index texture,
    // with its alpha texture, the palette texture and the frame's offsets
    // (BuildTextures first); null when the load failed or the file has fewer
    // frames.
    XTexture2D* Frame(uint16_t frame, XTexture2D*& alpha, XTexture2D*& palette, int16_t& offX, int16_t& offY);
    // The XA8 resource in the loader's slot `index`, or null.
    static XResXA8* AtSlot(long index);

    XA8Reader* m_pReader = nullptr;          // from the worker's load to the first delivery
    uint16_t m_wFrameNum = 0;                // set by the first delivery
    XTexture2D* m_apTexIndex[MAX_FRAME] = {};
    XTexture2D* m_apTexAlpha[MAX_FRAME] = {};
    XTexture2D* m_pTexPal = nullptr;
    int16_t m_awOffset[MAX_FRAME][2] = {};   // {x, y} of each frame, see BuildTextures

private:
    void DropReader();
    void DropTextures();
    // Frame i's offsets and textures from the reader.
    void BuildFrame(uint16_t i);
};
