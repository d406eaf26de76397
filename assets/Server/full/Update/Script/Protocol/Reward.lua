-- The server's reward for a stage's result; over is 255 for the dungeon's last.
function OnRecv_Reward(tMsg)
    Flow.OnReward(tMsg.stage, tMsg.over, tMsg.gold)
end
