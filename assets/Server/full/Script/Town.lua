-- The town: the player arrives where the server placed it, the bar names the
-- town and the player, and the player walks along the quay to the lantern keeper.
Town = {}

local pPlayer = nil
local tInfo = nil
local nArriveX, nArriveY = 0, 0

-- Seconds after arriving before the walk, and how far it goes.
local WALK_AFTER = 1.0
local WALK_DX = 450

function Town.Hook()
    RegEvent(CITYENTER, function() Town.OnEntered() end)
end

function Town.SetPlayer(pRole, tRole)
    pPlayer = pRole
    tInfo = tRole
end

function Town.Enter(nMapId, nX, nY)
    nArriveX, nArriveY = nX, nY
    local pTown = XCityState:ToCityState(XGameStateManger:GetGameState(GS_CITY))
    pTown:SetMapId(nMapId)
    XGameStateManger:ChangeState(GS_CITY)
end

-- The town has loaded: the player steps onto it.
function Town.OnEntered()
    local pMap = XGameStateManger:GetCurrMap()
    if not pMap or not pPlayer then
        XLog("[Sample] the town has no map or no player")
        return
    end
    pMap:AddRole(pPlayer)
    pMap:SetControl(pPlayer)
    pPlayer:SetPosition(nArriveX, nArriveY, 0)
    Screens.Show("townbar", Screens.LAYER_BAR)
    Screens.SetText("playername", tInfo.name .. "  Lv " .. tInfo.level)
    XLog("[Sample] in town " .. XCityState:ToCityState(XGameStateManger:GetGameState(GS_CITY)):GetMapId())
    RegS_Timer(WALK_AFTER, function()
        pPlayer:MoveTo(nArriveX + WALK_DX, nArriveY, true)
    end)
end
