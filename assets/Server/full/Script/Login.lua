-- The login screen: the game's name, the server and the way in. The server's
-- login answer (or the offline flow) moves on to the role selection.
Login = {}

function Login.Hook()
    RegEvent(EVENT_SDKLOGIN_SUC, function(szAccount, szToken)
        XLog("[Sample] the publisher's login arrived")
    end)
    -- Offline the button logs in at once; with the server it will send the login.
    Screens.OnClick("loginenter", function() Flow.OnLoginOk(1) end)
end

function Login.Show()
    Screens.Show("login", Screens.LAYER_SCENE)
    XLog("[Sample] login screen shown")
end
