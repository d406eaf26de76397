#include "engine/gl/RenderStats.h"

namespace eng {

std::atomic<uint32_t> RenderStats::s_dwDrawCalls{0};
std::atomic<uint32_t> RenderStats::s_dwUploadBytes{0};
std::atomic<uint32_t> RenderStats::s_dwTextureBytes{0};

}  // namespace eng
