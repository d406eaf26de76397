// The .xa8 reader on any bytes: the header, then every frame, each read or
// refused with its text; a frame that reads holds planes of exactly w x h bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "XRender/XLoader/XA8Reader.h"

namespace {

void CheckPlane(const unsigned char* plane, uint32_t size, const XA8Reader::XFrame& frame) {
    if (plane) xfuzz::Require(size == uint32_t(frame.m_wW) * frame.m_wH && size > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    if (size > 1u << 24) return 0;
    // Exactly the input's bytes, so that a read past them is caught.
    std::vector<unsigned char> bytes(data, data + size);
    unsigned char* file = bytes.empty() ? nullptr : bytes.data();
    XA8Reader reader;
    if (reader.ReadHeader(file, int(size))) {
        xfuzz::Require(reader.m_wFrameNum >= 1 && reader.m_wFrameNum <= XA8Reader::MAX_FRAME);
        for (unsigned short i = 0; i < reader.m_wFrameNum; ++i) {
            if (!reader.ReadFrame(file, int(size), i)) continue;
            const XA8Reader::XFrame& frame = reader.m_pstFrame[i];
            CheckPlane(frame.m_pbyIndex, frame.m_dwIndexSize, frame);
            CheckPlane(frame.m_pbyAlpha, frame.m_dwAlphaSize, frame);
        }
    } else {
        xfuzz::Require(reader.m_szError[0] != 0);
    }
    xfuzz::Require(std::memchr(reader.m_szError, 0, sizeof reader.m_szError) != nullptr);
    reader.Close();
    return 0;
}
