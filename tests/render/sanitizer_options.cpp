// Mesa's driver and D-Bus keep allocations past exit in libraries they unload, so LeakSanitizer
// cannot even name them; leaks in our UI and input code are caught by the headless unit tests.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
