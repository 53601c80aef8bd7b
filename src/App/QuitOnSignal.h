#pragma once

namespace tw {

// Ends the event loop on SIGINT and SIGTERM, so a run stopped from a terminal
// or by the session still unwinds: the root store joins its effects and the
// settings already written stay whole. Call once, after the application exists.
void quitOnTerminationSignals();

} // namespace tw
