-- The account's roles, as many as count says.
function OnRecv_RoleList(tMsg)
    local tRoles = {}
    for n = 1, tMsg.count do
        local tRole = tMsg.roles[n]
        tRoles[n] = { roleId = tRole.roleId, level = tRole.level, name = tRole.name }
    end
    Flow.OnRoleList(tRoles)
end
