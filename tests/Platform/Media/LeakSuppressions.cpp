// x265 3.5 leaks its frame-filter buffers in every encoder it opens; they are
// not ours to free, so LeakSanitizer (when built in) is told to skip them.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265.so\n"; }
