add_library(storyloom_options INTERFACE)
target_compile_options(storyloom_options INTERFACE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# Includes are written from the repository root; installed, the same paths sit under include/storyloom.
target_include_directories(storyloom_options INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                           $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/storyloom>)
target_compile_features(storyloom_options INTERFACE cxx_std_20)
if(STORYLOOM_SANITIZE)
  target_compile_options(storyloom_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(storyloom_options INTERFACE -fsanitize=address,undefined)
endif()
if(STORYLOOM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "STORYLOOM_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # Every library is instrumented for coverage and checked; the fuzz executables add libFuzzer's main.
  target_compile_options(storyloom_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                         -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(storyloom_options INTERFACE -fsanitize=address,undefined)
endif()
find_program(LLD_FOUND ld.lld)
if(LLD_FOUND)
  target_link_options(storyloom_options INTERFACE -fuse-ld=lld)
endif()
