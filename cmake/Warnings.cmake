# Our own targets build with every common warning; third-party headers come
# in as SYSTEM includes and stay out of it. The warnings stop the build only
# where we choose the compiler ourselves (the presets and CI): a packager or
# a user building their own way with another compiler's new warning still
# gets a program.
option(KORVEL_WARNINGS_AS_ERRORS "Treat the warnings of our own code as errors" OFF)

function(korvel_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual)
  if(KORVEL_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
