# One interface target carries the project's warning flags.
add_library(inicontrols_warnings INTERFACE)
target_compile_options(inicontrols_warnings INTERFACE -Wall -Wextra -Wnon-virtual-dtor)
if(INICONTROLS_WERROR)
  target_compile_options(inicontrols_warnings INTERFACE -Werror)
endif()
