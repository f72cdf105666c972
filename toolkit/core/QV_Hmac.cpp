/*
 * Makes HMAC-SHA256 digests, draws random bytes and compares texts through Crypto++; both
 * producers pass their raw bytes through one hex helper and turn a library exception into an empty
 * string.
 */
#include "toolkit/core/QV_Hmac.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/hmac.h>
#include <cryptopp/misc.h>
#include <cryptopp/osrng.h>
#include <cryptopp/sha.h>

#include <vector>

namespace {

std::string HexOf(const CryptoPP::byte* pBytes, size_t nLength)
{
    std::string hex;
    // The encoder owns the attached sink and deletes it; the sink only refers to hex, so hex must
    // outlive the encoder.
    CryptoPP::HexEncoder encoder(new CryptoPP::StringSink(hex), true);
    encoder.Put(pBytes, nLength);
    encoder.MessageEnd();
    return hex;
}

} // namespace

std::string QV_HmacSha256Hex(const std::string& key, const void* pData, size_t nLength)
{
    // A null pointer with length 0 is accepted and gives the digest of an empty message.
    if (!pData && nLength > 0)
        return {};
    try {
        CryptoPP::HMAC<CryptoPP::SHA256> mac(reinterpret_cast<const CryptoPP::byte*>(key.data()), key.size());
        CryptoPP::byte digest[CryptoPP::SHA256::DIGESTSIZE];
        mac.Update(static_cast<const CryptoPP::byte*>(pData), nLength);
        mac.Final(digest);
        return HexOf(digest, sizeof digest);
    } catch (const CryptoPP::Exception&) {
        return {};
    }
}

std::string QV_RandomHex(size_t nBytes)
{
    // Zero bytes asked for also gives an empty text, the same answer as a failure.
    std::vector<CryptoPP::byte> bytes(nBytes);
    try {
        CryptoPP::OS_GenerateRandomBlock(false, bytes.data(), bytes.size());
    } catch (const CryptoPP::Exception&) {
        return {};
    }
    return HexOf(bytes.data(), bytes.size());
}

bool QV_EqualInConstantTime(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    return CryptoPP::VerifyBufsEqual(reinterpret_cast<const CryptoPP::byte*>(a.data()),
                                     reinterpret_cast<const CryptoPP::byte*>(b.data()), a.size());
}
