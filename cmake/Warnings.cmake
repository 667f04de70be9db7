# One interface target carries the project's warning flags.
#
# Beyond -Wall -Wextra: -Wconversion (a value that does not fit where it
# goes: lengths into 32-bit record fields, positions into int properties)
# and -Wold-style-cast (a C cast hides which conversion it does). Both are
# clean across the tree and stay so; CI makes them errors. Left out:
# -Wsign-conversion (index and size arithmetic; its 36 findings were all
# int/size_t mixes with values known to be small) and -Wshadow (GoogleTest's
# parameter-name macros make it fire in every parameterised test, and the
# class-test dispatch's "if (auto* c = ...)" chains shadow by design).
add_library(inicontrols_warnings INTERFACE)
target_compile_options(inicontrols_warnings INTERFACE
  -Wall -Wextra -Wnon-virtual-dtor -Wconversion -Wold-style-cast)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang's -Wconversion takes -Wsign-conversion in; GCC's does not.
  target_compile_options(inicontrols_warnings INTERFACE -Wno-sign-conversion)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O3 warns of an overlapping memcpy inside std::string's
  # operator+ that cannot happen (its bug 105329); the Release build
  # would otherwise print it for every message that joins strings.
  target_compile_options(inicontrols_warnings INTERFACE -Wno-restrict)
endif()
if(INICONTROLS_WERROR)
  target_compile_options(inicontrols_warnings INTERFACE -Werror)
endif()
