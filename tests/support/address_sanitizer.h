// Whether this build runs under AddressSanitizer: its shadow memory needs the
// whole address space and its quarantine holds freed blocks, so tests that
// bound a child's address space or compare its peak memory have nothing to
// measure there.
#pragma once

namespace grani::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

}  // namespace grani::testing
