include(GoogleTest)

function(quenro_add_folders)
    foreach(folder ${ARGN})
        add_subdirectory(${folder})
    endforeach()
endfunction()

# A target that only holds a precompiled header, for others to reuse.
function(quenro_precompiled name)
    file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE fmt::fmt)
    target_precompile_headers(${name} PRIVATE ${ARGN})
    # The compiled header holds paths of this build folder, so it can't come from a cache.
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "")
endfunction()

set(standard_headers
    <algorithm> <array> <chrono> <expected> <filesystem> <functional> <future> <map> <memory> <mutex> <optional>
    <ranges> <set> <span> <string> <unordered_map> <unordered_set> <variant> <vector> <fmt/format.h>)
quenro_precompiled(precompiled_sources ${standard_headers})
quenro_precompiled(precompiled_tests ${standard_headers} <gmock/gmock.h> <gtest/gtest.h>)
target_link_libraries(precompiled_tests PRIVATE GTest::gmock)

# quenro_library(NAME USES targets...): the library quenro_NAME, from every .cpp file at or below this folder.
function(quenro_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" USES)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    add_library(quenro_${name} STATIC ${sources})
    target_include_directories(quenro_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/embedded)
    target_link_libraries(quenro_${name} PUBLIC ${arg_USES})
    target_precompile_headers(quenro_${name} REUSE_FROM precompiled_sources)
endfunction()

# quenro_tests(NAME USES targets...): the program NAME_tests, from every .cpp file at or below this folder.
function(quenro_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" USES)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${arg_USES} test_support GTest::gmock_main)
    target_precompile_headers(${name}_tests REUSE_FROM precompiled_tests)
    gtest_discover_tests(${name}_tests TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES TIMEOUT 300)
endfunction()

# quenro_fuzzer(NAME USES targets...): the program NAME_fuzz from NAME_fuzz.cpp. Other presets than "fuzz" only
# compile it, so that it can't rot.
function(quenro_fuzzer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" USES)
    if(QUENRO_FUZZ)
        add_executable(${name}_fuzz ${name}_fuzz.cpp)
        target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
    else()
        add_library(${name}_fuzz OBJECT ${name}_fuzz.cpp)
    endif()
    target_link_libraries(${name}_fuzz PRIVATE ${arg_USES})
    target_precompile_headers(${name}_fuzz REUSE_FROM precompiled_sources)
endfunction()

# quenro_benchmark(NAME USES targets...): the program NAME_bench from NAME.cpp, which NAME.mjs runs.
function(quenro_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" USES)
    add_executable(${name}_bench ${name}.cpp)
    target_link_libraries(${name}_bench PRIVATE ${arg_USES})
    target_precompile_headers(${name}_bench REUSE_FROM precompiled_sources)
endfunction()
