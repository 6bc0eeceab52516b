#pragma once
// The coroutine types the routines use, from <coroutine> where the standard
// library has it. Emscripten 3.1.6's libc++ keeps them in
// <experimental/coroutine> (std::experimental), which its clang 14 accepts
// for C++20 coroutines; this maps the names the engine uses into std. Clang
// refuses a std::coroutine_traits beside the experimental one, so it finds
// the experimental traits and warns that a later clang drops them: that
// later clang comes with <coroutine>, and the warning is turned off here.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
