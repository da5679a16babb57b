/*
 * Defines each table entry as a raw target path, COM5 first.
 */
#include "AliasTable.h"

void defineAliases(const DosDevices& names)
{
    for (const AliasEntry& alias : kAliasTable)
        names.define(kRawTargetPath, alias.name, alias.rawTargetPath);
}
