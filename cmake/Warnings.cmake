# One set of warnings for every target of ours; third-party headers come in as system includes.
add_library(archery_warnings INTERFACE)
target_compile_options(archery_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
# GCC 12 reports impossible overlaps inside std::string at -O3 (a known false alarm of its own).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(archery_warnings INTERFACE -Wno-restrict)
endif()
if(ARCHERY_WERROR)
  target_compile_options(archery_warnings INTERFACE -Werror)
endif()
if(ARCHERY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
