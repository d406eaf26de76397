#pragma once
// A test's map as the current map: held by the town state, which becomes the
// current state; null gives the login state back, with the town holding none.
#include "Game/XCityState.h"
#include "Game/XGameStateManger.h"

namespace xtest {

inline void SetCurrMap(XMap* map) {
    XGameStateManger::Create(2);
    static_cast<XCityState*>(XGameStateManger::GetGameState(2))->m_pMap = map;
    XGameStateManger::m_byState = map ? 2 : 0;
}

}  // namespace xtest
