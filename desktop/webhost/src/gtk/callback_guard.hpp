#pragma once
// GTK and WebKit call us from C frames: nothing may unwind through them.
#include <type_traits>

namespace webhost::gtk {

template <class F>
auto shielded(F&& body, std::invoke_result_t<F> fallback = {}) noexcept {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

template <class F>
  requires std::is_void_v<std::invoke_result_t<F>>
void shielded(F&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace webhost::gtk
