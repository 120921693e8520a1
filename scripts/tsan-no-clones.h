// Forced into every file of the ThreadSanitizer build (scripts/tsan.sh). Functions cloned with
// target_clones are picked by an ifunc resolver that runs while the program is being loaded, before
// the sanitizer's runtime is set up, and the program crashes there. In this build each such function
// is compiled once, for the baseline instruction set; the results are the same either way.
#define target_clones(...) __unused__
