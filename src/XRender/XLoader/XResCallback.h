#pragma once
// One pending completion of a resource: the target and its handler, chained in
// the resource's callback list (request order). Pooled, 128 per block.
#include <cstdint>

#include "XBase/XMemPool.h"
#include "XRender/XLoader/CppEvent.h"

class XResCallback;
template <>
struct XMemPoolBlock<XResCallback> {
    static constexpr uint16_t value = 128;
};

class XResCallback : public XMemPool<XResCallback>, public CppEvent {
public:
    XResCallback();
    ~XResCallback() override;

    // Pool hooks: hand-out and take-back clear the call and the link.
    void OnException(const char* file, int line, const char* text) override;
    bool OnCreate() override;
    void OnRelease() override;

    XResCallback* next = nullptr;  // the next callback of the same resource
};
