-- The server's answer to the request for a dungeon: 0 lets the player into
-- the zone it names.
function OnRecv_EnterDungeon(tMsg)
    if tMsg.result ~= 0 then
        Flow.OnDungeonRefused(tMsg.zoneId, tMsg.result)
        return
    end
    Flow.OnEnterDungeon(tMsg.zoneId)
end
