// SPDX-License-Identifier: GPL-3.0-or-later
// Counts every call of the global operator new in the binary that includes this, to show that
// some code allocates nothing. The replacements are definitions: include it in one source file
// of a binary only.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace counting_new {
inline std::atomic<long> allocations{0};
}  // namespace counting_new

// GCC cannot see that the counting pair matches once both are inlined into their callers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  counting_new::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
