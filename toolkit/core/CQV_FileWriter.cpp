/*
 * Writes text, numbers and escaped HTML to a file through one std::fstream. Open must succeed
 * first; after that each writer appends, and numbers go out as formatted text, not raw bytes. Most
 * writers return the object or stream for chaining, so failures gather in the stream state that
 * IsGood reads. A separate stream class stores an encoding number beside its file and converts
 * nothing itself.
 */
#include "toolkit/core/CQV_FileWriter.h"

#include "toolkit/core/CQV_String.h"

#include <cstdio>
#include <cstring>
#include <utf8.h>

CQV_FileWriter::~CQV_FileWriter()
{
    // Inside a destructor this call runs the base Close, even if a subclass overrides it.
    Close();
}

bool CQV_FileWriter::Open(const CQV_Path& path, const CQV_FileWriterSettings* settings, bool overwrite)
{
    (void)settings;
    // The previous file is closed before the new path is checked, so a refused path leaves the
    // writer with no open file.
    Close();
    CQV_Path target(path);
    if (!target.CanCreateFile(overwrite))
        return false;
    m_Stream.clear();
    m_Stream.open(target.GetPathText(), std::ios_base::out | std::ios_base::trunc | std::ios_base::binary);
    return m_Stream.is_open();
}

bool CQV_FileWriter::Close()
{
    if (m_Stream.is_open())
        m_Stream.close();
    return true;
}

CQV_FileWriter& CQV_FileWriter::WriteText(const char* text)
{
    if (text != nullptr)
        m_Stream.write(text, static_cast<std::streamsize>(std::strlen(text)));
    return *this;
}

CQV_FileWriter& CQV_FileWriter::Write(const void* pointer)
{
    // Prints the address itself. A char pointer given to Write also lands here, so text has to go
    // through WriteText.
    m_Stream << pointer;
    return *this;
}

CQV_FileWriter& CQV_FileWriter::Write(char value)
{
    m_Stream.put(value);
    return *this;
}

CQV_FileWriter& CQV_FileWriter::Write(unsigned char value)
{
    // Puts one raw byte: 65 writes "A", not "65".
    m_Stream.put(static_cast<char>(value));
    return *this;
}

CQV_FileWriter& CQV_FileWriter::Write(short value)
{
    m_Stream << value;
    return *this;
}

CQV_FileWriter& CQV_FileWriter::Write(unsigned short value)
{
    m_Stream << value;
    return *this;
}

CQV_FileWriter& CQV_FileWriter::Write(long value)
{
    m_Stream << value;
    return *this;
}

CQV_FileWriter& CQV_FileWriter::Write(unsigned long value)
{
    m_Stream << value;
    return *this;
}

CQV_FileWriter& CQV_FileWriter::Write(float value)
{
    m_Stream << value;
    return *this;
}

CQV_FileWriter& CQV_FileWriter::Write(double value)
{
    // Uses the stream's default precision of six significant digits, so 3.14159265 is written as
    // 3.14159.
    m_Stream << value;
    return *this;
}

std::ostream& CQV_FileWriter::WriteToStream(char value)
{
    return m_Stream.put(value);
}

std::ostream& CQV_FileWriter::WriteToStream(short value)
{
    return m_Stream << value;
}

std::ostream& CQV_FileWriter::WriteToStream(unsigned short value)
{
    return m_Stream << value;
}

std::ostream& CQV_FileWriter::WriteToStream(long value)
{
    return m_Stream << value;
}

std::ostream& CQV_FileWriter::WriteToStream(unsigned long value)
{
    return m_Stream << value;
}

std::ostream& CQV_FileWriter::WriteToStream(float value)
{
    return m_Stream << value;
}

std::ostream& CQV_FileWriter::WriteToStream(double value)
{
    return m_Stream << value;
}

std::string QV_HtmlEscape(const char* text)
{
    std::string out;
    if (text == nullptr)
        return out;
    const char* p = text;
    const char* end = text + std::strlen(text);
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '\n':
        case '\r': out += "<br>"; ++p; continue;
        case '"': out += "&quot;"; ++p; continue;
        // Input is read once and output never rescanned, so the ampersands of inserted entities
        // are not escaped again: "a<b" becomes "a&lt;b".
        case '&': out += "&amp;"; ++p; continue;
        case '\'': out += "&apos;"; ++p; continue;
        case '<': out += "&lt;"; ++p; continue;
        case '>': out += "&gt;"; ++p; continue;
        default: break;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++p;
            continue;
        }
        // UTF-8 text stays as it is (pages are UTF-8); a byte that starts no
        // valid sequence becomes the replacement character.
        const char* next = p;
        try {
            utf8::next(next, end);
            out.append(p, next);
            p = next;
        } catch (const utf8::exception&) {
            out += "&#xfffd;";
            // Skipping just one byte lets decoding resume at the next: the bytes C3 41 give a
            // replacement character, then "A".
            ++p;
        }
    }
    return out;
}

void CQV_HtmlWriter::WriteEscaped(const char* text)
{
    const std::string escaped = QV_HtmlEscape(text);
    m_Stream.write(escaped.data(), static_cast<std::streamsize>(escaped.size()));
}

void CQV_HtmlWriter::WriteEscaped(const wchar_t* text)
{
    if (text == nullptr)
        return;
    const std::string multibyte = QV_WCharToString(text);
    CQV_String valid;
    valid.SetString(multibyte.c_str());
    char* cleaned = valid.DupValidUtf8();
    // The cleaned copy is owned here and freed below. If there is none, the unfiltered text is
    // used, and QV_HtmlEscape replaces its invalid bytes.
    WriteEscaped(cleaned != nullptr ? cleaned : multibyte.c_str());
    delete[] cleaned;
}

void CQV_HtmlWriter::WriteColor(int rgb)
{
    char text[16];
    // Red is the lowest byte, so 0x0080FF is written as "#ff8000".
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    WriteText(text);
}

void CQV_HtmlWriter::WriteBool(bool value)
{
    WriteText(value ? "true" : "false");
}

bool CQV_OFStream::Open(const char* pathText, int mode, int encoding)
{
    m_nEncoding = encoding;
    if (pathText == nullptr) {
        // Sets the stream state as a failed open would, so callers testing the stream itself also
        // see the error.
        setstate(std::ios_base::failbit);
        return false;
    }
    open(pathText, static_cast<std::ios_base::openmode>(mode));
    if (!is_open())
        setstate(std::ios_base::failbit);
    return is_open();
}

bool QV_OpenTextStream(CQV_OFStream& stream, const CQV_Path& path, int mode)
{
    // The encoding is read once, at opening, and GetEncoding returns that value until the next
    // Open.
    return stream.Open(path.GetPathText(), mode, static_cast<int>(QV_GetFileTextEncoding()));
}
