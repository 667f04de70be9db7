// Symbol visibility for the component unit, which lives in the package zanReg.
#pragma once

#if defined(ZANREG_BUILDING)
#define ZANREG_API __attribute__((visibility("default")))
#else
#define ZANREG_API
#endif
