# Cross-compiling for another Debian architecture with Debian's cross compilers and the
# multiarch libraries of that architecture (libfoo-dev:ARCH), e.g.
#   cmake -DCMAKE_TOOLCHAIN_FILE=tools/cross/debian.cmake -DKAVEL_CROSS_TRIPLET=aarch64-linux-gnu ...
# Programs the build runs (tools, tests listing themselves) run through qemu-user via binfmt.
if(NOT KAVEL_CROSS_TRIPLET)
  set(KAVEL_CROSS_TRIPLET "$ENV{KAVEL_CROSS_TRIPLET}")
endif()
if(NOT KAVEL_CROSS_TRIPLET)
  message(FATAL_ERROR "set KAVEL_CROSS_TRIPLET, e.g. aarch64-linux-gnu or arm-linux-gnueabihf")
endif()
# Seen again by try_compile's own projects.
set(ENV{KAVEL_CROSS_TRIPLET} "${KAVEL_CROSS_TRIPLET}")
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${KAVEL_CROSS_TRIPLET}")
set(CMAKE_C_COMPILER "${KAVEL_CROSS_TRIPLET}-gcc")
set(CMAKE_CXX_COMPILER "${KAVEL_CROSS_TRIPLET}-g++")
set(CMAKE_LIBRARY_ARCHITECTURE "${KAVEL_CROSS_TRIPLET}")
# pkg-config reads only that architecture's .pc files (and the architecture-free ones).
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${KAVEL_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Programs built here and run by the build itself (voicegen, the tests listing themselves) are
# named by target; CMake does that for a cross build only through an emulator. env runs them as
# they are, which the kernel hands to qemu-user (binfmt_misc).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env)
