// The byte sources behind PostScript file objects: the program itself
// ("currentfile"), strings, procedures and the decoding filters stacked on them.
// Programs read pictures and embedded data through them; reading never reaches
// a file on the disk.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CQV_PostscriptVM;
class CQV_PostscriptVM_Object;
class CQV_PostscriptVM_Scanner;

class CQV_PostscriptVM_ByteSource {
public:
    virtual ~CQV_PostscriptVM_ByteSource() = default;
    // The next byte, or -1 at the end of the data (or once closed).
    int Get()
    {
        if (m_bClosed)
            return -1;
        const int c = Next();
        if (c < 0)
            m_bClosed = true;
        return c;
    }
    // Reads and drops everything up to the end of the data.
    void Drain(CQV_PostscriptVM& vm);
    void Close() { m_bClosed = true; }
    bool IsClosed() const { return m_bClosed; }
    // A decoding filter: its data ends at a marker of its own, not at a count.
    virtual bool IsFilter() const { return false; }

protected:
    virtual int Next() = 0;

private:
    bool m_bClosed = false;
};

using QV_PSVM_SOURCE = std::shared_ptr<CQV_PostscriptVM_ByteSource>;

// The program text from where the scanner stands.
QV_PSVM_SOURCE QV_PSVM_MakeScannerSource(CQV_PostscriptVM_Scanner* pScanner);
// The bytes of a string's text.
QV_PSVM_SOURCE QV_PSVM_MakeStringSource(const std::string& text);
// The strings that a procedure leaves each time it runs; an empty one ends the data.
QV_PSVM_SOURCE QV_PSVM_MakeProcedureSource(CQV_PostscriptVM& vm, CQV_PostscriptVM_Object* pProc);
// Nothing at all: files the interpreter does not open.
QV_PSVM_SOURCE QV_PSVM_MakeEmptySource();

// A decoding filter over pSource by its PostScript name; for SubFileDecode the
// count and end-of-data string. Null for a name that is not a decoding filter.
// Picture codecs (DCT, CCITT fax, JBIG2, JPX) pass their bytes on undecoded:
// only pictures use them, and pictures are read past, not imported.
QV_PSVM_SOURCE QV_PSVM_MakeFilter(const std::string& name, QV_PSVM_SOURCE pSource, int64_t nCount = 0,
                                  const std::string& eod = std::string());
