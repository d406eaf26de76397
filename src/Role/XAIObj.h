#pragma once
// The think machine mixed into every role: eight states, each with a handler
// (a member function of T returning the next state), run every (row byte 3
// + 1) ticks while the role has an AI row.
#include <cstdint>

#include "Role/XAIT.h"
#include "XBase/XCatch.h"

template <typename T>
class XAIObj {
public:
    typedef uint8_t (T::*Handler)();
    static constexpr uint8_t kStates = 8;

    XAIObj() = default;
    virtual ~XAIObj() = default;

    // One think step of `role`; a state above 7 (a failed handler's 255)
    // leaves the machine idle.
    void UpdateAI(T* role) {
        try {
            if (!m_pAIData || m_byAIState >= kStates) return;
            if (m_byThinkCD) {
                --m_byThinkCD;
                return;
            }
            const Handler handler = m_astHandler[m_byAIState];
            if (!handler) return;  // the countdown stays 0: asked again next tick
            m_byThinkCD = m_pAIData->m_byThink;
            m_byAIState = (role->*handler)();
        } catch (...) {
            X_LOG_CATCH_IN("Role/XRoleAI");
        }
    }

    const XAIT* m_pAIData = nullptr;  // null: no AI
    uint8_t m_byThinkCD = 0;
    uint8_t m_byAIState = 0;          // 255 after a failure
    uint8_t m_byHPRatio = 0;          // HP / MaxHP in whole numbers: 1 at full HP, else 0
    uint8_t m_byLastHPRatio = 0;      // the ratio the last threshold check saw
    uint8_t m_byPetSklCD = 0;         // edition-100 pet: ticks before its next skill
    Handler m_astHandler[kStates] = {};
};
