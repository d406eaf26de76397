-- The login screen: the game's name, the server and the way in. Its button
-- logs in; the server's answer moves on to the role selection.
Login = {}

function Login.Hook()
    RegEvent(EVENT_SDKLOGIN_SUC, function(szAccount, szToken)
        XLog("[Sample] the publisher's login arrived")
    end)
    Screens.OnClick("loginenter", function() Flow.Login() end)
end

function Login.Show()
    Screens.Show("login", Screens.LAYER_SCENE)
    XLog("[Sample] login screen shown")
end

-- The line under the button that says why the game is back at the login.
function Login.SetNote(szText)
    Screens.SetText("loginnote", szText)
end
