#pragma once
// The waiting layer: an empty first scene that shows nothing until the
// platform's renderer start signals through the director's jump hook, then
// hands over to a new update scene, once. Nothing in this build starts with it.
#include <atomic>
#include <cstdint>

#include "XRender/XLayer.h"

class SplashScene : public XLayer {
public:
    static constexpr uint8_t GO_SIGNALLED = 0xEF;  // m_byStart: the hook has run
    static constexpr uint8_t GO_DONE = 255;        // m_byStart: the update scene was asked for

    SplashScene();
    ~SplashScene() override;

    // The layer (autoreleased), or null when its initialisation fails.
    static SplashScene* create();

    // The engine layer's own initialisation; the go byte 0.
    bool init() override;
    // On the signal: the go byte 255 and the running scene replaced by a new
    // update scene.
    int OnFrame() override;
    // The go byte 0xEF, while it is still 0.
    void OnJumpToUpdate() override;

    uint8_t GetStart() const { return m_byStart.load(std::memory_order_acquire); }

private:
    std::atomic<uint8_t> m_byStart{0};  // the go byte
};
