# Linking: lld (Debian's lld package, which scripts/deps.sh installs) links the game and a
# test program with debug information in about half the CPU time of the default linker, but
# it is opt-in (-DZR_LLD=ON): with g++ 12 and Debian's lld 14, an exception thrown from a
# function's cold part (where g++ puts most throws at -O2 and above) found no handler and
# ended the program, so a bad animator file aborted instead of being reported.
include(CheckLinkerFlag)
option(ZR_LLD "Link with lld (faster links; see cmake/linker.cmake before turning it on)" OFF)
if(ZR_LLD AND NOT EMSCRIPTEN)
  check_linker_flag(CXX -fuse-ld=lld ZR_HAVE_LLD)
  if(ZR_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
