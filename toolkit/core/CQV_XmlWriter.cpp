/*
 * Streams XML text either into a temporary file that replaces the target on Close or into a
 * growing memory buffer. Formatting and escaping end in the virtual WriteRaw, or in the ReserveRaw
 * and CommitRaw pair when an attribute is built in place; the memory writer overrides these three,
 * so the same formatting code serves both. File output gathers in a 64 KiB buffer, and a failed
 * write is remembered in m_bWriteFailed and reported by Close. Open fixes the flags that also
 * decide which end text Close writes, so output belongs between those two calls.
 */
#include "toolkit/core/CQV_XmlWriter.h"

#include "toolkit/core/QV_Base64.h"
#include "toolkit/core/QV_SafeWrite.h"
#include "toolkit/core/CQV_Color.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The start texts containing an element named xml pair with kWrapperEnd; the standard declarations
// need no closing text. Users of these arrays subtract 1 from sizeof to leave out the terminating
// NUL.
const char kWrapperStart[] = "<xml version=\"1.0\" encoding=\"UTF-8\">\n";
const char kStandardDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
const char kMemoryWrapperStart[] = "<xml version=\"1.0\">\n";
const char kMemoryStandardDeclaration[] = "<?xml version=\"1.0\" ?>\n";
const char kWrapperEnd[] = "\n</xml>\n";
const int64_t kMemoryStep = 1024000;

const uint64_t kUnknownCode = 0x3F3F3F3Fu; // "????"

const size_t kFileBufferSize = 64 * 1024;

// Numbers are formatted on the stack: a heap text per value cost more than the value.
struct NumberText {
    // Large enough for the longest fixed form of a double: a sign, 309 digits, a point and 4
    // decimals make 315 characters.
    char text[400];
    size_t length = 0;
    // A failed conversion gives length 0, so nothing is written for that value.
    void Set(std::to_chars_result r) { length = r.ec == std::errc() ? static_cast<size_t>(r.ptr - text) : 0; }
};

template <class N>
NumberText Decimal(N n)
{
    NumberText t;
    t.Set(std::to_chars(t.text, t.text + sizeof t.text, n));
    return t;
}

// printf "%g" (six significant digits), independent of the process locale.
NumberText General(double f)
{
    NumberText t;
    // Six significant digits turn 1234567.0 into 1.23457e+06, so this form can lose precision;
    // WriteAttrShortest keeps the full value.
    t.Set(std::to_chars(t.text, t.text + sizeof t.text, f, std::chars_format::general, 6));
    return t;
}

// printf "%.4f", independent of the process locale.
NumberText Fixed4(double f)
{
    NumberText t;
    t.Set(std::to_chars(t.text, t.text + sizeof t.text, f, std::chars_format::fixed, 4));
    return t;
}

// Length of the valid UTF-8 sequence starting at p, 0 when it is not one.
size_t Utf8SequenceLength(const unsigned char* p)
{
    unsigned char c = p[0];
    size_t n;
    uint32_t cp;
    // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms. For the
    // bytes C3 A9, the lead gives 3 and the next byte adds 0x29, making 0xE9.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) // also stops at the terminating NUL
            return 0;
        cp = cp << 6 | (p[i] & 0x3F);
    }
    // Rejects what the bit pattern alone lets through: E0 80 80 is an overlong 0, ED A0 80 is the
    // surrogate 0xD800, and F4 90 80 80 is 0x110000, beyond the last code point.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// The printable ASCII bytes that stand for themselves in an escaped text.
struct PlainBytes {
    bool plain[256] = {};
    constexpr PlainBytes()
    {
        // Entry 0 stays false, which is what stops the skipping loop in Escape at the terminating
        // NUL. Bytes from 0x80 up stay false too, so they reach the UTF-8 check.
        for (int c = 0x20; c < 0x80; ++c)
            plain[c] = c != '"' && c != '&' && c != '\'' && c != '<' && c != '>';
    }
};
constexpr PlainBytes kPlain;

// Escapes the text as WriteEscaped documents it, handing out runs of bytes: plain runs
// straight from the text, replacements from static storage.
template <class Sink>
void Escape(const char* pText, Sink&& sink)
{
    static const char kHex[] = "0123456789ABCDEF";
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pText);
    // The bytes from run up to p are accepted but not yet handed out.
    const unsigned char* run = p;
    auto flush = [&] {
        if (p > run)
            sink(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
    };
    auto replace = [&](const char* pWith, size_t nLength, size_t nSkip) {
        // The pending run must go out before the replacement, and p may move only afterwards;
        // otherwise the output would be out of order or the replaced byte would slip into the run.
        flush();
        if (nLength)
            sink(pWith, nLength);
        p += nSkip;
        run = p;
    };
    for (;;) {
        // Most texts are plain words: skip them a byte per step without other tests.
        while (kPlain.plain[*p])
            ++p;
        const unsigned char c = *p;
        if (!c)
            break;
        switch (c) {
        // The continue statements act on the outer loop, so a replaced byte skips the control and
        // UTF-8 tests below.
        case '"': replace("&quot;", 6, 1); continue;
        case '&': replace("&amp;", 5, 1); continue;
        case '\'': replace("&apos;", 6, 1); continue;
        case '<': replace("&lt;", 4, 1); continue;
        case '>': replace("&gt;", 4, 1); continue;
        case '\t': replace("&#x9;", 5, 1); continue;
        case '\n': replace("&#xA;", 5, 1); continue;
        case '\r': replace("&#xD;", 5, 1); continue;
        default: break;
        }
        if (c < 0x20) {
            // Length 0 hands out nothing, but p and run still move past the byte, which drops it.
            replace(nullptr, 0, 1); // not allowed in XML 1.0 in any form
        } else if (size_t n = Utf8SequenceLength(p)) {
            p += n;
        } else {
            // A stray 0xE9 becomes a reference with the hex digits E and 9. The array lives on the
            // stack, so a sink has to copy or write the bytes before it returns.
            const char reference[6] = {'&', '#', 'x', kHex[c >> 4], kHex[c & 0x0F], ';'};
            replace(reference, sizeof reference, 1);
        }
    }
    flush();
}

std::string WideToValidUtf8(const wchar_t* pText)
{
    CQV_String s(pText);
    std::unique_ptr<char[]> valid(s.DupValidUtf8());
    return std::string(valid.get());
}

} // namespace

// By default a document gets the wrapper element and full paths, and is not treated as a scratch
// file.
CQV_FileWriterSettings::CQV_FileWriterSettings()
    : nFileType(kUnknownCode),
      nCreator(kUnknownCode),
      fVersion(1.0f),
      bRelativePaths(false),
      bStandardDeclaration(false),
      bWriteDeclaration(true),
      bScratch(false)
{
}

CQV_XmlWriter::CQV_XmlWriter() = default;

// Destroying an open writer still finishes its document, but the result is lost; call Close first
// to learn whether it was stored. The qualified name makes it plain that the base version runs,
// since derived parts are already gone.
CQV_XmlWriter::~CQV_XmlWriter()
{
    CQV_XmlWriter::Close();
}

void CQV_XmlWriter::SetFlags(const CQV_FileWriterSettings& settings)
{
    m_bRelativePaths = settings.bRelativePaths;
    m_bStandardDeclaration = settings.bStandardDeclaration;
    m_bWriteDeclaration = settings.bWriteDeclaration;
    m_bScratch = settings.bScratch;
}

bool CQV_XmlWriter::Open(const CQV_Path& path, const CQV_FileWriterSettings& settings, bool bOverwrite)
{
    // An open writer keeps its document: taking the new path first would rename the
    // unfinished output onto it at Close.
    if (m_nFile >= 0)
        return false;
    m_DocumentPath = path;
    SetFlags(settings);
    const char* target = path.GetPathText();
    if (!target || !*target)
        return false;
    struct stat st;
    // A path that cannot be examined counts as free here; a real obstacle then shows up when the
    // temporary file is created.
    if (stat(target, &st) == 0) {
        if (S_ISDIR(st.st_mode) || !bOverwrite)
            return false;
    }
    std::error_code ec;
    // Being in the same folder as the target lets the finished file be renamed into place without
    // crossing file systems.
    if (!qv_safe::CreateTempBeside(target, m_TempPath, ec))
        return false;
    // There is no O_CREAT, so the file made by CreateTempBeside must still exist, and O_NOFOLLOW
    // refuses a symbolic link in its place.
    m_nFile = open(m_TempPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (m_nFile < 0) {
        qv_safe::DiscardTemp(m_TempPath);
        m_TempPath.clear();
        return false;
    }
    m_bWriteFailed = false;
    // The buffer is kept after Close and reused when the same writer opens another document.
    if (!m_pOut)
        m_pOut = std::make_unique<char[]>(kFileBufferSize);
    m_nOut = 0;
    if (m_bWriteDeclaration) {
        if (m_bStandardDeclaration)
            WriteRaw(kStandardDeclaration, sizeof kStandardDeclaration - 1);
        else
            WriteRaw(kWrapperStart, sizeof kWrapperStart - 1);
    }
    return true;
}

bool CQV_XmlWriter::Close()
{
    if (m_nFile < 0)
        return true;
    if (m_bWriteDeclaration && !m_bStandardDeclaration)
        WriteRaw(kWrapperEnd, sizeof kWrapperEnd - 1);
    else
        WriteRaw("\n", 1);
    // Must come before m_bWriteFailed is read, as the last buffered bytes can be the ones that
    // fail.
    FlushOut();
    bool ok = !m_bWriteFailed;
    // The descriptor is closed first in the expression so that this happens even after a failed
    // write; an error from close also prevents the replacement.
    ok = close(m_nFile) == 0 && ok;
    m_nFile = -1;
    if (ok) {
        std::error_code ec;
        ok = qv_safe::CommitTemp(m_TempPath, m_DocumentPath.GetPathString(), ec, !m_bScratch);
    } else {
        // Keep what was there before rather than a truncated document.
        qv_safe::DiscardTemp(m_TempPath);
    }
    m_TempPath.clear();
    return ok;
}

void CQV_XmlWriter::WriteOut(const char* pData, size_t nLength)
{
    // One write may take just part of the data: if 40000 of 65536 bytes go out, the loop continues
    // with the other 25536. After a failure, later output is discarded without further system
    // calls.
    while (nLength > 0 && !m_bWriteFailed) {
        const ssize_t written = write(m_nFile, pData, nLength);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Close reports it and keeps the earlier document.
            m_bWriteFailed = true;
            break;
        }
        pData += written;
        nLength -= static_cast<size_t>(written);
    }
}

void CQV_XmlWriter::FlushOut()
{
    WriteOut(m_pOut.get(), m_nOut);
    // Reset even when the write failed, so callers can go on writing without overrunning the
    // buffer.
    m_nOut = 0;
}

void CQV_XmlWriter::WriteRaw(const char* pData, size_t nLength)
{
    if (m_nFile < 0 || nLength == 0)
        return;
    // m_nOut never exceeds the buffer size, so the subtraction cannot wrap. With 65000 bytes
    // waiting there is room for 536, and a piece of 1000 flushes first and then starts at offset
    // 0.
    if (nLength > kFileBufferSize - m_nOut) {
        FlushOut();
        // The flush above has already sent the earlier bytes, so writing past the buffer keeps the
        // order.
        if (nLength >= kFileBufferSize) {
            // A large piece (a picture's Base64) goes out as it stands.
            WriteOut(pData, nLength);
            return;
        }
    }
    std::memcpy(m_pOut.get() + m_nOut, pData, nLength);
    m_nOut += nLength;
}

void CQV_XmlWriter::WriteTagOpen(const char* pName, bool bCloseEmpty)
{
    WriteRaw("<", 1);
    if (pName)
        WriteRaw(pName, std::strlen(pName));
    // Without bCloseEmpty the tag is left open, and the caller adds the attributes and the closing
    // bracket.
    if (bCloseEmpty)
        WriteRaw(" />\n", 4);
    else
        WriteRaw(" ", 1);
}

CQV_XmlWriter& CQV_XmlWriter::WriteText(const char* pText)
{
    if (pText)
        WriteRaw(pText, std::strlen(pText));
    return *this;
}

CQV_XmlWriter& CQV_XmlWriter::operator<<(const wchar_t* pText)
{
    if (pText)
        WriteRaw(WideToValidUtf8(pText));
    return *this;
}

// These operators go through the virtual Write overloads, so overriding one of those changes the
// matching operator too. Both char types are written as a raw byte, unescaped: the value 65 comes
// out as the letter A.
CQV_XmlWriter& CQV_XmlWriter::operator<<(char c) { Write(c); return *this; }
CQV_XmlWriter& CQV_XmlWriter::operator<<(unsigned char c) { Write(c); return *this; }
CQV_XmlWriter& CQV_XmlWriter::operator<<(unsigned short n) { Write(n); return *this; }
CQV_XmlWriter& CQV_XmlWriter::operator<<(short n) { Write(n); return *this; }
CQV_XmlWriter& CQV_XmlWriter::operator<<(unsigned long n) { Write(n); return *this; }
CQV_XmlWriter& CQV_XmlWriter::operator<<(long n) { Write(n); return *this; }
CQV_XmlWriter& CQV_XmlWriter::operator<<(float f) { Write(f); return *this; }
CQV_XmlWriter& CQV_XmlWriter::operator<<(double f) { Write(f); return *this; }
// Formats directly, as there is no Write overload for this type; the same holds for long long.
CQV_XmlWriter& CQV_XmlWriter::operator<<(unsigned int n)
{
    const NumberText t = Decimal(n);
    WriteRaw(t.text, t.length);
    return *this;
}
CQV_XmlWriter& CQV_XmlWriter::operator<<(long long n)
{
    const NumberText t = Decimal(n);
    WriteRaw(t.text, t.length);
    return *this;
}

CQV_XmlWriter& CQV_XmlWriter::operator<<(bool b)
{
    if (b)
        WriteRaw("true", 4);
    else
        WriteRaw("false", 5);
    return *this;
}

CQV_XmlWriter& CQV_XmlWriter::operator<<(const CQV_Path& path)
{
    Write(path);
    return *this;
}

void CQV_XmlWriter::Write(char c) { WriteRaw(&c, 1); }
void CQV_XmlWriter::Write(unsigned char c) { WriteRaw(reinterpret_cast<const char*>(&c), 1); }
void CQV_XmlWriter::Write(unsigned short n) { const NumberText t = Decimal(n); WriteRaw(t.text, t.length); }
void CQV_XmlWriter::Write(short n) { const NumberText t = Decimal(n); WriteRaw(t.text, t.length); }
void CQV_XmlWriter::Write(unsigned long n) { const NumberText t = Decimal(n); WriteRaw(t.text, t.length); }
void CQV_XmlWriter::Write(long n) { const NumberText t = Decimal(n); WriteRaw(t.text, t.length); }
// The float widens to double, and six digits hide the widening error: 0.1f comes out as 0.1.
void CQV_XmlWriter::Write(float f) { const NumberText t = General(f); WriteRaw(t.text, t.length); }
void CQV_XmlWriter::Write(double f) { const NumberText t = General(f); WriteRaw(t.text, t.length); }

std::string CQV_XmlWriter::PathValue(const CQV_Path& path) const
{
    // Without a document (memory writers) there is nothing to be relative to, and a
    // relative text would later resolve against the wrong folder.
    if (m_bRelativePaths && !m_DocumentPath.GetPathString().empty())
        return CQV_Path::GetRelativePath(m_DocumentPath, path);
    return path.GetPathString();
}

void CQV_XmlWriter::Write(const CQV_Path& path)
{
    // A path may contain an ampersand or bytes that are not UTF-8, so it is escaped like other
    // values.
    WriteRaw(EscapeText(PathValue(path).c_str()));
}

std::string CQV_XmlWriter::EscapeText(const char* pText)
{
    std::string out;
    if (!pText)
        return out;
    out.reserve(std::strlen(pText) + 16);
    Escape(pText, [&](const char* pRun, size_t nLength) { out.append(pRun, nLength); });
    return out;
}

// Returns room that nothing else may write into until CommitRaw. Without an open file the room is
// m_Scratch, which holds kPutMax bytes, so nMax must not exceed that.
char* CQV_XmlWriter::ReserveRaw(size_t nMax)
{
    if (m_nFile >= 0 && nMax <= kFileBufferSize) {
        // Flushing first gives one unbroken stretch, so the caller need not handle a wrap.
        if (nMax > kFileBufferSize - m_nOut)
            FlushOut();
        return m_pOut.get() + m_nOut;
    }
    return m_Scratch;
}

void CQV_XmlWriter::CommitRaw(char* pStart, size_t nLength)
{
    // The pointer tells the two cases apart: scratch bytes still have to be passed on, while bytes
    // in the file buffer are already in place and only need counting.
    if (pStart == m_Scratch)
        WriteRaw(pStart, nLength);
    else
        m_nOut += nLength;
}

namespace {

// Room for ` name="` and a value of up to nValue bytes and the closing quote, or null
// when the name is too long for one run.
char* PutAttrStart(CQV_XmlWriter& w, const char* pName, size_t nName, size_t nValue, char*& pStart)
{
    // The 4 covers the space, the equals sign and two quotes. A 5-letter name with 40 bytes of
    // value reserves 49, whereas a 1000-letter name would need 1044, over the limit of 1024, and
    // nothing is reserved.
    if (nName + nValue + 4 > CQV_XmlWriter::kPutMax)
        return nullptr;
    pStart = w.BeginPut(nName + nValue + 4);
    char* p = pStart;
    *p++ = ' ';
    std::memcpy(p, pName, nName);
    p += nName;
    *p++ = '=';
    *p++ = '"';
    return p;
}

// Longer than any number to_chars writes in its shortest form or in decimal.
constexpr size_t kNumberRoom = 40;

template <class N>
void PutAttrNumber(CQV_XmlWriter& w, const char* pName, N value)
{
    pName = pName ? pName : "";
    const size_t nName = std::strlen(pName);
    char* pStart = nullptr;
    char* p = PutAttrStart(w, pName, nName, kNumberRoom, pStart);
    // A name too long for one run goes out in pieces, each through the normal output path, giving
    // the same text.
    if (!p) {
        w.WriteAttrStart(pName);
        char text[kNumberRoom];
        const auto r = std::to_chars(text, text + sizeof text, value);
        w.WriteBytes(text, r.ec == std::errc() ? static_cast<size_t>(r.ptr - text) : 0);
        w.WriteBytes("\"", 1);
        return;
    }
    // With no precision given, a double gets the shortest text that restores it: 0.1 stays 0.1,
    // while the sum of 0.1 and 0.2 needs 0.30000000000000004.
    const auto r = std::to_chars(p, p + kNumberRoom, value);
    if (r.ec == std::errc())
        p = r.ptr;
    *p++ = '"';
    w.EndPut(pStart, p);
}

} // namespace

void CQV_XmlWriter::WriteAttrStart(const char* pName)
{
    pName = pName ? pName : "";
    const size_t nName = std::strlen(pName);
    char* pStart = nullptr;
    // Reserves for an empty value and commits only up to the opening quote, so the spare byte for
    // the closing quote is not counted.
    if (char* p = PutAttrStart(*this, pName, nName, 0, pStart)) {
        EndPut(pStart, p);
        return;
    }
    WriteRaw(" ", 1);
    WriteRaw(pName, nName);
    WriteRaw("=\"", 2);
}

void CQV_XmlWriter::WriteAttrText(const char* pName, const char* pValue)
{
    pName = pName ? pName : "";
    const size_t nName = std::strlen(pName);
    const size_t nValue = pValue ? std::strlen(pValue) : 0;
    // An escaped byte takes at most six.
    char* pStart = nullptr;
    // The limit is 170 bytes of value, which also keeps 6 * nValue from overflowing. A 100-byte
    // value reserves 600 and leaves room for names of up to 420 bytes; longer combinations take
    // the piecewise path.
    char* p = nValue <= kPutMax / 6 ? PutAttrStart(*this, pName, nName, 6 * nValue, pStart) : nullptr;
    if (!p) {
        WriteAttrStart(pName);
        WriteEscaped(pValue, true);
        WriteRaw("\"", 1);
        return;
    }
    if (pValue)
        Escape(pValue, [&](const char* pRun, size_t nLength) {
            // No bounds test is needed here, because the reservation assumed the worst case for
            // every byte of the value.
            std::memcpy(p, pRun, nLength);
            p += nLength;
        });
    *p++ = '"';
    // Only the bytes actually used are committed, however much was reserved.
    EndPut(pStart, p);
}

void CQV_XmlWriter::WriteAttrShortest(const char* pName, double value) { PutAttrNumber(*this, pName, value); }
void CQV_XmlWriter::WriteAttrInteger(const char* pName, long long value) { PutAttrNumber(*this, pName, value); }
void CQV_XmlWriter::WriteAttrUnsigned(const char* pName, unsigned long value) { PutAttrNumber(*this, pName, value); }

void CQV_XmlWriter::WriteAttrBool(const char* pName, bool value)
{
    WriteAttrText(pName, value ? "true" : "false");
}

void CQV_XmlWriter::WriteEscaped(const char* pText, bool /*bUtf8*/)
{
    if (pText)
        Escape(pText, [&](const char* pRun, size_t nLength) { WriteRaw(pRun, nLength); });
}

void CQV_XmlWriter::WriteEscapedText(const CQV_String& text)
{
    WriteEscaped(text.GetString(), true);
}

void CQV_XmlWriter::WriteEscapedWide(const wchar_t* pText)
{
    // Conversion comes first because Escape works on UTF-8 bytes; the temporary string lives until
    // the call ends.
    if (pText)
        WriteEscaped(WideToValidUtf8(pText).c_str(), true);
}

void CQV_XmlWriter::WriteBase64Text(const char* pText)
{
    if (pText)
        WriteBase64(pText, static_cast<long>(std::strlen(pText)));
}

long CQV_XmlWriter::WriteBase64(const void* pData, long nLength)
{
    if (!pData || nLength <= 0)
        return 0;
    std::vector<unsigned char> encoded;
    // A return of 0 stands for empty input as well as for a failed encoding, and nothing is
    // written in either case.
    if (!QV_Base64Encode(encoded, pData, nLength))
        return 0;
    WriteRaw(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    return static_cast<long>(encoded.size());
}

void CQV_XmlWriter::WriteColor(const CQV_Color& color)
{
    double values[4];
    int count = 0;
    if (color.nColorMode == QV_COLOR_MODE_RGB) {
        WriteRaw("rgb", 3);
        values[count++] = color.fRed;
        values[count++] = color.fGreen;
        values[count++] = color.fBlue;
    } else if (color.nColorMode == QV_COLOR_MODE_CMYK) {
        WriteRaw("cmyk", 4);
        values[count++] = color.fCyan;
        values[count++] = color.fMagenta;
        values[count++] = color.fYellow;
        values[count++] = color.fBlack;
    }
    // Each value brings its own leading semicolon, so pure red with components 1, 0, 0 reads
    // rgb;1.0000;0.0000;0.0000. In other colour modes count is 0 and the loop does nothing.
    for (int i = 0; i < count; ++i) {
        const NumberText t = Fixed4(values[i]);
        WriteRaw(";", 1);
        WriteRaw(t.text, t.length);
    }
}

// Memory writer.

CQV_XmlWriterMemory::CQV_XmlWriterMemory() = default;

CQV_XmlWriterMemory::~CQV_XmlWriterMemory()
{
    ReleaseBuffer();
}

bool CQV_XmlWriterMemory::Open(const CQV_FileWriterSettings& settings)
{
    // Reopening wipes and discards an earlier document, so pointers taken from m_pBuffer become
    // invalid.
    ReleaseBuffer();
    m_pBuffer = new unsigned char[kMemoryStep];
    m_nBufferSize = kMemoryStep;
    m_nFree = kMemoryStep;
    m_pWritePos = m_pBuffer;
    SetFlags(settings);
    m_bOpen = true;
    if (m_bWriteDeclaration) {
        if (m_bStandardDeclaration)
            AppendText(kMemoryStandardDeclaration);
        else
            AppendText(kMemoryWrapperStart);
    }
    return true;
}

bool CQV_XmlWriterMemory::Close()
{
    if (!m_pBuffer)
        return true;
    // The end text goes in once, so Close followed by SaveToFile stays well-formed.
    if (m_bOpen) {
        if (m_bWriteDeclaration && !m_bStandardDeclaration)
            AppendText(kWrapperEnd);
        else
            AppendText("\n");
        m_bOpen = false;
    }
    // Callers should still go by GetLength: when the text fills the buffer exactly, m_nFree is 0
    // and no zero byte follows it.
    std::memset(m_pWritePos, 0, static_cast<size_t>(m_nFree));
    return true;
}

void CQV_XmlWriterMemory::Append(const void* pData, int64_t nCount)
{
    if (!pData || nCount <= 0)
        return;
    // Growing frees the old buffer, so pData must not point into it. A writer that was never
    // opened starts with no free space and gets its first buffer this way.
    if (nCount > m_nFree)
        Grow(nCount);
    std::memcpy(m_pWritePos, pData, static_cast<size_t>(nCount));
    m_pWritePos += nCount;
    m_nFree -= nCount;
}

void CQV_XmlWriterMemory::Grow(int64_t nCount)
{
    {
        // The buffer at least doubles: growing by a fixed step copied everything written
        // so far on every step, quadratic in the document size.
        const int64_t used = m_nBufferSize - m_nFree;
        // nCount is added to the whole old size, so the request is sure to fit. From 1024000
        // bytes, asking for 10 gives 2048010; from 5000000 the doubling wins with 10000000.
        const int64_t newSize = std::max(m_nBufferSize + nCount + kMemoryStep, 2 * m_nBufferSize);
        unsigned char* grown = new unsigned char[static_cast<size_t>(newSize)];
        if (m_pBuffer) {
            std::memcpy(grown, m_pBuffer, static_cast<size_t>(used));
            // Wipes the document text before the memory is returned; unlike memset, this call is
            // not optimised away ahead of the delete.
            explicit_bzero(m_pBuffer, static_cast<size_t>(used));
            delete[] m_pBuffer;
        }
        m_pBuffer = grown;
        m_pWritePos = grown + used;
        m_nFree = newSize - used;
        m_nBufferSize = newSize;
    }
}

void CQV_XmlWriterMemory::AppendText(const char* pText)
{
    if (pText)
        Append(pText, static_cast<int64_t>(std::strlen(pText)));
}

void CQV_XmlWriterMemory::AppendWide(const wchar_t* pText)
{
    if (pText) {
        std::string s = WideToValidUtf8(pText);
        Append(s.data(), static_cast<int64_t>(s.size()));
    }
}

void CQV_XmlWriterMemory::WriteRaw(const char* pData, size_t nLength)
{
    // The inherited formatting functions reach the memory buffer through this override, without
    // using the file buffer.
    Append(pData, static_cast<int64_t>(nLength));
}

char* CQV_XmlWriterMemory::ReserveRaw(size_t nMax)
{
    // Growth happens before the pointer is taken, so it stays valid until the next write or
    // reservation.
    if (static_cast<int64_t>(nMax) > m_nFree)
        Grow(static_cast<int64_t>(nMax));
    return reinterpret_cast<char*>(m_pWritePos);
}

void CQV_XmlWriterMemory::CommitRaw(char* /*pStart*/, size_t nLength)
{
    // The bytes already sit at m_pWritePos. nLength must stay within the reserved room, or m_nFree
    // would go negative and GetLength would exceed the buffer.
    m_pWritePos += nLength;
    m_nFree -= static_cast<int64_t>(nLength);
}

bool CQV_XmlWriterMemory::SaveToFile(const CQV_Path& path)
{
    // Adds the end text if it is still due, so that GetLength below covers the complete document.
    // The buffer remains available after saving.
    Close();
    // Gives the write call a valid address when there is no buffer and the length is 0.
    static const unsigned char kNothing = 0;
    return QV_WriteWholeFile(path, m_pBuffer ? m_pBuffer : &kNothing, static_cast<size_t>(GetLength()), true);
}

void CQV_XmlWriterMemory::ReleaseBuffer()
{
    // Only the written bytes can hold document data; past them the buffer was zero-filled
    // by Close or never written.
    if (m_pBuffer) {
        // GetLength is computed from the two sizes reset below, so the wipe has to come before
        // them.
        explicit_bzero(m_pBuffer, static_cast<size_t>(GetLength()));
        delete[] m_pBuffer;
    }
    m_pBuffer = nullptr;
    m_pWritePos = nullptr;
    m_nBufferSize = 0;
    m_nFree = 0;
    m_bOpen = false;
}
