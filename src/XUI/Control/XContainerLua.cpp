/*
 * Gives Lua the functions of the data grid and the list. Small wrappers change a window's fields
 * or call its methods, and Bind::Do ties each one to a class name and a function name. XShared is
 * instantiated per class, so a function both classes have is still checked against the right one.
 * XContainerLua::Open then fills the two class tables.
 */
#include "XUI/Control/XContainerLua.h"

#include <cstdint>

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XDataGrid.h"
#include "XUI/Control/XList.h"
#include "XUI/XWindowLuaBind.h"

namespace {

using Bind = XWindowLuaBind;

// The self check made sure the window is a T.
template <class T>
T& As(XBaseWindow& window) {
    return static_cast<T&>(window);
}

void Offset(XBaseWindow& window, float x, float y) {
    // The cast goes to the common base XContainerWindow, so one function serves both the grid and
    // the list.
    As<XContainerWindow>(window).m_fOffsetX = x;
    As<XContainerWindow>(window).m_fOffsetY = y;
}

template <class T>
void Clear(XBaseWindow& window) {
    As<T>(window).Clear();
}

// The field is a template argument, so each grid count gets its own function. It stores the number
// and does nothing more.
template <uint32_t XDataGrid::*Field>
void GridCount(XBaseWindow& window, uint32_t count) {
    As<XDataGrid>(window).*Field = count;
}

// Only the two directions; the layout follows.
void Style(XBaseWindow& window, uint8_t style) {
    // Any other value is ignored and leaves both the direction and the update flag untouched.
    if (style != XList::VERTICAL && style != XList::HORIZONTAL) return;
    XList& list = As<XList>(window);
    list.m_byStyle = style;
    // Marks the list for a new layout instead of doing it here.
    list.m_byUpdate = 1;
}

// 4294967295 is no limit.
void MaxChild(XBaseWindow& window, uint32_t count) { As<XList>(window).m_nMaxChild = static_cast<int32_t>(count); }

void Release(XBaseWindow& window, bool release) { As<XList>(window).m_byRelease = release ? 1 : 0; }

// The functions both classes have, each checked against its own class.
template <class T>
struct XShared {
    static int SetCalSize(lua_State* L) { return Bind::Do<&XBaseWindow::SetCalSize>(L, T::kControlName, "SetCalSize"); }
    static int SetOffset(lua_State* L) { return Bind::Do<&Offset>(L, T::kControlName, "SetOffset"); }
    // Named ClearAll because a member called Clear would hide the Clear template used in its own
    // body; Lua still sees "Clear".
    static int ClearAll(lua_State* L) { return Bind::Do<&Clear<T>>(L, T::kControlName, "Clear"); }
};

using Grid = XShared<XDataGrid>;
using List = XShared<XList>;

int SetColumNum(lua_State* L) { return Bind::Do<&GridCount<&XDataGrid::m_dwColum>>(L, XDataGrid::kControlName, "SetColumNum"); }
int SetRowNum(lua_State* L) { return Bind::Do<&GridCount<&XDataGrid::m_dwRow>>(L, XDataGrid::kControlName, "SetRowNum"); }
int SetPageNum(lua_State* L) { return Bind::Do<&GridCount<&XDataGrid::m_dwPage>>(L, XDataGrid::kControlName, "SetPageNum"); }
int SetStyle(lua_State* L) { return Bind::Do<&Style>(L, XList::kControlName, "SetStyle"); }
int SetMaxChildNum(lua_State* L) { return Bind::Do<&MaxChild>(L, XList::kControlName, "SetMaxChildNum"); }
int SetIsReleaseChild(lua_State* L) { return Bind::Do<&Release>(L, XList::kControlName, "SetIsReleaseChild"); }

}  // namespace

void XContainerLua::Open(lua_State* L) {
    try {
        // The keys must match the names passed to Bind::Do above, which are written out
        // separately.
        XLuaReg::Methods(L, XDataGrid::kControlName,
                         {{"SetCalSize", &Grid::SetCalSize},
                          {"SetOffset", &Grid::SetOffset},
                          {"SetColumNum", &SetColumNum},
                          {"SetRowNum", &SetRowNum},
                          {"SetPageNum", &SetPageNum},
                          {"Clear", &Grid::ClearAll}});
        XLuaReg::Methods(L, XList::kControlName,
                         {{"SetCalSize", &List::SetCalSize},
                          {"SetStyle", &SetStyle},
                          {"SetOffset", &List::SetOffset},
                          {"SetMaxChildNum", &SetMaxChildNum},
                          {"SetIsReleaseChild", &SetIsReleaseChild},
                          {"Clear", &List::ClearAll}});
    } catch (...) {
        X_LOG_CATCH();
    }
}
