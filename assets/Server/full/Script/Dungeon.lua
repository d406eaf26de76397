-- The instance dungeon: the player and the wisp fight the old docks' stages,
-- the top bar names the stage and switches the auto-battle, and each stage's
-- end goes to the flow with the damage its fight dealt; the flow reports it to
-- the server, shows the result and goes back to town.
Dungeon = {}

-- The zone the lantern keeper sends the player to.
Dungeon.ZONE = 1

local pPlayer = nil
local bAuto = false
local nStage = 1
local nDamage = 0  -- dealt in the stage being fought, as the map reports it

-- The gesture pad's four swipes (left, right, up, down) and the skill slot
-- each one uses: the sweep sideways, the rising cut up and down.
local SWIPE_SLOTS = { 0, 0, 1, 1 }

function Dungeon.Hook()
    RegEvent(CITYIZMAP, function() Dungeon.OnLoaded() end)
    RegEvent(EVENTS_GOGOGO, function(nWhat) Dungeon.OnGo(nWhat) end)
    RegEvent(EVENTS_ATTACK, function(nSum) nDamage = nDamage + nSum end)
    RegEvent(IZ_LASTSTAGEFINISH, function() Dungeon.OnFinished() end)
    RegEvent(IZ_ONDEAD, function() XLog("[Sample] the player fell in the dungeon") end)
    Screens.OnClick("izauto", function() Dungeon.SetAuto(not bAuto) end)
end

local function IZState()
    return XInstZoneState:ToIZState(XGameStateManger:GetGameState(GS_INSTZONE))
end

-- The player (with its pet) goes into zone nZone.
function Dungeon.Enter(nZone, pRole)
    pPlayer = pRole
    bAuto = false
    nStage = 1
    nDamage = 0
    Screens.Hide("townbar")
    IZState():SetIZId(nZone)
    XGameStateManger:ChangeState(GS_INSTZONE)
end

-- The dungeon has loaded: the player's two skills go on the pad's swipes.
function Dungeon.OnLoaded()
    for nDir, nSlot in ipairs(SWIPE_SLOTS) do
        XRole:setSKillPosByDir(nDir - 1, nSlot)
    end
    pPlayer:SetSkillLvl(0, 1)
    pPlayer:SetSkillLvl(1, 1)
    Screens.Show("izbar", Screens.LAYER_BAR)
    Dungeon.ShowStage()
    XLog("[Sample] in dungeon " .. IZState():GetIZId())
end

function Dungeon.GetZone()
    return IZState():GetIZId()
end

-- The stage just fought goes to the flow with its damage, which starts anew.
local function StageOver(nOver)
    Flow.OnStageCleared(nStage, nOver, nDamage)
    nDamage = 0
end

function Dungeon.ShowStage()
    Screens.SetText("izstage", "Stage " .. nStage .. " / 3")
end

-- A stage's monsters are down (1) or the player walked into the next one (0).
function Dungeon.OnGo(nWhat)
    if nWhat ~= 1 then return end
    StageOver(0)
    nStage = nStage + 1
    XLog("[Sample] stage cleared, on to stage " .. nStage)
    Dungeon.ShowStage()
end

function Dungeon.SetAuto(bOn)
    bAuto = bOn
    if bOn then
        pPlayer:UsePlayerAI()
    else
        pPlayer:ResetPAI()
    end
    XLog("[Sample] auto-battle " .. (bOn and "on" or "off"))
end

-- The last stage is cleared: the auto-battle stops and the flow reports it.
function Dungeon.OnFinished()
    if bAuto then Dungeon.SetAuto(false) end
    XLog("[Sample] the old docks are cleared")
    StageOver(Flow.LAST_STAGE)
end

function Dungeon.ShowResult(nGold)
    Screens.SetText("izresultgold", "Gold +" .. nGold)
    Screens.Show("izresult", Screens.LAYER_SCENE)
end

-- Out of the dungeon: its screens go, and the player and its pet leave the
-- dungeon's map, so that the town's map can take them back.
function Dungeon.Leave(pPet)
    Screens.Hide("izresult")
    Screens.Hide("izbar")
    local pMap = XGameStateManger:GetCurrMap()
    if not pMap then return end
    pMap:DelRole(pPet)
    pMap:DelRole(pPlayer)
end
