-- The sample edition's start script. It loads the window sheet and every layout,
-- hooks the screens to the game's events and starts the way into the game. The
-- login state calls GameScript.OnLoad once a tick until it returns non-zero.

-- Modules are found in the packs by their path: require "Script.Flow" reads
-- Script/Flow.lua.
package.path = "?.lua"

require "Script.Screens"
require "Script.Flow"
require "Script.Login"
require "Script.SelRole"
require "Script.Town"
require "Script.Dungeon"
require "Script.Link"

GameScript = {}

local bReady = false

-- Once: the sheet, the layouts and the event hooks. Any failure is logged and
-- retried on the next call, so the login screen stays until the data is there.
local function Prepare()
    if not XUIManger:LoadImage("UI/ui.plist") then
        XLog("[Sample] the window sheet UI/ui.plist did not load")
        return false
    end
    for _, szLayout in ipairs(Screens.Layouts) do
        if not XUIManger:InitByXml(szLayout) then
            XLog("[Sample] the layout " .. szLayout .. " did not load")
            return false
        end
    end
    Flow.Hook()
    Login.Hook()
    SelRole.Hook()
    Town.Hook()
    Dungeon.Hook()
    Link.Hook()
    return true
end

function GameScript.OnLoad()
    if bReady then return 1 end
    if not Prepare() then return 0 end
    bReady = true
    XLog("[Sample] start script ready")
    Login.Show()
    Flow.Start()
    return 1
end
