#pragma once
// The engine's drawing and texture counters, process-wide. The game layer copies
// the texture bytes into its memory report and drains the upload bytes once per
// tick; benchmarks and tests read the draw calls as a difference between two
// readings (nothing resets them behind a reader's back).
//
// - texture bytes: the sum over living textures of the bytes of their last
//   upload (an upload adds its bytes, deleting or refilling a texture takes the
//   old bytes off again);
// - upload bytes: bytes handed to GL since the last takeUploadBytes(): texture
//   uploads and the vertex data of the engine's drawing;
// - draw calls: glDrawArrays/glDrawElements calls of the engine's drawing, in
//   all and in the last finished frame (the view's swap ends a frame).
// Atomics, so that a monitor thread may read them while the GL thread draws.
#include <atomic>
#include <cstdint>

namespace eng {

class RenderStats {
public:
    static void addDrawCalls(uint32_t count = 1) { s_dwDrawCalls.fetch_add(count, std::memory_order_relaxed); }
    static uint32_t getDrawCalls() { return s_dwDrawCalls.load(std::memory_order_relaxed); }
    static void resetDrawCalls() { s_dwDrawCalls.store(0, std::memory_order_relaxed); }
    // Ends a frame: its draw calls become the frame's count.
    static void endFrame();
    static uint32_t getFrameDrawCalls() { return s_dwFrameDrawCalls.load(std::memory_order_relaxed); }

    static void addUploadBytes(uint32_t bytes) { s_dwUploadBytes.fetch_add(bytes, std::memory_order_relaxed); }
    static uint32_t getUploadBytes() { return s_dwUploadBytes.load(std::memory_order_relaxed); }
    // The upload bytes since the last call; the counter starts again at 0.
    static uint32_t takeUploadBytes() { return s_dwUploadBytes.exchange(0, std::memory_order_relaxed); }

    static uint32_t getTextureBytes() { return s_dwTextureBytes.load(std::memory_order_relaxed); }
    // Kept by Texture2D: its uploads add, its deletions and refills subtract.
    static void addTextureBytes(uint32_t bytes) { s_dwTextureBytes.fetch_add(bytes, std::memory_order_relaxed); }
    static void subTextureBytes(uint32_t bytes) { s_dwTextureBytes.fetch_sub(bytes, std::memory_order_relaxed); }

private:
    static std::atomic<uint32_t> s_dwDrawCalls;
    static std::atomic<uint32_t> s_dwFrameStart;  // the total when the frame began
    static std::atomic<uint32_t> s_dwFrameDrawCalls;
    static std::atomic<uint32_t> s_dwUploadBytes;
    static std::atomic<uint32_t> s_dwTextureBytes;
};

}  // namespace eng
