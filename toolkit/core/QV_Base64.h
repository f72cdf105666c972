#pragma once
// Base64 (RFC 4648 alphabet) for binary data inside XML, SVG and online requests, and the
// SHA-256 / SHA-1 digests that account data and requests are signed with.

#include <cstdint>
#include <vector>

class CQV_Path;

// Whole-buffer codec. Every function clears its output vector first.
bool QV_Base64Encode(std::vector<unsigned char>& out, const void* pData, long nLength);
bool QV_Base64EncodeFileToVector(std::vector<unsigned char>& out, const CQV_Path& path);
// Skips line breaks, blanks and other characters outside the alphabet; a "=" ends decoding.
bool QV_Base64Decode(std::vector<unsigned char>& out, const char* pText, long nLength);
bool QV_Base64DecodeString(std::vector<unsigned char>& out, const char* pText);
// Strict groups of four, low byte of each character; a character outside the alphabet
// (other than padding) is an error.
bool QV_Base64DecodeWideString(std::vector<unsigned char>& out, const wchar_t* pText);
bool QV_Base64DecodeFileToVector(std::vector<unsigned char>& out, const CQV_Path& path);
bool QV_ByteVectorToCString(const std::vector<unsigned char>& bytes, char* pBuffer, long nBufferLength);
// new[] copy plus a terminating zero; the caller delete[]s it.
char* QV_VectorToNewCString(const std::vector<unsigned char>& bytes);

// Streaming codec.
struct QV_BASE64_DECODE_STATE {
    int step = 0;
    unsigned char partialByte = 0;
};

struct QV_BASE64_ENCODE_STATE {
    int step = 0;
    unsigned char partialValue = 0;
    int groupCount = 0;
};

void QV_Base64InitDecodeState(QV_BASE64_DECODE_STATE& state);
int QV_Base64DecodeValue(char c);
int QV_Base64DecodeBlock(const char* pText, int nLength, char* pOut, QV_BASE64_DECODE_STATE& state);
// new[] buffer of nLength + 1 bytes, zero after the decoded bytes; null and a count of 0
// when nothing decodes.
char* QV_Base64DecodeToBuffer(const char* pText, unsigned long nLength, unsigned long* pCount);
void QV_Base64InitEncodeState(QV_BASE64_ENCODE_STATE& state);
char QV_Base64EncodeValue(char value);
// Breaks the line after every 72 characters.
int QV_Base64EncodeBlock(const unsigned char* pData, int nLength, char* pOut, QV_BASE64_ENCODE_STATE& state);
int QV_Base64EncodeBlockEnd(char* pOut, QV_BASE64_ENCODE_STATE& state);

// File to file. The target is written only when the source could be read and is replaced
// as a whole.
bool QV_Base64EncodeFileToFile(const CQV_Path& source, const CQV_Path& target, int nLineLength);
bool QV_Base64DecodeFileToFile(const CQV_Path& source, const CQV_Path& target);

// Digests as upper-case hexadecimal of a zero-terminated text; new[] results the caller
// delete[]s, null for a null text.
char* QV_Sha256Hex(const char* pText);
char* QV_Sha1Hex(const char* pText);
// new[] 33 bytes: the 20 digest bytes followed by zeros.
unsigned char* QV_Sha1Digest(const void* pData, unsigned long nLength);
