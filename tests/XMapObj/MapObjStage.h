#pragma once
// A map object that records what its map asks of it, for the map-object tests.
#include <cstdint>

#include "Role/XMapObj.h"

namespace xtest {

class StubMapObj final : public XMapObj {
public:
    int OnFrame() override { return ++m_nFrames; }
    bool NeedRemove() override { return false; }
    void Release() override {}
    void Cleanup() override {}
    void OnDraw() override {}
    void OnEnterMap(XMap* map) override {
        ++m_nEntered;
        XMapObj::OnEnterMap(map);
    }

    int m_nFrames = 0;
    int m_nEntered = 0;
};

}  // namespace xtest
