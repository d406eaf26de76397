#pragma once
// What the floating numbers share: a pooled map object of kind 2/2 that
// fades out and goes back to its pool when its map removes it; each kind
// draws its own glyphs.
#include <cstdint>
#include <cstdio>

#include "Role/XMapObj.h"
#include "XBase/XCatch.h"
#include "XBase/XLinkManager.h"
#include "XBase/XMemPool.h"

template <typename T>
class XNumObj : public XMapObj, public XMemPool<T> {
public:
    XNumObj() {
        m_byTypeA = 2;
        m_byTypeB = 2;
    }

    // Removed once faded out.
    bool NeedRemove() override {
        try {
            return m_byAlpha == 0;
        } catch (...) {
            X_LOG_CATCH_IN(T::kSource);
        }
        return true;
    }
    void Release() override { Cleanup(); }
    // Out of its map's list and back to its pool.
    void Cleanup() override {
        try {
            if (this->m_pMemPoolData && !this->m_byInUse) return;  // already back
            if (m_pLinkOwner) m_pLinkOwner->XLM_DelLinkItem(this);
            m_pMap = nullptr;
            if (!this->m_pMemPoolData) return;
            T* self = static_cast<T*>(this);
            XMemPool<T>::ReleaseToPool(self, T::kSource, __LINE__);
        } catch (...) {
            X_LOG_CATCH_IN(T::kSource);
        }
    }
    void OnRelease() override {}
    void OnException(const char* file, int line, const char* text) override {
        try {
            std::printf("%s(%d) : %s\n", file, line, text);
        } catch (...) {
            X_LOG_CATCH_IN(T::kSource);
        }
    }

protected:
    // One fading step, down to 0 at most.
    static uint8_t Lower(uint8_t alpha, uint8_t step) { return alpha < step ? 0 : uint8_t(alpha - step); }

public:
    uint8_t m_byAlpha = 0;  // opacity; 0 removes the number
    float m_fScale = 1.0f;  // drawing scale
};
