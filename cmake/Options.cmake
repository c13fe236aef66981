set(QUENRO_SANITIZE "" CACHE STRING "The sanitizers to build with, as -fsanitize takes them")
option(QUENRO_FUZZ "Instrument for libFuzzer and build the fuzz targets" OFF)

add_compile_options(
    -Wall -Wextra -Wshadow -Wimplicit-fallthrough -Wnon-virtual-dtor -Wold-style-cast -Werror
    # Leaving fields to their defaults is what designated initialisers are for.
    -Wno-missing-designated-field-initializers
    # The same sums give the same bytes on every processor.
    -ffp-contract=off
    -fstack-protector-strong
    # Under clang, libstdc++ 12 warns about its own insides wherever std::stable_sort is used.
    -U__DEPRECATED
    # Lets ccache work with precompiled headers.
    "SHELL:-Xclang -fno-pch-timestamp")
add_compile_definitions(_GLIBCXX_ASSERTIONS)
add_link_options(-fuse-ld=mold)

if(QUENRO_SANITIZE)
    add_compile_options(-fsanitize=${QUENRO_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${QUENRO_SANITIZE})
endif()
if(QUENRO_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
