#pragma once
// What a node that loads its texture in the background (the pooled sprite, the
// batch node) goes through: not ready from the accepted request until the
// loader's delivery; a clean-up asked for meanwhile waits for the delivery and
// runs after it, also after a failed one (nothing more arrives then). GL thread
// only.
#include <cstdint>

class XLoadWait {
public:
    virtual ~XLoadWait();

    bool IsReady() const { return m_byLoaded != 0; }
    bool IsLoading() const { return m_byPending != 0; }

protected:
    // An accepted request: not ready, one more delivery due.
    void LoadRequested();
    // The owner's completion: the delivery's work, then a clean-up that waited.
    void OnDelivery(long index);
    // True when the clean-up must wait for a delivery (it is then marked).
    bool CleanupWaits();

    // The delivery's work; false when it failed.
    virtual bool Deliver(long index) = 0;
    // A failed delivery: the owner lets go of what it held and logs.
    virtual void DeliveryFailed() = 0;
    // The clean-up itself.
    virtual void CleanupNow() = 0;

    uint8_t m_byLoaded = 1;        // ready; 0 while loading, after a failed load and after clean-up
    uint8_t m_byDelayCleanup = 0;  // a clean-up waits for the delivery
    uint8_t m_byPending = 0;       // deliveries still due from the loader
};
