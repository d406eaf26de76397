-- The layouts of the sample's screens and the little they share: which layer a
-- screen goes to and how it is shown or hidden by its name.
Screens = {}

Screens.Layouts = {
    "UI/Loading.xml",
    "UI/Login.xml",
    "UI/SelRole.xml",
    "UI/Town.xml",
    "UI/Dungeon.xml",
}

-- The layers the screens use: the scene panels below, the top bar above them.
Screens.LAYER_SCENE = 1
Screens.LAYER_BAR = 2

function Screens.Show(szName, nLayer)
    local pWnd = XUIManger:GetWindow(szName)
    if not pWnd then
        XLog("[Sample] no window named " .. szName)
        return nil
    end
    pWnd:SetLayer(nLayer)
    XUIManger:ShowWindow(pWnd, true)
    return pWnd
end

function Screens.Hide(szName)
    local pWnd = XUIManger:GetWindow(szName)
    if pWnd then XUIManger:ShowWindow(pWnd, false) end
end

-- Sets the UTF-8 text of the label registered under szName.
function Screens.SetText(szName, szText)
    local pWnd = XUIManger:GetWindow(szName)
    if pWnd then XLabel:ToLabel(pWnd):setText(szText) end
end

-- Runs fn when the button registered under szName is clicked.
function Screens.OnClick(szName, fn)
    local pWnd = XUIManger:GetWindow(szName)
    if not pWnd then return end
    RegEvent(BUTTON_CLICK, function()
        XLog("[Sample] " .. szName .. " clicked")
        XSoundManager:PlaySoundByID(3) -- the click
        fn()
    end, pWnd:GetObjGuid())
end
