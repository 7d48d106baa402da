#pragma once

// OLV_ADDRESS_SANITIZER is defined where this build runs under
// AddressSanitizer: gcc says so by a macro of its own, clang only through
// __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define OLV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OLV_ADDRESS_SANITIZER 1
#endif
#endif
