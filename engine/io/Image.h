#pragma once
// A decoded image in memory: PNG (libpng) or JPEG (libjpeg), rows from the top,
// rows packed without padding. Decoding touches no GL and no shared state, so an
// image may be decoded on a worker thread and handed to the GL thread, which
// uploads it with Texture2D::initWithImage.
//
// What a decode gives:
// - PNG with alpha (RGBA, grey + alpha, palette or grey/RGB with a tRNS chunk):
//   8 bits per component, 4 bytes per pixel R, G, B, A, colours premultiplied
//   by alpha (has-alpha and premultiplied set);
// - PNG without alpha (RGB, grey, palette): 3 bytes per pixel R, G, B;
// - JPEG (colour or grey): 3 bytes per pixel R, G, B.
// 16-bit PNG channels are cut to 8 bits; interlaced PNGs are accepted.
//
// Downloaded files are untrusted: width and height must be 1 to kMaxSide and the
// pixel bytes at most kMaxDataBytes, checked on the header before any pixel
// memory is taken; truncated, corrupt or lying files (a JPEG that libjpeg has to
// patch up counts as corrupt) are refused. Every refusal leaves the image empty
// and writes the reason to the engine log.
//
// The pixel-format mark tells the upload what the data is: kPixelFormatDefault
// (255, every decode) converts it to the texture's default format on upload;
// kPixelFormatRGBA4444 (6) means the data already is 16-bit RGBA4444 (2 bytes a
// pixel, host-order values R<<12 | G<<8 | B<<4 | A, 4 bits per component) and
// is uploaded unchanged. Derived images (the game's JPEG-with-alpha image) write
// the protected fields themselves.
#include <atomic>
#include <cstdint>

namespace eng {

class Image {
public:
    enum class Format : uint8_t {
        Unknown = 0,  // chosen by the data's signature (PNG or JPEG)
        Png = 1,
        Jpeg = 2,
    };

    static constexpr uint8_t kPixelFormatDefault = 255;
    static constexpr uint8_t kPixelFormatRGBA4444 = 6;  // Texture2D::PixelFormat::RGBA4444
    static constexpr unsigned kMaxSide = 4096;
    static constexpr unsigned long kMaxDataBytes = 4096ul * 4096ul * 4ul;

    Image();
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Decodes length bytes of a PNG or JPEG file. Data held before is freed
    // first. False (logged) for NULL or empty data, an unknown signature, a
    // format that does not match the data, or any refusal above.
    bool initWithImageData(const void* data, unsigned long length, Format format = Format::Unknown);
    // The file's data through the engine's file utility (packs first), decoded
    // as above; Unknown takes the format from the name (formatForName), else
    // from the signature. GL thread (the utility's main read).
    bool initWithImageFile(const char* path, Format format = Format::Unknown);
    // The same through the file utility's worker-thread read with the worker's
    // handle index; callable from any thread.
    bool initWithImageFileThread(const char* path, Format format, unsigned char threadIndex);

    // Png for a name ending in ".png", Jpeg for ".jpg" or ".jpeg" (any case),
    // else Unknown.
    static Format formatForName(const char* path);

    // NULL when empty.
    const unsigned char* getData() const { return m_pData; }
    unsigned char* getData() { return m_pData; }
    unsigned long getDataLen() const { return m_dwDataLen; }
    uint16_t getWidth() const { return m_wWidth; }
    uint16_t getHeight() const { return m_wHeight; }
    int getBitsPerComponent() const { return m_nBitsPerComponent; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool isPremultipliedAlpha() const { return m_bPreMulti; }
    uint8_t getPixelFormatMark() const { return m_byPixelFormat; }
    // Bytes of one pixel of the data: 2 for RGBA4444, 4 with alpha, else 3.
    unsigned bytesPerPixel() const;
    bool isEmpty() const { return m_pData == nullptr; }

    // Pixel buffers taken by images since the process started (any thread); a
    // refusal on the header takes none.
    static uint32_t getDataAllocations() { return s_dwDataAllocations.load(std::memory_order_relaxed); }

protected:
    // Frees the data and resets the fields to an empty image (mark 255).
    void clear();
    // Frees the data held and takes a buffer of `bytes` (1 to kMaxDataBytes);
    // false, without throwing, when it is out of range or cannot be had.
    bool allocateData(unsigned long bytes);

    unsigned char* m_pData = nullptr;  // new[]-allocated, owned
    unsigned long m_dwDataLen = 0;
    uint16_t m_wWidth = 0;
    uint16_t m_wHeight = 0;
    int m_nBitsPerComponent = 0;
    bool m_bHasAlpha = false;
    bool m_bPreMulti = false;
    uint8_t m_byPixelFormat = kPixelFormatDefault;

private:
    bool decodePng(const unsigned char* data, unsigned long length);
    bool decodeJpeg(const unsigned char* data, unsigned long length);
    bool decodeFileData(const char* path, unsigned char* data, unsigned long length, Format format);

    static std::atomic<uint32_t> s_dwDataAllocations;
};

}  // namespace eng
