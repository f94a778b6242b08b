// Built into every program and test that uses the window, in sanitizer builds
// only: the session bus connection that SDL opens is kept by libdbus until
// the process ends; not ours to free. Leaks of our own code are still
// reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
