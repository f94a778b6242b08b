// Whether this build runs under AddressSanitizer: its shadow memory needs the
// whole address space and its quarantine holds freed blocks, so a bound on a
// process's address space, or a comparison of peak memory, means nothing there.
#pragma once

namespace grani {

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

}  // namespace grani
