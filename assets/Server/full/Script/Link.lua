-- The link to the game server once the flow has it open (Flow.Server, with
-- the heartbeat on from the login): when the open connection drops
-- (RECONNECT_EVENT), one retry to the same server follows after a short
-- pause, inside the game's reconnect window; it either takes the game back
-- online, where the flow logs in again, or gives up. Giving up, or the window
-- running out (both DISCONNECT_EVENT), leaves the game for the login screen
-- with a notice there; its button connects again.
-- That line says ERROR, so that a run's report lists it among its error
-- lines, where whoever reads a run looks first for what went wrong.
Link = {}

local bRefused = false

-- Seconds before the retry, well inside the 3 second reconnect window.
local RETRY_AFTER = 1.0
-- IsOffLine() while the game waits for a reconnect.
local RECONNECTING = 254

local function Where()
    local tServer = Flow.Server
    if not tServer then return "(none)" end
    return tServer.host .. ":" .. tServer.port
end

function Link.Hook()
    RegEvent(CONNECTSERVER_FAILD, function() bRefused = true end)
    RegEvent(RECONNECT_EVENT, function() Link.OnDropped() end)
    RegEvent(DISCONNECT_EVENT, function() Link.OnGone() end)
end

-- The server the flow used, again: true when the connection is open.
-- ConnectToServer blocks for the attempt and raises CONNECTSERVER_FAILD
-- inside it when the server cannot be reached.
local function Reopen()
    local tServer = Flow.Server
    if not tServer then return false end
    bRefused = false
    ConnectToServer(tServer.host, tServer.port)
    return not bRefused
end

function Link.OnDropped()
    XLog("[Sample] the connection to the game server at " .. Where() .. " dropped, reconnecting")
    RegS_Timer(RETRY_AFTER, function() Link.Retry() end)
end

function Link.Retry()
    -- The window may have run out meanwhile: then the game is offline already.
    if IsOffLine() ~= RECONNECTING then return end
    if Reopen() then
        XGameStateManger:OnNetReLoadSucc()
        XLog("[Sample] reconnected to the game server at " .. Where())
        Flow.Relogin()
        return
    end
    XLog("[Sample] the reconnect to the game server at " .. Where() .. " failed")
    XGameStateManger:OnNetReLoadFaild()
end

-- The link is lost for good: back to the login screen, which says why.
function Link.OnGone()
    XLog("[Sample] ERROR: the game server at " .. Where() .. " is gone, back to the login screen")
    Flow.Restart()
    Login.SetNote("The game server is gone.")
end
