// Linked into suites that open a GL context. Mesa's driver is loaded into the process and
// unloaded at exit; what it allocated can no longer be traced then, so leak reports from
// these suites are noise. Memory errors are still reported.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
