# Shared build settings for Velmora's targets.

if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings are errors for our own code only; third-party headers come in as system includes.
# GCC 12's flow-based warnings misfire inside libstdc++ once the optimiser inlines it (std::string
# concatenation, std::optional), so in an optimised build they stay warnings and never stop
# `make run`. The Debug build, which clang-tidy reads, keeps them as errors (they do not fire at -O0).
function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-error=maybe-uninitialized
      -Wno-error=stringop-overflow -Wno-error=array-bounds)
  endif()
endfunction()

# velmora_library(name SOURCES...): one static library per folder, headers included as
# "folder/file.hpp" from the project root.
function(velmora_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  velmora_warnings(${name})
endfunction()

# velmora_test(name SOURCES... LIBS libs...): one GoogleTest program, registered with CTest.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  velmora_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
