// Leaves non-zero bytes in the stack area the next call's frame will use, so
// that a record field or buffer left uninitialised shows up as a wrong byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brisko::test {

#if defined(__GNUC__)
__attribute__((noinline))
#endif
inline void
dirtyStack() {
  volatile std::uint8_t area[2048];
  for (std::size_t i = 0; i < sizeof area; ++i) area[i] = 0xA5;
}

}  // namespace brisko::test
