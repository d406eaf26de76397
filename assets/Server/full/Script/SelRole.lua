-- The role-selection screen: the account's roles on four plates, each shown by
-- the display role the selection state made for its class.
SelRole = {}

local tRoles = {}
local SLOTS = 4

function SelRole.Hook()
    RegEvent(LOGINCREATEENTER, function() SelRole.OnEnter() end)
    Screens.OnClick("selstart", function() Flow.OnRolePicked(1) end)
end

function SelRole.SetRoles(tList)
    tRoles = tList
end

local function SelState()
    return XSelRoleState:ToSelRoleState(XGameStateManger:GetGameState(GS_SELECTROLE))
end

local function View(nSlot)
    local pWnd = XUIManger:GetWindow("role" .. nSlot)
    return pWnd and XUIRole:ToUIRole(pWnd)
end

function SelRole.OnEnter()
    Screens.Hide("login")
    Screens.Show("selrole", Screens.LAYER_SCENE)
    local pState = SelState()
    for nSlot = 1, SLOTS do
        local tRole = tRoles[nSlot]
        local pView = View(nSlot)
        if tRole and pView then
            pView:SetRole(pState:GetRoleByID(tRole.roleId))
            Screens.SetText("rolename" .. nSlot, tRole.name .. "  Lv " .. tRole.level)
        end
    end
    XLog("[Sample] role selection shown")
end

-- The player's own role for the picked slot; the plates give their display
-- roles back first, since the selection state cleans those up when it ends.
function SelRole.Pick(nSlot)
    local tRole = tRoles[nSlot]
    if not tRole then
        XLog("[Sample] no role in slot " .. nSlot)
        return nil
    end
    for n = 1, SLOTS do
        local pView = View(n)
        if pView then pView:SetRole(nil) end
    end
    Screens.Hide("selrole")
    local pPlayer = XRole:Create()
    pPlayer:SetRoleID(tRole.roleId)
    pPlayer:SetTypeB(3)
    pPlayer:SetLevel(tRole.level)
    pPlayer:SetMaxHp(1200 + tRole.level * 40)
    pPlayer:SetHp(1200 + tRole.level * 40)
    pPlayer:SetMaxMp(300)
    pPlayer:SetMp(300)
    pPlayer:SetAttPhy(90 + tRole.level * 6)
    pPlayer:SetDefPhy(40 + tRole.level * 2)
    pPlayer:SetRoleName(tRole.name)
    Town.SetPlayer(pPlayer, tRole)
    return tRole
end
