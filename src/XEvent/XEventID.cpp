#include "XEvent/XEventID.h"

namespace {

struct XEventNameTable {
    const char* m_szName[256] = {};

    XEventNameTable() {
        // In list order, so the alias stored first at 58 is overwritten.
#define X_EVENT_NAME(name, id) m_szName[id] = #name;
        X_EVENT_IDS(X_EVENT_NAME)
#undef X_EVENT_NAME
    }
};

const XEventNameTable& Table() {
    static const XEventNameTable s_stTable;
    return s_stTable;
}

}  // namespace

const char* const (&g_szEventName)[256] = Table().m_szName;

const char* GetEventName(int id) { return id >= 0 && id <= 255 ? Table().m_szName[id] : nullptr; }
