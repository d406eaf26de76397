-- The scripted run of the game states. The test calls the legs one after the
-- other; each leaves what it saw in the global `seen` for the test to check.
-- The start script (in the run's pack) notes the events in `got`.

local function Join(list) return table.concat(list, " ") end

-- The events noted since the last call, "<id>@<clock>" joined.
local function TakeEvents()
    local events = Join(got or {})
    got = {}
    return events
end

-- Frames of one tick until cond() holds, at most n of them.
local function Until(cond, n)
    for _ = 1, n do
        if cond() then return true end
        Frames(1)
    end
    return cond()
end

-- "true" when the state's load reached 255 within n frames, two frames on
-- for its entry event.
local function LoadedIn(n)
    local loaded = Until(function() return LoadPerc() == 255 end, n)
    Frames(2)
    return tostring(loaded)
end

-- Where the run touches: a point of the town's walk band, and one of the
-- stick's area below it (design units from the screen's top left).
local GROUND = {533, 400}
local STICK = {100, 550}
touches = {}

-- A touch's began and ended at the point; whether it was taken goes into
-- `touches` under the label.
local function Try(label, point)
    touches[label] = tostring(Touch("began", point[1], point[2]))
    Touch("ended", point[1], point[2])
end

local function State(n) return XGameStateManger:GetGameState(n) end
local function City() return XCityState:ToCityState(State(GS_CITY)) end
local function Dungeon() return XInstZoneState:ToIZState(State(GS_INSTZONE)) end
local function Place(role) return role:GetPosX() .. "," .. role:GetPosY() end

-- Start-up: the counter per frame against the ticks run, while the protocol
-- description loads (one tick a frame), then while the start script fails
-- (four ticks a frame), then once it loads.
function Login()
    seen = {held = {}, heldTicks = {}, failed = {}, failedTicks = {}, shown = {}}
    local t0 = Ticks()
    for _ = 1, 120 do
        Frames(1)
        seen.held[#seen.held + 1] = LoginCounter()
        seen.heldTicks[#seen.heldTicks + 1] = Ticks() - t0
    end
    seen.heldShown = LoginPercent()
    ProtocolReady()
    Frames(1)
    seen.ready = LoginCounter()
    local t1 = Ticks()
    for _ = 1, 70 do
        Frames(1, 4)
        seen.failed[#seen.failed + 1] = LoginCounter()
        seen.failedTicks[#seen.failedTicks + 1] = Ticks() - t1
        seen.shown[#seen.shown + 1] = LoginPercent()
    end
    READY = 1
    Frames(1)
    seen.done = LoginCounter()
    Frames(3)
    seen.events = TakeEvents()
    for k, v in pairs(seen) do
        if type(v) == "table" then seen[k] = Join(v) end
    end
end

-- The publisher's login from another thread: its event once, and the start
-- script's handler takes the game to the role selection.
function SdkLogin()
    seen = {}
    LoginFromThread("acc-7", string.rep("t", 300))
    Frames(1)
    seen.first = TakeEvents()
    seen.state = XGameStateManger:GetCurrState()
    Frames(3)
    seen.later = TakeEvents()
end

-- The role selection, entered by the login's handler: the four display roles
-- and "screen ready" once, one tick a frame; then entered again with ticks
-- that catch up past the load before any frame is drawn.
function SelectRole()
    seen = {percents = {}}
    Until(function()
        seen.percents[#seen.percents + 1] = LoadPerc()
        return LoadPerc() == 255
    end, 200)
    Frames(5)
    seen.steady = TakeEvents()
    local select = XSelRoleState:ToSelRoleState(State(GS_SELECTROLE))
    local ids = {}
    for i = 0, 4 do
        local role = select:GetRoleByID(i)
        ids[#ids + 1] = role and role:GetRoleId() or "nil"
    end
    seen.ids = Join(ids)
    seen.percents = Join(seen.percents)

    XGameStateManger:ChangeState(GS_SELECTROLE)
    seen.again = LoadPerc()
    Try("selection loading", GROUND)
    Frames(1, 30)
    seen.caughtUp = LoadPerc()
    seen.caughtUpEvents = TakeEvents()
    Frames(5)
    seen.afterCatchUp = TakeEvents()
end

-- A pooled role of the run.
local function NewRole(id, typeB, typeC, x)
    local role = XRole:Create()
    role:SetRoleID(id)
    role:SetTypeB(typeB)
    role:SetTypeC(typeC)
    role:SetMaxHp(100)
    role:SetHp(100)
    role:SetPosition(x, 150, 0)
    return role
end

-- Town 2 entered with a new player of role 1 standing at x, its map's
-- controlled role, with MP 50 of 50 and `companions` (0-2) pets beside it.
local function EnterTown(x, companions)
    City():SetMapId(2)
    XGameStateManger:ChangeState(GS_CITY)
    local map = City():GetMap()
    hero = NewRole(1, 3, 0, x)
    hero:SetMaxMp(50)
    hero:SetMp(50)
    map:AddRole(hero)
    map:SetControl(hero)
    pets = {}
    for i = 1, companions do
        pets[i] = NewRole(2, 2, i, x)
        map:AddRole(pets[i])
        hero:SetRoleElf(i, pets[i])
    end
end

-- The town: the player and its two companions join the map while it loads.
-- The position reports: the first check reports where the player stands, the
-- player moves once then, and the next report waits for 2,000 ms to have
-- passed; no move, no report after it. Then the activity table's roles, and
-- touches on the ground and on the stick's area.
function Town()
    seen = {}
    local moved = false
    OnNoted = function(id)
        if id == 1 and not moved then
            moved = true
            hero:SetPosition(800, 150, 0)
        end
    end
    EnterTown(777, 2)
    Try("town loading", GROUND)
    seen.loaded = tostring(Until(function() return LoadPerc() == 255 end, 200))
    local t0 = Clock()
    Until(function() return Clock() > t0 + 7000 end, 1000)
    OnNoted = nil
    seen.events = TakeEvents()

    seen.activity = XGameStateManger:GetActivityRoleID("Table/Activity.xls", 0x20) .. " " ..
        XGameStateManger:GetActivityRoleID("Table/Activity.xls", 0x01) .. " " ..
        XGameStateManger:GetActivityRoleID("Table/Activity.xls", 0)

    Try("town stick", STICK)
    Try("town loaded", GROUND)
    XGameStateManger:SetCityTouch(0)
    Try("town switched off", GROUND)
    XGameStateManger:SetCityTouch(255)
    Frames(1)
end

-- The dungeon of zone 10 from the town: the player at the zone's start with
-- HP and MP refilled, the companions beside it; then the load one tick a
-- frame as "<percent>:<monsters on the map>:<entry events so far>", and the
-- loading window's bar and visibility, until three frames have seen it loaded.
function EnterDungeon()
    seen = {frames = {}}
    hero:SetHp(40)
    hero:SetMp(5)
    seen.townPlace = Place(hero)
    Dungeon():SetIZId(10)
    XGameStateManger:ChangeState(GS_INSTZONE)
    seen.state = XGameStateManger:GetCurrState()
    seen.hero = Place(hero) .. " " .. hero:GetHp() .. "/" .. hero:GetMaxHp() .. " " ..
        hero:GetMp() .. "/" .. hero:GetMaxMp()
    seen.pets = Place(pets[1]) .. " " .. Place(pets[2])
    Try("dungeon loading", STICK)
    local entered = 0
    OnNoted = function(id) if id == 7 then entered = entered + 1 end end
    seen.loading = {}
    local after = 0
    for _ = 1, 100 do
        Frames(1)
        seen.loading[#seen.loading + 1] = LoadPerc() .. ":" .. Loading()
        seen.frames[#seen.frames + 1] = LoadPerc() .. ":" .. MapObjects(20) .. ":" .. entered
        if LoadPerc() == 255 then after = after + 1 end
        if after == 3 then break end
    end
    OnNoted = nil
    Try("dungeon loaded", STICK)
    seen.frames = Join(seen.frames)
    seen.loading = table.concat(seen.loading, ",")
    seen.events = TakeEvents()
end

-- Back to the town: the player where it left, with no report for that
-- placement.
function BackToTown()
    seen = {}
    XGameStateManger:ChangeState(GS_CITY)
    seen.state = XGameStateManger:GetCurrState()
    seen.hero = Place(hero) .. " " .. hero:GetHp() .. "/" .. hero:GetMaxHp()
    seen.pets = Place(pets[1]) .. " " .. Place(pets[2])
    seen.onTown = tostring(City():GetMap() == XGameStateManger:GetCurrMap())
    local t0 = Clock()
    Until(function() return Clock() > t0 + 4500 end, 1000)
    seen.events = TakeEvents()
end

-- Edition 100: the dungeon entered with an avatar of role 3 standing at 640.
local function EnterWithAvatar()
    SetEdition(100)
    avatar = NewRole(3, 3, 0, 640)
    Dungeon():SetPlayerAvatar(avatar)
    XGameStateManger:ChangeState(GS_INSTZONE)
end

-- Edition 100: an avatar plays the dungeon in the player's place, and the
-- player comes back to the town's control afterwards.
function AvatarRun()
    seen = {}
    EnterWithAvatar()
    seen.avatar = Place(avatar) .. " " .. tostring(Dungeon():GetPlayerAvatar() ~= nil)
    seen.pets = Place(pets[1]) .. " " .. Place(pets[2])
    seen.loaded = LoadedIn(200)
    XGameStateManger:ChangeState(GS_CITY)
    seen.back = LoadedIn(200)
    seen.hero = Place(hero)
    Try("town stick hidden in edition 100", STICK)
    XGameStateManger:SetShowJoystick(0, true)
    Try("town stick in edition 100", STICK)
    seen.avatarAfter = tostring(Dungeon():GetPlayerAvatar())
    seen.events = TakeEvents()
    SetEdition(0)
end

-- The reload, asked for from an avatar's dungeon in edition 100 (where it
-- comes at once): its event, every map gone, the state number kept, no
-- avatar left; then the town and the dungeon once more with a new player,
-- who plays the dungeon itself.
function Reload()
    seen = {}
    EnterWithAvatar()
    seen.entered = LoadedIn(200)
    TakeEvents()
    XGameStateManger:OnReLoadGame()
    hero, pets, avatar = nil, nil, nil
    SetEdition(0)
    seen.events = TakeEvents()
    seen.state = XGameStateManger:GetCurrState()
    seen.map = tostring(XGameStateManger:GetCurrMap())
    seen.objects = MapObjects()
    seen.town = tostring(City():GetMap())
    seen.avatar = tostring(Dungeon():GetPlayerAvatar())
    Frames(3)

    EnterTown(500, 0)
    seen.townLoaded = LoadedIn(200)
    XGameStateManger:ChangeState(GS_INSTZONE)
    seen.dungeonHero = Place(hero) .. " " .. MapObjects(1) .. " " .. MapObjects(3)
    seen.dungeon = LoadedIn(200)
    XGameStateManger:ChangeState(GS_CITY)
    seen.back = LoadedIn(200)
    seen.hero = Place(hero)
    seen.after = TakeEvents()
end
