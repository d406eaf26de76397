-- The way into the game, one step a function: log in, the role list, the role
-- picked, the town entered. Each step is what the game server's answer calls
-- (the handlers in Update/Script/Protocol); until the sample has its server,
-- Flow.Start plays the answers itself, one after another on script timers;
-- the screens' buttons call the same steps, and a step only acts once, at its
-- turn.
Flow = {}

-- The step the flow waits for: "login", "roles", "town", then "done".
local szAwaited = "login"

local function Turn(szStep, szNext)
    if szAwaited ~= szStep then return false end
    szAwaited = szNext
    return true
end

-- Seconds the offline answers wait, so each screen can be seen.
local SHOW_LOGIN = 1.5
local SHOW_ROLES = 2.0

-- The roles of the sample account: role id (its class), level, name.
Flow.Roles = {
    { roleId = 0, level = 12, name = "Aldric" },
    { roleId = 1, level = 9, name = "Brenna" },
    { roleId = 2, level = 15, name = "Corvin" },
    { roleId = 3, level = 7, name = "Dara" },
}

-- The town and where the player arrives.
Flow.TOWN = 1
Flow.TOWN_X = 520
Flow.TOWN_Y = 150

function Flow.Start()
    XLog("[Sample] offline: the answers are played by the script")
    RegS_Timer(SHOW_LOGIN, function() Flow.OnLoginOk(1) end)
end

-- The server took the login: the role list comes next.
function Flow.OnLoginOk(nAccount)
    if not Turn("login", "roles") then return end
    XLog("[Sample] logged in as account " .. nAccount)
    Flow.OnRoleList(Flow.Roles)
end

-- The account's roles: the selection screen shows them.
function Flow.OnRoleList(tRoles)
    XLog("[Sample] " .. #tRoles .. " roles, to the role selection")
    SelRole.SetRoles(tRoles)
    XGameStateManger:ChangeState(GS_SELECTROLE)
end

-- The selection screen is up: the offline player picks the first role.
function Flow.OnSelectShown()
    RegS_Timer(SHOW_ROLES, function() Flow.OnRolePicked(1) end)
end

-- A role was picked: the player enters the town with it.
function Flow.OnRolePicked(nSlot)
    if szAwaited ~= "roles" then return end
    local tRole = SelRole.Pick(nSlot)
    if not tRole then return end
    szAwaited = "town"
    XLog("[Sample] picked " .. tRole.name)
    Flow.OnEnterCity(Flow.TOWN, Flow.TOWN_X, Flow.TOWN_Y)
end

-- The server placed the player in a town.
function Flow.OnEnterCity(nMapId, nX, nY)
    if not Turn("town", "done") then return end
    Town.Enter(nMapId, nX, nY)
end
