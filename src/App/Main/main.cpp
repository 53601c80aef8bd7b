/*
 * Passes the process arguments on and returns the result as exit status.
 */
#include "App/TintwellApp.h"

int main(int argc, char** argv) { return tw::runTintwellApp(argc, argv); }
