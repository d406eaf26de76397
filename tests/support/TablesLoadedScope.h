#pragma once
// Opens the animation tables' load gate for a test that fills the tables by
// hand (no loader thread runs), and gives the gate its state back at the end.
#include <cstdint>

#include "Role/Animation/XTexInitThread.h"

namespace xtest {

class TablesLoadedScope {
public:
    TablesLoadedScope() : m_byBefore(XTexInitThread::_byLoaded.exchange(255)) {}
    ~TablesLoadedScope() { XTexInitThread::_byLoaded.store(m_byBefore); }
    TablesLoadedScope(const TablesLoadedScope&) = delete;
    TablesLoadedScope& operator=(const TablesLoadedScope&) = delete;

private:
    uint8_t m_byBefore;
};

}  // namespace xtest
