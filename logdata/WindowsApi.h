#pragma once
// The Windows API as the converter takes it in: without the min and max macros, which would
// clash with the standard library's, and without the parts it never uses. Included by the
// converter's Windows parts and by the tests' Windows logger.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif
