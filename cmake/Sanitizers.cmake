# Instrumented builds, each in a build folder of its own.
#   VOPRONIK_SANITIZE: every target with AddressSanitizer and UndefinedBehaviorSanitizer;
#     any report ends the process, so a test that triggers one fails.
#   VOPRONIK_FUZZ (clang only): the same, plus libFuzzer coverage in every target,
#     and the fuzz targets under tests/fuzz.
option(VOPRONIK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VOPRONIK_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

set(VOPRONIK_SANITIZER_FLAGS
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

if(VOPRONIK_SANITIZE OR VOPRONIK_FUZZ)
    target_compile_options(vopronik_common INTERFACE ${VOPRONIK_SANITIZER_FLAGS})
    target_link_options(vopronik_common INTERFACE ${VOPRONIK_SANITIZER_FLAGS})
endif()

if(VOPRONIK_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VOPRONIK_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
    endif()
    # Coverage for the fuzzer in the code under test; only the fuzz targets
    # themselves link libFuzzer's main().
    target_compile_options(vopronik_common INTERFACE -fsanitize=fuzzer-no-link)
endif()
