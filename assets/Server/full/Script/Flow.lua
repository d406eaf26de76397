-- The way into the game against the game server, one step a function: the
-- connection, the login, the role list, the role picked, the town entered,
-- the dungeon entered, its stages' results and the way back. The client's
-- steps send a message; the server's answers (the handlers in
-- Update/Script/Protocol) call the next step. A step only acts once, at its
-- turn, so a second click or a stray answer changes nothing. Once the
-- server is lost the game starts over at the login screen, whose button
-- connects again; a reconnect logs in again at once.
Flow = {}

-- The step the flow waits for: "connecting" while the connection is tried,
-- "enter" (the login button), "login", "roles", "pick", "town", then in turn
-- "dungeon", "entering", "fight", "result", "leave" and "back" for every
-- visit to the dungeon. Nothing is awaited while there is no connection.
local szAwaited = nil

local function Turn(szStep, szNext)
    if szAwaited ~= szStep then return false end
    szAwaited = szNext
    return true
end

-- Seconds the dungeon's result stays up before the player leaves.
local SHOW_RESULT = 2.0

-- The stage result that ends the dungeon.
Flow.LAST_STAGE = 255

-- The sample account's login.
local ACCOUNT = "sample"
local TOKEN = ""

-- The game server in use, the first of the server list: its name, host and
-- port; nil until Flow.Start has read the list.
Flow.Server = nil

-- Heartbeats sent since the login; none before it.
local nHeartbeats = 0
local bLoggedIn = false

-- The screens of the game behind the login screen.
local GAME_SCREENS = { "selrole", "townbar", "izbar", "izresult" }

function Flow.Hook()
    -- The connection failed: there is no login to wait for, the button tries again.
    RegEvent(CONNECTSERVER_FAILD, function()
        if szAwaited ~= "connecting" then return end
        szAwaited = nil
        XLog("[Sample] the game server cannot be reached")
        Login.SetNote("The game server cannot be reached.")
    end)
    -- Asked for every 30 s once switched on, and when the game goes to the
    -- background or comes back.
    RegEvent(HEARTBEAT_REQ, function()
        if not bLoggedIn then return end
        nHeartbeats = nHeartbeats + 1
        lua_XSendMessage(MSG_HEARTBEAT, { tick = nHeartbeats })
    end)
end

-- The first row of the server list the update downloaded.
local function FirstServer()
    for nRow = 1, XMaxRowID("SvrLst") or 0 do
        local tRow = XTable("SvrLst", nRow)
        if tRow then return tRow end
    end
    return nil
end

-- Connects to Flow.Server; once it is open the login button logs in.
local function Connect()
    local tServer = Flow.Server
    XLog("[Sample] connecting to " .. tServer.name .. " at " .. tServer.host .. ":" .. tServer.port)
    szAwaited = "connecting"
    -- A failure raises CONNECTSERVER_FAILD before this returns.
    ConnectToServer(tServer.host, tServer.port)
    if not Turn("connecting", "enter") then return end
    -- After a lost session the game is still offline, and would miss the next
    -- drop: the new connection takes it back online.
    if IsOffLine() ~= 0 then XGameStateManger:OnNetReLoadSucc() end
end

-- Connects to the first server of the list.
function Flow.Start()
    local tRow = FirstServer()
    if not tRow then
        XLog("[Sample] the server list names no game server")
        return
    end
    Flow.Server = { name = tRow.szName, host = tRow.szHost, port = tRow.wPort }
    Connect()
end

-- The login button: the server is asked to log the account in; without a
-- connection, the server is connected to first.
function Flow.Login()
    if szAwaited == nil and Flow.Server then
        Login.SetNote("")
        Connect()
    end
    if not Turn("enter", "login") then return end
    lua_XSendMessage(MSG_LOGIN_REQ, { account = ACCOUNT, token = TOKEN })
end

-- The session is over: the game goes back to the login screen without what
-- it left (its screens, the player and the pet, the login and its
-- heartbeats), and nothing is awaited until the button connects again.
function Flow.Restart()
    szAwaited = nil
    bLoggedIn = false
    nHeartbeats = 0
    for _, szScreen in ipairs(GAME_SCREENS) do
        Screens.Hide(szScreen)
    end
    Town.Reset()
    if XGameStateManger:GetCurrState() ~= GS_LOGIN then
        XGameStateManger:ChangeState(GS_LOGIN)
    end
    Login.Show()
end

-- The connection came back, but to a new session of the server's, which
-- knows no login: the game starts over and logs in again at once, and the
-- server's role list takes the player to the role selection. A player still
-- at the login screen just logs in there.
function Flow.Relogin()
    if szAwaited == "enter" then return end
    Flow.Restart()
    szAwaited = "enter"
    Flow.Login()
end

-- The server took the login: the heartbeat starts, the role list comes next.
function Flow.OnLoginOk(nAccount)
    if not Turn("login", "roles") then return end
    XLog("[Sample] logged in as account " .. nAccount)
    bLoggedIn = true
    XGameStateManger:SetHEARTBEAT_REQ(255)
end

-- The server refused the login: the button may try again.
function Flow.OnLoginRefused(nResult)
    if not Turn("login", "enter") then return end
    XLog("[Sample] the login was refused: " .. nResult)
end

-- The account's roles: the selection screen shows them.
function Flow.OnRoleList(tRoles)
    if not Turn("roles", "pick") then return end
    XLog("[Sample] " .. #tRoles .. " roles, to the role selection")
    SelRole.SetRoles(tRoles)
    XGameStateManger:ChangeState(GS_SELECTROLE)
end

-- A role was picked: the server is told, and places the player in a town.
function Flow.OnRolePicked(nSlot)
    if szAwaited ~= "pick" then return end
    local tRole = SelRole.Pick(nSlot)
    if not tRole then return end
    szAwaited = "town"
    XLog("[Sample] picked " .. tRole.name)
    lua_XSendMessage(MSG_PICK_ROLE, { slot = nSlot })
end

-- The server placed the player in a town: after the role was picked, or out
-- of the dungeon.
function Flow.OnEnterCity(nMapId, nX, nY)
    if Turn("back", "dungeon") then
        XLog("[Sample] back to town " .. nMapId)
        Dungeon.Leave(Town.GetPet())
    elseif not Turn("town", "dungeon") then
        return
    end
    Town.Enter(nMapId, nX, nY)
end

-- The player reached the lantern keeper, who sends it to his dungeon: the
-- server is asked to let it in.
function Flow.OnKeeperReached()
    if not Turn("dungeon", "entering") then return end
    XLog("[Sample] the lantern keeper sends the player to the old docks")
    lua_XSendMessage(MSG_ENTER_DUNGEON_REQ, { zoneId = Dungeon.ZONE })
end

-- The server let the player into zone nZone.
function Flow.OnEnterDungeon(nZone)
    if not Turn("entering", "fight") then return end
    Dungeon.Enter(nZone, Town.GetPlayer())
end

-- The server kept the player out: the keeper may be asked again.
function Flow.OnDungeonRefused(nZone, nResult)
    if not Turn("entering", "dungeon") then return end
    XLog("[Sample] zone " .. nZone .. " refused: " .. nResult)
end

-- A stage is down (nOver Flow.LAST_STAGE for the dungeon's last): the server
-- is told with the damage its fight dealt, and answers with a reward.
function Flow.OnStageCleared(nStage, nOver, nDamage)
    if szAwaited ~= "fight" then return end
    if nOver == Flow.LAST_STAGE then szAwaited = "result" end
    lua_XSendMessage(MSG_STAGE_RESULT, { stage = nStage, over = nOver, damage = nDamage })
end

-- The server's reward for a stage; the last one's is the dungeon's result:
-- the gold won is shown, then the player leaves for town.
function Flow.OnReward(nStage, nOver, nGold)
    if nOver ~= Flow.LAST_STAGE then
        if szAwaited == "fight" or szAwaited == "result" then
            XLog("[Sample] stage " .. nStage .. " rewarded, gold +" .. nGold)
        end
        return
    end
    if not Turn("result", "leave") then return end
    local nZone = Dungeon.GetZone()
    XLog("[Sample] dungeon " .. nZone .. " won, gold +" .. nGold)
    Dungeon.ShowResult(nGold)
    RegS_Timer(SHOW_RESULT, function() Flow.Leave(nZone) end)
end

-- The result was seen: the server is asked to let the player out.
function Flow.Leave(nZone)
    if not Turn("leave", "back") then return end
    lua_XSendMessage(MSG_LEAVE_DUNGEON, { zoneId = nZone })
end
