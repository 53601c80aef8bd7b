#pragma once

namespace tw {

// Runs the application: the program as TintwellProgram composes it, then the
// event loop; or, while another Tintwell holds the same stores, hands it what
// this launch was asked to open and ends. Returns the process exit code.
int runTintwellApp(int argc, char** argv);

} // namespace tw
