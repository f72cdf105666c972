/*
 * Supplies bytes one at a time from a scanner, a string or a PostScript procedure, and decodes
 * them through filters that can be stacked on one another. Each source overrides Next to return a
 * byte from 0 to 255, or -1 when it has no more. A filter pulls from its input through In, so data
 * move only when the outermost reader asks. Decoders take no more input than the next output
 * needs, because the program may go on in the same input right after the encoded data. The
 * QV_PSVM_Make functions at the end are the way to build these classes.
 */
#include "app/files/postscript/CQV_PostscriptVM_File.h"

#include "app/files/postscript/CQV_PostscriptVM.h"
#include "app/files/postscript/CQV_PostscriptVM_Object.h"
#include "app/files/postscript/CQV_PostscriptVM_Scanner.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"
#include "toolkit/core/CQV_String.h"

#include <zlib.h>

#include <cctype>
#include <cstring>

void CQV_PostscriptVM_ByteSource::Drain(CQV_PostscriptVM& vm)
{
    // A procedure source can give data for ever: the run's budget ends it.
    for (int64_t n = 1; Get() >= 0; ++n) {
        // Each 4,096 bytes count as one operation. CheckBudget looks at the clock every 1,024
        // operations, so a source that counts none of its own is timed about every 4,194,304
        // bytes. When the budget is spent, the rest of the source stays unread.
        if (n % 4096 == 0 && !vm.CheckBudget())
            return;
    }
}

namespace {

// Keeps the scanner's shared handle instead of the plain pointer passed in, so a source that
// outlives its scanner finds null and returns -1 rather than following a dangling pointer. The
// scanner must still exist at construction, when m_pSelf is read.
class ScannerSource : public CQV_PostscriptVM_ByteSource {
public:
    explicit ScannerSource(CQV_PostscriptVM_Scanner* pScanner) : m_pScanner(pScanner->m_pSelf) {}

protected:
    int Next() override { return *m_pScanner ? (*m_pScanner)->ReadRawByte() : -1; }

private:
    std::shared_ptr<CQV_PostscriptVM_Scanner*> m_pScanner; // null once the scanner is gone
};

class StringSource : public CQV_PostscriptVM_ByteSource {
public:
    explicit StringSource(std::string text) : m_Text(std::move(text)) {}

protected:
    // Without the cast, a byte such as 0xFF would come out as -1 where char is signed, and would
    // look like the end of the data.
    int Next() override { return m_nAt < m_Text.size() ? static_cast<unsigned char>(m_Text[m_nAt++]) : -1; }

private:
    std::string m_Text;
    size_t m_nAt = 0;
};

// Runs the procedure whenever the last string it gave is used up. The procedure is kept alive by a
// counted reference from construction to destruction; the interpreter is held by plain reference
// and must outlive every read.
class ProcedureSource : public CQV_PostscriptVM_ByteSource {
public:
    ProcedureSource(CQV_PostscriptVM& vm, CQV_PostscriptVM_Object* pProc) : m_vm(vm), m_pProc(pProc)
    {
        m_pProc->Retain();
    }
    ~ProcedureSource() override { m_pProc->Release(); }

protected:
    int Next() override
    {
        while (m_nAt >= m_Chunk.size()) {
            if (m_vm.IsAborted())
                return -1;
            // The depth before the call shows whether the procedure left a result. With 3 operands
            // before and 3 after, it gave nothing and the data end; popping anyway would take an
            // operand that belongs to the program.
            const int64_t nDepth = m_vm.m_OperandStack.GetCount();
            m_pProc->Retain();
            QV_PSVM_Ref proc(m_pProc);
            if (!proc->Execute(m_vm) || m_vm.m_OperandStack.GetCount() <= nDepth)
                return -1;
            QV_PSVM_Ref result(m_vm.m_OperandStack.Pop());
            if (result->m_nType != QV_PSVM_TYPE_STRING)
                return -1;
            // A copy, so later writes to the string object cannot change bytes that are still to
            // be handed out.
            m_Chunk = result->GetText();
            m_nAt = 0;
            // An empty string is how a procedure signals the end of its data.
            if (m_Chunk.empty())
                return -1;
        }
        return static_cast<unsigned char>(m_Chunk[m_nAt++]);
    }

private:
    CQV_PostscriptVM& m_vm;
    CQV_PostscriptVM_Object* m_pProc;
    std::string m_Chunk;
    size_t m_nAt = 0;
};

class EmptySource : public CQV_PostscriptVM_ByteSource {
protected:
    int Next() override { return -1; }
};

// A filter: reads its input source, hands out decoded bytes.
class Filter : public CQV_PostscriptVM_ByteSource {
public:
    explicit Filter(QV_PSVM_SOURCE pInput) : m_pInput(std::move(pInput)) {}
    bool IsFilter() const override { return true; }

protected:
    // Goes through the input's Get, so a filter need not know whether a scanner, a string, a
    // procedure or another filter feeds it.
    int In() { return m_pInput->Get(); }
    QV_PSVM_SOURCE m_pInput;
};

class PassThrough : public Filter {
public:
    using Filter::Filter;

protected:
    int Next() override { return In(); }
};

// Joins two hex digits into a byte, skipping whitespace: "4A" gives (4 << 4) | 10 = 74, and "7>"
// gives 112.
class HexDecode : public Filter {
public:
    using Filter::Filter;

protected:
    int Next() override
    {
        // Once the terminator is consumed, further calls must not touch the input, since the bytes
        // after it are no longer part of the data.
        if (m_bEnd)
            return -1;
        int nHigh = -1;
        for (;;) {
            const int c = In();
            const int v = c < 0 ? -1 : QV_AsciiHexDigitValue(c);
            if (c >= 0 && v < 0 && std::isspace(c))
                continue;
            if (v < 0) {
                // ">" (or anything else) ends the data; an odd last digit is followed by 0.
                m_bEnd = true;
                return nHigh < 0 ? -1 : (nHigh << 4);
            }
            if (nHigh < 0) {
                nHigh = v;
                continue;
            }
            return (nHigh << 4) | v;
        }
    }

private:
    bool m_bEnd = false;
};

// Decodes groups of five base-85 digits into four bytes, kept in m_Bytes and handed out one per
// call. The end mark can arrive inside a group, so m_bEnd is tested only after the buffered bytes
// are gone.
class Ascii85Decode : public Filter {
public:
    using Filter::Filter;

protected:
    int Next() override
    {
        if (m_nAt < m_nHave)
            return m_Bytes[m_nAt++];
        if (m_bEnd)
            return -1;
        uint32_t nDigits[5];
        int n = 0;
        while (n < 5) {
            const int c = In();
            if (c == '~')
                In(); // the ">" of "~>"
            if (c < 0 || c == '~') {
                m_bEnd = true;
                break;
            }
            if (std::isspace(c))
                continue;
            // "z" stands for four zero bytes, but only at the start of a group. Inside one it
            // falls through to the range check, lies above "u" and ends the data.
            if (c == 'z' && n == 0) {
                std::memset(m_Bytes, 0, 4);
                m_nHave = 4;
                m_nAt = 1;
                return 0;
            }
            if (c < '!' || c > 'u') {
                m_bEnd = true;
                break;
            }
            nDigits[n++] = static_cast<uint32_t>(c - '!');
        }
        // A lone digit before the end carries no byte.
        if (n < 2)
            return -1;
        // A short group of n digits yields n - 1 bytes. "9j~>" has the digits 24 and 73; padded
        // with three 84s they make 1,298,260,249, whose top byte is 77, the only one handed out.
        for (int i = n; i < 5; ++i)
            nDigits[i] = 84; // padded with "u"
        // Five digits can reach 85^5 - 1 = 4,437,053,124, which does not fit in 32 bits.
        uint64_t nValue = 0;
        for (uint32_t d : nDigits)
            nValue = nValue * 85 + d;
        for (int i = 0; i < 4; ++i)
            m_Bytes[i] = static_cast<unsigned char>(nValue >> (24 - 8 * i));
        m_nHave = n - 1;
        m_nAt = 1;
        return m_Bytes[0];
    }

private:
    unsigned char m_Bytes[4] = {};
    int m_nHave = 0;
    int m_nAt = 0;
    bool m_bEnd = false;
};

// A length byte of 0 to 127 announces that many plus one literal bytes; 129 to 255 repeats the
// next byte 257 minus length times; 128 ends the data. So 2 copies three bytes, and 254 repeats
// one byte three times.
class RunLengthDecode : public Filter {
public:
    using Filter::Filter;

protected:
    int Next() override
    {
        if (m_nLeft == 0) {
            const int nLength = In();
            if (nLength < 0 || nLength == 128)
                return -1;
            m_bRepeat = nLength > 128;
            m_nLeft = m_bRepeat ? 257 - nLength : nLength + 1;
            if (m_bRepeat && (m_nByte = In()) < 0)
                return -1;
        }
        --m_nLeft;
        return m_bRepeat ? m_nByte : In();
    }

private:
    int m_nLeft = 0;
    int m_nByte = 0;
    bool m_bRepeat = false;
};

class FlateDecode : public Filter {
public:
    explicit FlateDecode(QV_PSVM_SOURCE pInput) : Filter(std::move(pInput))
    {
        // Zeroed allocator fields make zlib use its default allocation functions, and avail_in of
        // 0 makes the first call to Next fetch input.
        std::memset(&m_Stream, 0, sizeof m_Stream);
        m_bReady = inflateInit(&m_Stream) == Z_OK;
    }
    ~FlateDecode() override
    {
        if (m_bReady)
            inflateEnd(&m_Stream);
    }

protected:
    int Next() override
    {
        while (m_nAt >= m_nHave) {
            if (!m_bReady || m_bEnd)
                return -1;
            // One input byte at a time: the compressed data must not be read past
            // its end, where the program goes on.
            m_Stream.next_out = m_Out;
            m_Stream.avail_out = sizeof m_Out;
            // Runs until at least one byte comes out, as many input bytes (the stream header, for
            // instance) produce none.
            while (m_Stream.avail_out == sizeof m_Out && !m_bEnd) {
                if (m_Stream.avail_in == 0) {
                    const int c = In();
                    if (c < 0) {
                        m_bEnd = true;
                        break;
                    }
                    m_In = static_cast<unsigned char>(c);
                    m_Stream.next_in = &m_In;
                    m_Stream.avail_in = 1;
                }
                const int nResult = inflate(&m_Stream, Z_NO_FLUSH);
                // Z_BUF_ERROR only means that inflate could make no progress yet, so the loop
                // feeds another byte. Other failures end the stream, but bytes already decoded are
                // still handed out.
                if (nResult == Z_STREAM_END || (nResult != Z_OK && nResult != Z_BUF_ERROR))
                    m_bEnd = true;
            }
            m_nHave = sizeof m_Out - m_Stream.avail_out;
            m_nAt = 0;
            if (m_nHave == 0 && m_bEnd)
                return -1;
        }
        return m_Out[m_nAt++];
    }

private:
    z_stream m_Stream;
    bool m_bReady = false;
    bool m_bEnd = false;
    unsigned char m_In = 0;
    unsigned char m_Out[4096];
    size_t m_nHave = 0;
    size_t m_nAt = 0;
};

// LZW as PostScript and PDF write it: codes of 9 to 12 bits, 256 clears the
// table, 257 ends the data, and code widths grow one code early.
class LzwDecode : public Filter {
public:
    explicit LzwDecode(QV_PSVM_SOURCE pInput) : Filter(std::move(pInput)) { Reset(); }

protected:
    int Next() override
    {
        while (m_nAt >= m_Out.size()) {
            if (m_bEnd)
                return -1;
            const int nCode = ReadCode();
            if (nCode < 0 || nCode == 257) {
                m_bEnd = true;
                return -1;
            }
            if (nCode == 256) {
                // A clear code produces no output, so the loop goes on to the next code.
                Reset();
                continue;
            }
            std::string entry;
            if (nCode < static_cast<int>(m_Table.size()))
                entry = m_Table[static_cast<size_t>(nCode)];
            else if (nCode == static_cast<int>(m_Table.size()) && m_nPrevious >= 0)
                entry = m_Table[static_cast<size_t>(m_nPrevious)] + m_Table[static_cast<size_t>(m_nPrevious)][0];
            else {
                m_bEnd = true; // a code that no table holds: the data is damaged
                return -1;
            }
            // The first code after a clear has no predecessor and adds nothing. At 4,096 entries
            // the table is full, and stays as it is until the next clear.
            if (m_nPrevious >= 0 && m_Table.size() < 4096) {
                m_Table.push_back(m_Table[static_cast<size_t>(m_nPrevious)] + entry[0]);
                // Widths grow one code early: when the table reaches 511 entries, 511 + 1 = 512
                // and the next code is read with 10 bits.
                if (m_Table.size() + 1 >= (size_t{1} << m_nWidth) && m_nWidth < 12)
                    ++m_nWidth;
            }
            m_nPrevious = nCode;
            m_Out = std::move(entry);
            m_nAt = 0;
        }
        return static_cast<unsigned char>(m_Out[m_nAt++]);
    }

private:
    // Leaves m_nBuffer and m_nBits alone, because the codes after a clear continue in the same bit
    // stream.
    void Reset()
    {
        m_Table.clear();
        for (int i = 0; i < 256; ++i)
            m_Table.emplace_back(1, static_cast<char>(i));
        // The two empty entries keep table index and code equal, so the first string added gets
        // code 258.
        m_Table.emplace_back(); // 256: clear
        m_Table.emplace_back(); // 257: end of data
        m_nWidth = 9;
        m_nPrevious = -1;
    }
    // Takes codes from the high end of the buffer. For the first 9-bit code two bytes are read, 16
    // bits, and the 7 left over begin the next code. Old bits above them are masked away.
    int ReadCode()
    {
        while (m_nBits < m_nWidth) {
            const int c = In();
            if (c < 0)
                return -1;
            m_nBuffer = (m_nBuffer << 8) | static_cast<uint32_t>(c);
            m_nBits += 8;
        }
        m_nBits -= m_nWidth;
        return static_cast<int>((m_nBuffer >> m_nBits) & ((1u << m_nWidth) - 1));
    }

    std::vector<std::string> m_Table;
    int m_nWidth = 9;
    int m_nPrevious = -1;
    uint32_t m_nBuffer = 0;
    int m_nBits = 0;
    std::string m_Out;
    size_t m_nAt = 0;
    bool m_bEnd = false;
};

// Passes its input up to the count-th and one occurrence of the end-of-data
// string (which is consumed), or, without a string, a count of bytes.
class SubFileDecode : public Filter {
public:
    SubFileDecode(QV_PSVM_SOURCE pInput, int64_t nCount, std::string eod)
        : Filter(std::move(pInput)), m_nCount(nCount < 0 ? 0 : nCount), m_Eod(std::move(eod))
    {
    }

protected:
    int Next() override
    {
        if (!m_Out.empty())
            return Pop();
        if (m_Eod.empty()) {
            // A count of 0 without a string sets no limit: everything passes until the input ends.
            if (m_nCount > 0 && m_nPassed++ >= m_nCount)
                return -1;
            return In();
        }
        if (m_bDone)
            return -1;
        for (;;) {
            const int c = In();
            if (c < 0) {
                // The input ended inside a partial match, so the held bytes were plain data after
                // all.
                m_Out.insert(m_Out.end(), m_Held.begin(), m_Held.end());
                m_Held.clear();
                m_bDone = true;
                return m_Out.empty() ? -1 : Pop();
            }
            m_Held.push_back(static_cast<char>(c));
            // Keep only what may still begin the end-of-data string.
            while (!m_Held.empty() && m_Eod.compare(0, m_Held.size(), m_Held) != 0) {
                // Gives up one byte at a time, since a later start may still match. With "aab" as
                // the string and "aaab" as input, the third "a" releases the first, "aa" stays
                // held, and "b" completes the match.
                m_Out.push_back(m_Held.front());
                m_Held.erase(m_Held.begin());
            }
            if (m_Held.size() == m_Eod.size()) {
                m_Held.clear();
                // With a count of 1 the first occurrence is passed on as data and the second ends
                // it; with 0 the first one ends it.
                if (m_nFound++ >= m_nCount) {
                    m_bDone = true;
                    return m_Out.empty() ? -1 : Pop();
                }
                m_Out.insert(m_Out.end(), m_Eod.begin(), m_Eod.end());
            }
            if (!m_Out.empty())
                return Pop();
        }
    }

private:
    int Pop()
    {
        const int c = static_cast<unsigned char>(m_Out.front());
        m_Out.pop_front();
        return c;
    }

    int64_t m_nCount;
    std::string m_Eod;
    int64_t m_nPassed = 0;
    int64_t m_nFound = 0;
    std::string m_Held;
    std::deque<char> m_Out;
    bool m_bDone = false;
};

} // namespace

QV_PSVM_SOURCE QV_PSVM_MakeScannerSource(CQV_PostscriptVM_Scanner* pScanner)
{
    return std::make_shared<ScannerSource>(pScanner);
}

QV_PSVM_SOURCE QV_PSVM_MakeStringSource(const std::string& text)
{
    return std::make_shared<StringSource>(text);
}

QV_PSVM_SOURCE QV_PSVM_MakeProcedureSource(CQV_PostscriptVM& vm, CQV_PostscriptVM_Object* pProc)
{
    return std::make_shared<ProcedureSource>(vm, pProc);
}

QV_PSVM_SOURCE QV_PSVM_MakeEmptySource()
{
    return std::make_shared<EmptySource>();
}

// nCount and eod matter only to SubFileDecode. An unknown name gives null, which the caller has to
// test for.
QV_PSVM_SOURCE QV_PSVM_MakeFilter(const std::string& name, QV_PSVM_SOURCE pSource, int64_t nCount,
                                  const std::string& eod)
{
    if (name == "ASCIIHexDecode" || name == "AHx")
        return std::make_shared<HexDecode>(std::move(pSource));
    if (name == "ASCII85Decode" || name == "A85")
        return std::make_shared<Ascii85Decode>(std::move(pSource));
    if (name == "RunLengthDecode" || name == "RL")
        return std::make_shared<RunLengthDecode>(std::move(pSource));
    if (name == "FlateDecode" || name == "Fl")
        return std::make_shared<FlateDecode>(std::move(pSource));
    if (name == "LZWDecode" || name == "LZW")
        return std::make_shared<LzwDecode>(std::move(pSource));
    if (name == "SubFileDecode")
        return std::make_shared<SubFileDecode>(std::move(pSource), nCount, eod);
    // These data are handed on still encoded, and end only where the input ends.
    if (name == "DCTDecode" || name == "DCT" || name == "CCITTFaxDecode" || name == "CCF" || name == "JBIG2Decode" || name == "JPXDecode" || name == "NullEncode")
        return std::make_shared<PassThrough>(std::move(pSource));
    return nullptr;
}
