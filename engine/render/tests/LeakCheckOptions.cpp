// LeakSanitizer's exit-time tracer crashes (signal 11) in this executable after some GL tests have passed,
// while Mesa's threads are still about; AddressSanitizer stays on, only the exit-time leak check is off here.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
