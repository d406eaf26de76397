-- The way into the game, one step a function: log in, the role list, the role
-- picked, the town entered, the dungeon entered, its result and the way back.
-- Each step is what the game server's answer calls (the handlers in
-- Update/Script/Protocol); until the sample has its server,
-- Flow.Start plays the answers itself, one after another on script timers;
-- the screens' buttons call the same steps, and a step only acts once, at its
-- turn.
Flow = {}

-- The step the flow waits for: "login", "roles", "town", then in turn
-- "dungeon", "result" and "leave" for every visit to the dungeon.
local szAwaited = "login"

local function Turn(szStep, szNext)
    if szAwaited ~= szStep then return false end
    szAwaited = szNext
    return true
end

-- Seconds the offline answers wait, so each screen can be seen.
local SHOW_LOGIN = 1.5
local SHOW_ROLES = 2.0
local ANSWER_DELAY = 0.5
local SHOW_RESULT = 2.0

-- The roles of the sample account: role id (its class), level, name.
Flow.Roles = {
    { roleId = 0, level = 12, name = "Aldric" },
    { roleId = 1, level = 9, name = "Brenna" },
    { roleId = 2, level = 15, name = "Corvin" },
    { roleId = 3, level = 7, name = "Dara" },
}

-- The town and where the player arrives; back from the dungeon, by the
-- lantern keeper.
Flow.TOWN = 1
Flow.TOWN_X = 520
Flow.TOWN_Y = 150
Flow.KEEPER_X = 970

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
    if not Turn("town", "dungeon") then return end
    Town.Enter(nMapId, nX, nY)
end

-- The player reached the lantern keeper, who sends it to his dungeon: the
-- server is asked to let it in.
function Flow.OnKeeperReached()
    if szAwaited ~= "dungeon" then return end
    XLog("[Sample] the lantern keeper sends the player to the old docks")
    RegS_Timer(ANSWER_DELAY, function() Flow.OnEnterDungeon(Dungeon.ZONE) end)
end

-- The server let the player into zone nZone.
function Flow.OnEnterDungeon(nZone)
    if not Turn("dungeon", "result") then return end
    Dungeon.Enter(nZone, Town.GetPlayer())
end

-- The last stage is down: the server is told, and answers with the result.
function Flow.OnDungeonCleared(nZone)
    if szAwaited ~= "result" then return end
    RegS_Timer(ANSWER_DELAY, function() Flow.OnStageResult(nZone, 100) end)
end

-- The server's result of zone nZone: the gold won is shown, then the player
-- leaves for town.
function Flow.OnStageResult(nZone, nGold)
    if not Turn("result", "leave") then return end
    XLog("[Sample] dungeon " .. nZone .. " won, gold +" .. nGold)
    Dungeon.ShowResult(nGold)
    RegS_Timer(SHOW_RESULT, function() Flow.OnLeaveDungeon(Flow.TOWN, Flow.KEEPER_X, Flow.TOWN_Y) end)
end

-- Back to the town the server names, where it places the player.
function Flow.OnLeaveDungeon(nMapId, nX, nY)
    if not Turn("leave", "dungeon") then return end
    XLog("[Sample] back to town " .. nMapId)
    Dungeon.Leave(Town.GetPet())
    Town.Enter(nMapId, nX, nY)
end
