#pragma once
// The think machine mixed into every role: eight states, each with a handler
// (a member function of T returning the next state), run every (row byte 3
// + 1) ticks while the role has an AI row.
#include <cstdint>

#include "Role/XAIT.h"

template <typename T>
class XAIObj {
public:
    typedef uint8_t (T::*Handler)();
    static constexpr uint8_t kStates = 8;

    XAIObj() = default;
    virtual ~XAIObj() = default;

    // One think step of `role`.
    void UpdateAI(T* role) {
        if (!m_pAIData || m_byAIState >= kStates) return;
        if (m_wStateTicks != 0xFFFF) ++m_wStateTicks;  // a long stay stays long
        if (m_byThinkCD) {
            --m_byThinkCD;
            return;
        }
        const Handler handler = m_astHandler[m_byAIState];
        if (!handler) return;  // the countdown stays 0: asked again next tick
        m_byThinkCD = m_pAIData->m_byThink;
        const uint8_t before = m_byAIState;
        m_byAIState = (role->*handler)();
        if (m_byAIState != before) m_wStateTicks = 0;
    }

    const XAIT* m_pAIData = nullptr;  // null: no AI
    uint8_t m_byThinkCD = 0;
    uint16_t m_wStateTicks = 0;       // ticks spent in the current state
    uint8_t m_byAIState = 0;          // 255 after a failure
    uint8_t m_byHPRatio = 0;
    uint8_t m_byLastHPRatio = 0;
    uint8_t m_byPetSklCD = 0;
    Handler m_astHandler[kStates] = {};
};
