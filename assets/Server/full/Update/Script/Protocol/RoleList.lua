-- The account's roles, as many as count says. The codec hands a repeated
-- record to the scripts from index 0; Flow takes a list from 1.
function OnRecv_RoleList(tMsg)
    local tRoles = {}
    for n = 1, tMsg.count do
        local tRole = tMsg.roles[n - 1]
        tRoles[n] = { roleId = tRole.roleId, level = tRole.level, name = tRole.name }
    end
    Flow.OnRoleList(tRoles)
end
