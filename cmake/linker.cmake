# Linking: lld (Debian's lld package, which scripts/deps.sh installs) when the compiler can use
# it. It links the game and a test program with debug information in about half the CPU time
# of the default linker; where it is missing the default linker serves.
include(CheckLinkerFlag)
if(NOT EMSCRIPTEN)
  check_linker_flag(CXX -fuse-ld=lld ZR_HAVE_LLD)
  if(ZR_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
