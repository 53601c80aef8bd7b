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
  # No debug information (-g0): the sanitizers' reports still name each frame's
  # function from the symbol table. Even line tables carried some 200 MB of
  # template names per unit of the features' reducers, which took the build to
  # 37 GB on disk; rebuild with -g locally to see file and line.
  # float-cast-overflow is not part of "undefined" in GCC; a double read from a
  # file and cast to an integer is exactly the fault a damaged file provokes.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow -g0)
  # Executables are linked at a fixed address (-no-pie; the objects stay
  # position independent, so the compiler cache is unaffected): the sanitizers'
  # per-check data would otherwise carry one dynamic relocation per pointer,
  # about a third of each test program (1.4 GB against 0.9 GB), and each
  # case's process would spend half a second applying them at start-up.
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -no-pie)
endif()

find_package(Threads REQUIRED)
