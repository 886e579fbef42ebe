# The environment sanitized programs run in: TF_SANITIZER_ENVIRONMENT, a list of
# NAME=value entries for the ENVIRONMENT property of tests.
set(TF_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp:print_suppressions=0")

# Mesa's software renderer is loaded and unloaded again by the OpenGL library, so by the
# time LeakSanitizer reports the renderer's own leaks it cannot name the renderer, and the
# suppressions do not apply. Kept loaded from the start, it is named.
find_file(TF_GL_RENDERER swrast_dri.so
          PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib/dri /usr/lib64/dri
          NO_DEFAULT_PATH)
if(TF_GL_RENDERER)
    list(APPEND TF_SANITIZER_ENVIRONMENT "LD_PRELOAD=${TF_GL_RENDERER}")
endif()
