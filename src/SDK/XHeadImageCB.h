#pragma once
// A head image the Java side delivered for a friend: queued by the bridge under
// its mutex and raised as an event by the town state's tick.
#include <cstdint>

#include "XBase/XMemPool.h"

class XHeadImageCB;
template <>
struct XMemPoolBlock<XHeadImageCB> {
    static constexpr uint16_t value = 128;
};

class XHeadImageCB : public XMemPool<XHeadImageCB> {
public:
    XHeadImageCB() = default;

    void OnException(const char* file, int line, const char* text) override;
    bool OnCreate() override;
    void OnRelease() override;

    char m_szPath[360] = {};
    int32_t m_nValue = 0;
    XHeadImageCB* next = nullptr;  // the queue's link

private:
    void Clear();
};
