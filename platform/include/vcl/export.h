// Symbol visibility for the vcl40 shared library.
//
// The library is built with hidden visibility; only what carries VCL_API is
// part of its interface. Classes are marked whole so that their type
// information is shared and class tests (dynamic_cast) work across modules.
#pragma once

#if defined(VCL40_BUILDING)
#define VCL_API __attribute__((visibility("default")))
#else
#define VCL_API
#endif
