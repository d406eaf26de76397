/*
 * Stores the counters, which start at 0, and takes the difference that closes a frame.
 */
#include "engine/gl/RenderStats.h"

namespace eng {

std::atomic<uint32_t> RenderStats::s_dwDrawCalls{0};
std::atomic<uint32_t> RenderStats::s_dwFrameStart{0};
std::atomic<uint32_t> RenderStats::s_dwFrameDrawCalls{0};
std::atomic<uint32_t> RenderStats::s_dwUploadBytes{0};
std::atomic<uint32_t> RenderStats::s_dwTextureBytes{0};

void RenderStats::endFrame() {
    const uint32_t total = getDrawCalls();
    // The exchange sets the next frame's start and returns the last one: total 130 after 100 gives
    // 30.
    s_dwFrameDrawCalls.store(total - s_dwFrameStart.exchange(total, std::memory_order_relaxed),
                             std::memory_order_relaxed);
}

}  // namespace eng
