-- The server places the player in a town.
function OnRecv_EnterCity(tMsg)
    Flow.OnEnterCity(tMsg.mapId, tMsg.x, tMsg.y)
end
