/*
 * Converts between raw bytes and Base64 text and computes SHA digests. The whole-buffer functions
 * push their data through EncodeGroup or SextetGroups, while the block functions write straight
 * into a caller's buffer and keep the unfinished group in a state struct between calls. Such a
 * state must be fresh before the first block, and an encoded stream is closed by
 * QV_Base64EncodeBlockEnd. The file variants read the whole source into memory before converting
 * it.
 */
#include "toolkit/core/QV_Base64.h"

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_FileUtil_p.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/sha.h>

#include <cstring>
#include <string>

namespace {

// Indexed by a sextet from 0 to 63. QV_Base64DecodeValue holds the inverse mapping as character
// ranges, so the two have to change together.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Appends the bytes of a group of 2 to 4 sextets (missing ones count as 0).
void EmitGroup(std::vector<unsigned char>& out, const int* v, int nChars)
{
    // n sextets give n - 1 bytes, and 0 or 1 give none, because one sextet holds only 6 bits.
    // "TWFu" arrives as 19, 22, 5, 46 and yields (19 << 2) | (22 >> 4) = 77 'M', then 97 'a' and
    // 110 'n'.
    if (nChars >= 2)
        out.push_back(static_cast<unsigned char>(((v[0] << 2) | (v[1] >> 4)) & 0xFF));
    if (nChars >= 3)
        out.push_back(static_cast<unsigned char>((((v[1] & 0x0F) << 4) | (v[2] >> 2)) & 0xFF));
    if (nChars >= 4)
        out.push_back(static_cast<unsigned char>((((v[2] & 0x03) << 6) | v[3]) & 0xFF));
}

// Collects sextets and appends the bytes of every full group of four.
struct SextetGroups {
    int group[4] = {0, 0, 0, 0};
    // Sextets waiting in group, 0 to 3 between calls to Add. Finish leaves the count as it is, so
    // one object serves one text.
    int n = 0;

    void Add(std::vector<unsigned char>& out, int v)
    {
        group[n++] = v;
        if (n == 4) {
            EmitGroup(out, group, 4);
            n = 0;
        }
    }
    // The bytes of the last, partial group.
    void Finish(std::vector<unsigned char>& out) { EmitGroup(out, group, n); }
};

// Appends the four characters for 1 to 3 bytes, padded with '='.
void EncodeGroup(std::vector<unsigned char>& out, const unsigned char* p, long n)
{
    // The bytes fill a 24-bit value from the top, so missing ones read as zero bits. The single
    // byte 'M' (0x4D) gives the sextets 19 and 16 and so "TQ==".
    unsigned v = unsigned(p[0]) << 16;
    if (n > 1)
        v |= unsigned(p[1]) << 8;
    if (n > 2)
        v |= p[2];
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(n > 1 ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back(n > 2 ? kAlphabet[v & 63] : '=');
}

bool ReadPathFile(const CQV_Path& path, std::vector<unsigned char>& bytes)
{
    return qv_file::ReadAll(path.GetPathText(), bytes);
}

} // namespace

// Writes one unbroken line. The output is cleared before the input is read, so pData must not
// point into out. A length of 0 with a non-null pointer succeeds and leaves out empty.
bool QV_Base64Encode(std::vector<unsigned char>& out, const void* pData, long nLength)
{
    out.clear();
    if (!pData || nLength < 0)
        return false;
    out.reserve(static_cast<size_t>(nLength) * 2);
    const unsigned char* p = static_cast<const unsigned char*>(pData);
    long i = 0;
    for (; i + 3 <= nLength; i += 3)
        EncodeGroup(out, p + i, 3);
    if (nLength > i)
        EncodeGroup(out, p + i, nLength - i);
    return true;
}

bool QV_Base64EncodeFileToVector(std::vector<unsigned char>& out, const CQV_Path& path)
{
    out.clear();
    std::vector<unsigned char> bytes;
    if (!ReadPathFile(path, bytes))
        return false;
    // data() of an empty vector may be null, which QV_Base64Encode rejects. The dummy byte lets an
    // empty file succeed with empty output.
    static const unsigned char kNothing = 0;
    return QV_Base64Encode(out, bytes.empty() ? &kNothing : bytes.data(), static_cast<long>(bytes.size()));
}

// Padding is optional, since Finish also runs at the end of the text: "TWE" decodes to "Ma". A
// single character left over after the last full group adds no byte.
bool QV_Base64Decode(std::vector<unsigned char>& out, const char* pText, long nLength)
{
    out.clear();
    if (!pText || nLength < 0)
        return false;
    out.reserve(static_cast<size_t>(nLength));
    SextetGroups groups;
    for (long i = 0; i < nLength; ++i) {
        unsigned char c = static_cast<unsigned char>(pText[i]);
        if (c < '+' || c > 'z')
            continue; // line breaks, blanks, tabs
        if (c == '=') {
            // Padding ends the data; in the first two places it ends it without a byte.
            groups.Finish(out);
            return true;
        }
        int v = QV_Base64DecodeValue(static_cast<char>(c));
        if (v < 0)
            continue; // punctuation inside the kept range that is not Base64
        groups.Add(out, v);
    }
    groups.Finish(out);
    return true;
}

bool QV_Base64DecodeString(std::vector<unsigned char>& out, const char* pText)
{
    if (!pText) {
        out.clear();
        return false;
    }
    return QV_Base64Decode(out, pText, static_cast<long>(std::strlen(pText)));
}

// Unlike QV_Base64Decode, this fails on a line break or blank. After such a failure out still
// holds the bytes of the groups completed before it.
bool QV_Base64DecodeWideString(std::vector<unsigned char>& out, const wchar_t* pText)
{
    out.clear();
    if (!pText)
        return false;
    SextetGroups groups;
    for (const wchar_t* p = pText; *p; ++p) {
        char c = static_cast<char>(static_cast<unsigned long>(*p) & 0xFF);
        int v = QV_Base64DecodeValue(c);
        // Padding is a regular end, and whatever follows the first '=' is not looked at.
        if (v == -2) {
            groups.Finish(out);
            return true;
        }
        if (v < 0)
            return false;
        groups.Add(out, v);
    }
    groups.Finish(out);
    return true;
}

bool QV_Base64DecodeFileToVector(std::vector<unsigned char>& out, const CQV_Path& path)
{
    out.clear();
    std::vector<unsigned char> bytes;
    if (!ReadPathFile(path, bytes))
        return false;
    return QV_Base64Decode(out, reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// nBufferLength counts the terminator too, so 3 bytes need a buffer of 4. A buffer that is too
// small receives an empty string, never a cut-off one.
bool QV_ByteVectorToCString(const std::vector<unsigned char>& bytes, char* pBuffer, long nBufferLength)
{
    if (!pBuffer || nBufferLength <= 0)
        return false;
    if (static_cast<unsigned long>(nBufferLength) < bytes.size() + 1) {
        pBuffer[0] = '\0';
        return false;
    }
    if (!bytes.empty())
        std::memcpy(pBuffer, bytes.data(), bytes.size());
    pBuffer[bytes.size()] = '\0';
    return true;
}

// The length is not handed back. If the bytes may contain zeros, the caller has to take it from
// the vector.
char* QV_VectorToNewCString(const std::vector<unsigned char>& bytes)
{
    char* p = new char[bytes.size() + 1];
    if (!bytes.empty())
        std::memcpy(p, bytes.data(), bytes.size());
    p[bytes.size()] = '\0';
    return p;
}

void QV_Base64InitDecodeState(QV_BASE64_DECODE_STATE& state)
{
    state.step = 0;
    state.partialByte = 0;
}

// Keeps two negative results apart: -2 for '=' and -1 for other characters outside the alphabet.
// Callers that test only for v < 0 skip both, while QV_Base64DecodeWideString needs the difference
// to tell the end from an error.
int QV_Base64DecodeValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    if (c == '=')
        return -2;
    return -1;
}

// state.step counts the sextets taken from the current group, and partialByte holds their unused
// bits, already shifted to the top of the next byte. The text can therefore be split between calls
// at any character. Padding is skipped and does not end decoding. At most nLength bytes are
// written, without a terminator.
int QV_Base64DecodeBlock(const char* pText, int nLength, char* pOut, QV_BASE64_DECODE_STATE& state)
{
    if (!pText || !pOut || nLength <= 0)
        return 0;
    char* o = pOut;
    for (int i = 0; i < nLength; ++i) {
        int v = QV_Base64DecodeValue(pText[i]);
        if (v < 0)
            continue;
        switch (state.step) {
        // For "TW", 'T' stores 19 << 2 = 76; 'W' then completes 76 | (22 >> 4) = 77 'M' and stores
        // its low four bits as 96.
        case 0:
            state.partialByte = static_cast<unsigned char>(v << 2);
            state.step = 1;
            break;
        case 1:
            *o++ = static_cast<char>(state.partialByte | (v >> 4));
            state.partialByte = static_cast<unsigned char>((v & 0x0F) << 4);
            state.step = 2;
            break;
        case 2:
            *o++ = static_cast<char>(state.partialByte | (v >> 2));
            state.partialByte = static_cast<unsigned char>((v & 0x03) << 6);
            state.step = 3;
            break;
        default:
            *o++ = static_cast<char>(state.partialByte | v);
            state.partialByte = 0;
            state.step = 0;
            break;
        }
    }
    return static_cast<int>(o - pOut);
}

char* QV_Base64DecodeToBuffer(const char* pText, unsigned long nLength, unsigned long* pCount)
{
    if (pCount)
        *pCount = 0;
    if (!pText)
        return nullptr;
    char* buffer = new char[nLength + 1];
    QV_BASE64_DECODE_STATE state;
    QV_Base64InitDecodeState(state);
    // Blocks of at most INT_MAX characters keep the block decoder's int arithmetic sound.
    unsigned long written = 0;
    unsigned long done = 0;
    const unsigned long kChunk = 1UL << 30;
    while (done < nLength) {
        unsigned long n = nLength - done < kChunk ? nLength - done : kChunk;
        // The shared state carries an open group across a chunk border, which matters because
        // skipped characters can shift groups against the chunk size.
        written += static_cast<unsigned long>(QV_Base64DecodeBlock(pText + done, static_cast<int>(n), buffer + written, state));
        done += n;
    }
    if (written == 0) {
        delete[] buffer;
        return nullptr;
    }
    buffer[written] = '\0';
    if (pCount)
        *pCount = written;
    return buffer;
}

void QV_Base64InitEncodeState(QV_BASE64_ENCODE_STATE& state)
{
    state.step = 0;
    state.partialValue = 0;
    state.groupCount = 0;
}

// Values above 63 give '='. A negative char becomes at least 128 after the cast and ends there
// too.
char QV_Base64EncodeValue(char value)
{
    unsigned char v = static_cast<unsigned char>(value);
    return v > 63 ? '=' : kAlphabet[v];
}

// Returns the number of characters written, without a terminator. One byte can produce three
// characters, when it completes the 18th group of a line, so pOut needs room for the line breaks
// as well.
int QV_Base64EncodeBlock(const unsigned char* pData, int nLength, char* pOut, QV_BASE64_ENCODE_STATE& state)
{
    if (!pData || !pOut || nLength <= 0)
        return 0;
    char* o = pOut;
    for (int i = 0; i < nLength; ++i) {
        unsigned char b = pData[i];
        switch (state.step) {
        case 0:
            *o++ = QV_Base64EncodeValue(static_cast<char>(b >> 2));
            // The two low bits wait as the top of the next sextet: 'M' (0x4D) emits 'T' and keeps
            // 1 << 4 = 16.
            state.partialValue = static_cast<unsigned char>((b & 0x03) << 4);
            state.step = 1;
            break;
        case 1:
            *o++ = QV_Base64EncodeValue(static_cast<char>(state.partialValue | (b >> 4)));
            state.partialValue = static_cast<unsigned char>((b & 0x0F) << 2);
            state.step = 2;
            break;
        default:
            *o++ = QV_Base64EncodeValue(static_cast<char>(state.partialValue | (b >> 6)));
            *o++ = QV_Base64EncodeValue(static_cast<char>(b & 0x3F));
            state.partialValue = 0;
            state.step = 0;
            // 18 groups stand for 54 input bytes. The count lives in the state, so a line can run
            // on over several calls.
            if (++state.groupCount == 18) {
                *o++ = '\n';
                state.groupCount = 0;
            }
            break;
        }
    }
    return static_cast<int>(o - pOut);
}

// Flushes the 1 or 2 bytes of an open group with padding and adds a line break, at most four
// characters. The state is not reset, so QV_Base64InitEncodeState has to run before it is used for
// another stream.
int QV_Base64EncodeBlockEnd(char* pOut, QV_BASE64_ENCODE_STATE& state)
{
    if (!pOut)
        return 0;
    char* o = pOut;
    if (state.step == 1) {
        *o++ = QV_Base64EncodeValue(static_cast<char>(state.partialValue));
        *o++ = '=';
        *o++ = '=';
    } else if (state.step == 2) {
        *o++ = QV_Base64EncodeValue(static_cast<char>(state.partialValue));
        *o++ = '=';
    }
    *o++ = '\n';
    return static_cast<int>(o - pOut);
}

bool QV_Base64EncodeFileToFile(const CQV_Path& source, const CQV_Path& target, int nLineLength)
{
    std::vector<unsigned char> bytes;
    if (!ReadPathFile(source, bytes))
        return false;
    // Shorter lines than one group would mean a break before every group.
    long groupsPerLine = nLineLength / 4;
    std::string text;
    text.reserve(bytes.size() / 3 * 4 + bytes.size() / 24 + 8);
    long onLine = 0;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::vector<unsigned char> group;
        QV_Base64Encode(group, bytes.data() + i, static_cast<long>(n));
        text.append(group.begin(), group.end());
        ++onLine;
        // Resetting onLine here keeps the check after the loop from adding a second break when the
        // last line is exactly full.
        if (groupsPerLine > 0 && onLine == groupsPerLine) {
            text += "\r\n";
            onLine = 0;
        }
    }
    if (onLine > 0)
        text += "\r\n";
    return QV_WriteWholeFile(target, text.data(), text.size(), true);
}

// Characters outside the alphabet, '=' included, are skipped, so decoding runs to the end of the
// file and Finish handles the last partial group.
bool QV_Base64DecodeFileToFile(const CQV_Path& source, const CQV_Path& target)
{
    std::vector<unsigned char> bytes;
    if (!ReadPathFile(source, bytes))
        return false;
    std::vector<unsigned char> out;
    out.reserve(bytes.size());
    SextetGroups groups;
    for (unsigned char c : bytes) {
        int v = QV_Base64DecodeValue(static_cast<char>(c));
        if (v >= 0)
            groups.Add(out, v);
    }
    groups.Finish(out);
    return QV_WriteWholeFile(target, out.data(), out.size(), true);
}

namespace {

template <class Hash>
char* HexDigest(const char* pText)
{
    if (!pText)
        return nullptr;
    std::string hex;
    try {
        // The filter only refers to the hash, so the hash is declared first and outlives the
        // source. The chained filters belong to the source, which deletes them. Passing true makes
        // it pump everything in its constructor, so hex is complete once that returns.
        Hash hash;
        CryptoPP::StringSource source(
            reinterpret_cast<const CryptoPP::byte*>(pText), std::strlen(pText), true,
            new CryptoPP::HashFilter(hash, new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), true)));
    } catch (const CryptoPP::Exception&) {
        return nullptr;
    }
    char* result = new char[hex.size() + 1];
    std::memcpy(result, hex.c_str(), hex.size() + 1);
    return result;
}

} // namespace

char* QV_Sha256Hex(const char* pText)
{
    return HexDigest<CryptoPP::SHA256>(pText);
}

char* QV_Sha1Hex(const char* pText)
{
    return HexDigest<CryptoPP::SHA1>(pText);
}

unsigned char* QV_Sha1Digest(const void* pData, unsigned long nLength)
{
    if (!pData && nLength > 0)
        return nullptr;
    static const unsigned char kNothing = 0;
    // The parentheses zero the array; the digest then overwrites only the first 20 bytes.
    unsigned char* result = new unsigned char[33]();
    CryptoPP::SHA1 hash;
    hash.CalculateDigest(result, pData ? static_cast<const CryptoPP::byte*>(pData) : &kNothing, nLength);
    return result;
}
