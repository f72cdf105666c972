#pragma once
// Plain text and HTML file writers (project instruction pages, help texts of
// published designs) and a file stream that remembers its text encoding.

#include "toolkit/core/CQV_Path.h"

#include <fstream>
#include <ostream>

struct CQV_FileWriterSettings;

class CQV_FileWriter
{
public:
    CQV_FileWriter() = default;
    virtual ~CQV_FileWriter();

    // `settings` is accepted for the writer protocol; the text writers ignore it.
    virtual bool Open(const CQV_Path& path, const CQV_FileWriterSettings* settings, bool overwrite);
    virtual bool Close();

    CQV_FileWriter& WriteText(const char* text);
    CQV_FileWriter& Write(const void* pointer);
    CQV_FileWriter& Write(char value);
    CQV_FileWriter& Write(unsigned char value);
    CQV_FileWriter& Write(short value);
    CQV_FileWriter& Write(unsigned short value);
    CQV_FileWriter& Write(long value);
    CQV_FileWriter& Write(unsigned long value);
    CQV_FileWriter& Write(float value);
    CQV_FileWriter& Write(double value);

    std::ostream& WriteToStream(char value);
    std::ostream& WriteToStream(short value);
    std::ostream& WriteToStream(unsigned short value);
    std::ostream& WriteToStream(long value);
    std::ostream& WriteToStream(unsigned long value);
    std::ostream& WriteToStream(float value);
    std::ostream& WriteToStream(double value);

    bool IsOpen() const { return m_Stream.is_open(); }
    bool IsGood() const { return m_Stream.good(); }

protected:
    CQV_FileWriter(const CQV_FileWriter&) = delete;
    CQV_FileWriter& operator=(const CQV_FileWriter&) = delete;

    std::fstream m_Stream;
};

class CQV_HtmlWriter : public CQV_FileWriter
{
public:
    CQV_HtmlWriter() = default;
    ~CQV_HtmlWriter() override = default;

    void WriteEscaped(const char* text);
    void WriteEscaped(const wchar_t* text);
    // Packed colour: red in the lowest byte, then green, then blue.
    void WriteColor(int rgb);
    void WriteBool(bool value);
};

// The escaped form WriteEscaped writes, for callers that build markup in memory.
std::string QV_HtmlEscape(const char* text);

class CQV_OFStream : public std::fstream
{
public:
    CQV_OFStream() = default;

    bool Open(const char* pathText, int mode, int encoding);
    int GetEncoding() const { return m_nEncoding; }

private:
    int m_nEncoding = 0;
};

bool QV_OpenTextStream(CQV_OFStream& stream, const CQV_Path& path, int mode);
