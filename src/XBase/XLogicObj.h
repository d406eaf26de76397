#pragma once
// Everything that takes part in the per-tick logic (layers, map objects).

class XLogicObj {
public:
    virtual ~XLogicObj() = default;
    // One logic tick; what the result means is the implementer's own.
    virtual int OnFrame() = 0;
};
