// BusyCursor: the busy cursor over the whole program while an action of the
// window runs. Actions run on the window's one thread and may wait up to the
// stall limit for a port, so without it a working window looks hung.
#pragma once

// true shows the busy cursor, false takes it away again; calls pair up.
void showBusyCursor(bool busy);
