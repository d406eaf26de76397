#pragma once
// The script side of the panel classes: a panel's script defines one global
// table named like the panel; loading it hands the table the panel (tPanel)
// and its windows two levels deep (tCtrl), records which hooks the table has
// and calls its OnLoad; the hooks are called by name later. Every call from
// here into Lua is protected and leaves the stack as it found it.
#include <cstdint>

struct lua_State;
class XBaseWindow;

class XPanelScript {
public:
    XPanelScript() = delete;

    // The hooks a table had at load (script flags).
    static constexpr uint8_t HOOK_SHOW = 0x01;
    static constexpr uint8_t HOOK_HIDE = 0x02;
    static constexpr uint8_t HOOK_RELOAD = 0x04;

    // Runs `file` for `panel` once: nothing when `state` is already set. The
    // state is set once the chunk has run, the flags once the table is found.
    static void Load(XBaseWindow& panel, const char* file, lua_State*& state, uint8_t& flags);
    // Calls the table's function `hook` (HOOK_SHOW: "OnShow", ...) when the
    // flags recorded it at load.
    static void Call(XBaseWindow& panel, lua_State* state, uint8_t flags, uint8_t hook);
    // The script's OnShow (or OnHide), then that of every shown child, head
    // to tail, whatever the script did.
    static void Show(XBaseWindow& panel, lua_State* state, uint8_t flags, bool show);
};
