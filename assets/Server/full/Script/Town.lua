-- The town: the player arrives where the server placed it with its pet and
-- the bar names the town and the player. A touch on the lantern keeper runs
-- the player up to him, and he sends it to the dungeon.
Town = {}

local pPlayer = nil
local pPet = nil
local tInfo = nil
local nArriveX, nArriveY = 0, 0

-- The pet's role, its AI row and the kind (TypeB) of a pet.
local PET_ROLE = 30
local PET_AI = 4
local PET_KIND = 2

function Town.Hook()
    RegEvent(CITYENTER, function() Town.OnEntered() end)
    RegEvent(CITY_TOUCH_NPC, function() Flow.OnKeeperReached() end)
end

function Town.GetPlayer()
    return pPlayer
end

-- The wisp, made once: it follows the player as its first pet.
function Town.GetPet()
    if pPet then return pPet end
    pPet = XRole:Create()
    pPet:SetRoleID(PET_ROLE)
    pPet:SetTypeA(1)
    pPet:SetTypeB(PET_KIND)
    pPet:SetTypeC(1)
    pPet:SetMaxHp(1)
    pPet:SetHp(1)
    pPet:SetAI(PET_AI, true)
    pPet:SetAITarget(pPlayer)
    return pPet
end

-- The session is over: the player and its pet leave the map they are on,
-- and the next role picked gets a pet of its own.
function Town.Reset()
    local pMap = XGameStateManger:GetCurrMap()
    if pMap then
        if pPet then pMap:DelRole(pPet) end
        if pPlayer then pMap:DelRole(pPlayer) end
    end
    pPlayer, pPet, tInfo = nil, nil, nil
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
    pMap:AddRole(Town.GetPet())
    pPet:SetPosition(nArriveX - 80, nArriveY, 0)
    Screens.Show("townbar", Screens.LAYER_BAR)
    Screens.SetText("playername", tInfo.name .. "  Lv " .. tInfo.level)
    XLog("[Sample] in town " .. XCityState:ToCityState(XGameStateManger:GetGameState(GS_CITY)):GetMapId())
end
