-- The server's heartbeat answer: the line is alive, nothing to do.
function OnRecv_Heartbeat(tMsg)
end
