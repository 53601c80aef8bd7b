# tw_dev: warnings (and sanitizers) for project code only; third-party headers
# come in as system includes and stay quiet.
add_library(tw_dev INTERFACE)
target_compile_options(tw_dev INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-missing-field-initializers)
if(TINTWELL_WERROR)
  target_compile_options(tw_dev INTERFACE -Werror)
endif()

if(TINTWELL_SANITIZE)
  # Line tables only (-g1): the sanitizers' reports still name file and line,
  # and the build stays a fraction of its full-debug size on disk.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(Threads REQUIRED)
