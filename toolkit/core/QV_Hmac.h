#pragma once
// Keyed digests for proving that a peer knows a shared password without sending it,
// and the pieces around them: fresh random challenges and a comparison whose time
// does not depend on where two texts first differ.

#include <cstddef>
#include <string>

// HMAC-SHA256 of the data under the key, as 64 upper-case hexadecimal characters;
// empty when the digest cannot be made.
std::string QV_HmacSha256Hex(const std::string& key, const void* pData, size_t nLength);

// `nBytes` random bytes from the system's generator, as upper-case hexadecimal text
// (twice as long); empty when the generator fails.
std::string QV_RandomHex(size_t nBytes);

// Equal length and equal bytes, taking the same time for every pair of that length.
bool QV_EqualInConstantTime(const std::string& a, const std::string& b);
