// Symbol visibility for the vcl40qt shared library, the Qt 6 Widgets backend
// of the controls. Built with hidden visibility like vcl40; only what carries
// VCLQT_API is part of its interface.
#pragma once

#if defined(VCL40QT_BUILDING)
#define VCLQT_API __attribute__((visibility("default")))
#else
#define VCLQT_API
#endif
