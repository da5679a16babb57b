// DosDevices on Windows: the system's own DOS device namespace, which
// DefineDosDeviceW changes for the whole logon session. A name is defined
// only when that takes nothing from another program (AliasPlan.h).
#include "DosDevices.h"

#include "AliasPlan.h"
#include "DosDeviceState.h"

DosDevices DosDevices::forCurrentUser()
{
    return DosDevices(std::make_shared<const State>());
}

// True when the name leads to targetPath afterwards. Failures to take back
// or define are ignored, as the designed program ignores them: the test that
// needs the name then says where it leads.
bool DosDevices::define(unsigned flags, std::string_view name, std::string_view targetPath) const
{
    const DosNameSpace& names = *state().names;
    const AliasPlan plan = planAlias(names.targets(name), targetPath);
    for (int i = 0; i < plan.ownToRemove; ++i)
        names.remove(flags, name, targetPath);
    if (plan.define)
        return names.define(flags, name, targetPath);
    return plan.holder.empty();
}
