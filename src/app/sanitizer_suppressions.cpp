// The sanitizer build's list of third-party leaks (tools/sanitizers/lsan.supp), compiled in so
// that a windowed run under AddressSanitizer ends with our own leaks only. LeakSanitizer asks
// for it by this name; other builds leave it out.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return
#include "lsan_suppressions.inc"
      ;
}
#endif
