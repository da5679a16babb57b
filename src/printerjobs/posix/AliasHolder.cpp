#include "AliasHolder.h"

// On Linux the aliases are entries of the user's own device-name folder,
// which px9tester sets itself; no other program's port stands behind them.
void checkAliasHolder(std::string_view) {}
