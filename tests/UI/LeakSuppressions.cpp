// Fonts added to Qt's font database keep fontconfig patterns that are never
// released before exit; the leak checker of sanitizer builds would otherwise
// fail every test here on memory that is not ours.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
