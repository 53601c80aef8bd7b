#pragma once

namespace tw {

// Runs the application: the program as TintwellProgram composes it, then the
// event loop. Returns the process exit code.
int runTintwellApp(int argc, char** argv);

} // namespace tw
