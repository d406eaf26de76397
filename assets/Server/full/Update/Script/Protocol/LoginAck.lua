-- The server's answer to the login: 0 is accepted.
function OnRecv_LoginAck(tMsg)
    if tMsg.result ~= 0 then
        Flow.OnLoginRefused(tMsg.result)
        return
    end
    Flow.OnLoginOk(tMsg.account)
end
