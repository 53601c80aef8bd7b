#pragma once

namespace tw::journey {

// Makes the projects store full the way a full disk does: once switched on,
// every write SQLite makes to "default.store" (its database, its write-ahead
// log, its journal) fails as the system's would when the disk has no room
// left, so the program meets "database or disk is full" on its own
// connections. Installed before a launch (the launch's process inherits it);
// off, the writes go through untouched.
void installFullStoreSwitch();
void setStoreFull(bool full);

} // namespace tw::journey
