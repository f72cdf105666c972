#pragma once
// The one streaming writer behind every stored XML document (projects, snapshots, presets,
// settings): callers write their own markup bit by bit; the writer escapes values and
// formats numbers, colours, paths and Base64 the way the XML reader reads them back.
// CQV_XmlWriterMemory writes the same into a growing buffer.

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

class CQV_Color;

// Options of a written file, passed once to Open.
struct CQV_FileWriterSettings {
    CQV_FileWriterSettings();

    uint64_t nFileType;         // carried for callers; not applied by the XML writers
    uint64_t nCreator;          // carried for callers; not applied by the XML writers
    float fVersion;             // carried for callers
    bool bRelativePaths;        // path values relative to the document's own path
    bool bStandardDeclaration;  // "<?xml ...?>" instead of the wrapper element "xml"
    bool bWriteDeclaration;     // declaration (or wrapper start) at Open, its end at Close
    bool bScratch;              // a private scratch file: put in place without flushing it to disk
};

class CQV_XmlWriter {
public:
    CQV_XmlWriter();
    CQV_XmlWriter(const CQV_XmlWriter&) = delete;
    CQV_XmlWriter& operator=(const CQV_XmlWriter&) = delete;
    virtual ~CQV_XmlWriter();

    // Writes into a temporary file beside the path, which Close renames over it; a failed
    // or abandoned write never leaves a half-written document. False when a folder is in
    // the way, the file exists and bOverwrite is false, or the writer is already open.
    virtual bool Open(const CQV_Path& path, const CQV_FileWriterSettings& settings, bool bOverwrite);
    // Writes the end text and puts the file in place. Does nothing (true) when not open;
    // false when writing or renaming failed.
    virtual bool Close();

    // "<name " and, with bCloseEmpty, "/>\n".
    virtual void WriteTagOpen(const char* pName, bool bCloseEmpty);
    // Literal markup, not escaped.
    virtual CQV_XmlWriter& WriteText(const char* pText);

    // Wide text converted to UTF-8 (invalid sequences become U+FFFD), not escaped.
    virtual CQV_XmlWriter& operator<<(const wchar_t* pText);
    virtual CQV_XmlWriter& operator<<(char c);
    virtual CQV_XmlWriter& operator<<(unsigned char c);
    virtual CQV_XmlWriter& operator<<(unsigned short n);
    virtual CQV_XmlWriter& operator<<(short n);
    virtual CQV_XmlWriter& operator<<(unsigned long n);
    virtual CQV_XmlWriter& operator<<(long n);
    virtual CQV_XmlWriter& operator<<(float f);   // as printf "%g", always with "."
    virtual CQV_XmlWriter& operator<<(double f);  // as printf "%g", always with "."
    virtual CQV_XmlWriter& operator<<(unsigned int n);
    virtual CQV_XmlWriter& operator<<(long long n);
    virtual CQV_XmlWriter& operator<<(bool b);    // "true" / "false"
    virtual CQV_XmlWriter& operator<<(const CQV_Path& path);
    CQV_XmlWriter& operator<<(int n) { return *this << static_cast<long>(n); }
    // A C string would otherwise be written as a bool; literal markup goes through WriteText.
    CQV_XmlWriter& operator<<(const char*) = delete;

    virtual void Write(char c);
    virtual void Write(unsigned char c);
    virtual void Write(unsigned short n);
    virtual void Write(short n);
    virtual void Write(unsigned long n);
    virtual void Write(long n);
    virtual void Write(float f);
    virtual void Write(double f);
    virtual void Write(const CQV_Path& path);

    // Text with XML escaping. UTF-8 is kept as it is; tab, line feed and carriage return
    // become character references so that multi-line values survive; other control bytes
    // are dropped; a byte that is not part of valid UTF-8 becomes the reference of its
    // Latin-1 character so the document stays well-formed. The flag is kept for callers;
    // both modes write the same.
    virtual void WriteEscaped(const char* pText, bool bUtf8);
    virtual void WriteEscapedText(const CQV_String& text);
    virtual void WriteEscapedWide(const wchar_t* pText);

    // Base64 of the text's bytes / of a buffer; returns the characters written.
    virtual void WriteBase64Text(const char* pText);
    virtual long WriteBase64(const void* pData, long nLength);

    // "rgb;%.4f;%.4f;%.4f" or "cmyk;%.4f;%.4f;%.4f;%.4f" by the colour's mode; nothing for
    // other modes. Alpha is not written.
    virtual void WriteColor(const CQV_Color& color);

    // The escaped form of a text as WriteEscaped writes it.
    static std::string EscapeText(const char* pText);

    // Literal markup of a known length, not escaped.
    void WriteBytes(const char* pData, size_t nLength) { WriteRaw(pData, nLength); }

    // Attributes as one run each, the value formatted straight into the output: a page
    // writes dozens per object, and one call per piece cost more than the formatting.
    // ` name="` (the caller writes the value and the closing quote).
    void WriteAttrStart(const char* pName);
    // ` name="value"`, the value escaped as WriteEscaped does; null writes it empty.
    void WriteAttrText(const char* pName, const char* pValue);
    // The shortest text that reads back as the same double.
    void WriteAttrShortest(const char* pName, double value);
    void WriteAttrInteger(const char* pName, long long value);
    void WriteAttrUnsigned(const char* pName, unsigned long value);
    void WriteAttrBool(const char* pName, bool value);

    // Room for up to kPutMax bytes written straight into the output; EndPut takes the
    // ones used, and nothing else may be written in between.
    static constexpr size_t kPutMax = 1024;
    char* BeginPut(size_t nMax) { return ReserveRaw(nMax); }
    void EndPut(char* pStart, char* pEnd) { CommitRaw(pStart, static_cast<size_t>(pEnd - pStart)); }

protected:
    // The room BeginPut hands out: the file buffer here, the buffer in memory writers.
    // A writer that keeps its output elsewhere gets a scratch area passed on through
    // WriteRaw; one that overrides WriteRaw and also opens a file overrides these too.
    virtual char* ReserveRaw(size_t nMax);
    virtual void CommitRaw(char* pStart, size_t nLength);
    // Where all formatted output goes: the file stream here, the buffer in memory writers.
    virtual void WriteRaw(const char* pData, size_t nLength);
    void WriteRaw(const std::string& text) { WriteRaw(text.data(), text.size()); }
    std::string PathValue(const CQV_Path& path) const;
    void SetFlags(const CQV_FileWriterSettings& settings);
    void FlushOut();
    void WriteOut(const char* pData, size_t nLength);

    // The open temporary file and what waits to go into it: values arrive a few bytes at
    // a time, and one system call per value would cost more than formatting it.
    int m_nFile = -1;
    bool m_bWriteFailed = false;
    std::unique_ptr<char[]> m_pOut;
    size_t m_nOut = 0;
    std::string m_TempPath;
    CQV_Path m_DocumentPath;
    bool m_bRelativePaths = false;
    bool m_bStandardDeclaration = false;
    bool m_bWriteDeclaration = false;
    bool m_bScratch = false;
    char m_Scratch[kPutMax];
};

class CQV_XmlWriterMemory : public CQV_XmlWriter {
public:
    CQV_XmlWriterMemory();
    ~CQV_XmlWriterMemory() override;

    using CQV_XmlWriter::Open;
    // Starts a fresh buffer; always true.
    bool Open(const CQV_FileWriterSettings& settings);
    // Appends the end text once and zero-fills the rest of the buffer; true.
    bool Close() override;

    int64_t GetLength() const { return m_nBufferSize - m_nFree; }
    void Append(const void* pData, int64_t nCount);
    void AppendText(const char* pText);
    void AppendWide(const wchar_t* pText);
    // Close, then stores the written bytes in the file (replaced as a whole).
    bool SaveToFile(const CQV_Path& path);
    // Zero-fills and frees the buffer.
    void ReleaseBuffer();

    // Read directly by callers together with GetLength, after Close.
    unsigned char* m_pBuffer = nullptr;
    int64_t m_nBufferSize = 0;
    unsigned char* m_pWritePos = nullptr;
    int64_t m_nFree = 0;

protected:
    void WriteRaw(const char* pData, size_t nLength) override;
    char* ReserveRaw(size_t nMax) override;
    void CommitRaw(char* pStart, size_t nLength) override;

private:
    // Makes room for nCount more bytes; the buffer at least doubles.
    void Grow(int64_t nCount);
    bool m_bOpen = false;
};
