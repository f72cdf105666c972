/*
 * Reads PostScript text from a FILE and cuts it into token objects. ReadLine fills m_pLine, m_pPos
 * and m_nLeft mark its unread part, and EnsureLine fetches the next line for tokens that run over
 * several. NextToken picks a Read method by the first byte, and ReadProcedure and ReadItems call
 * it again for what they contain. A token given to PushBack waits in m_pPending and is returned
 * first. Open must come before any reading, and a null token can mean the end of the input, a
 * refused token or a stray closing bracket.
 */
#include "app/files/postscript/CQV_PostscriptVM_Scanner.h"

#include "app/files/postscript/CQV_PostscriptVM.h"
#include "app/files/postscript/CQV_PostscriptVM_Object.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// These bytes end a plain token without being part of it, so 12/x reads as 12 and then /x.
bool IsDelimiter(int c)
{
    return c == '%' || c == '(' || c == ')' || c == '/' || c == '<' || c == '>' || c == '[' || c == ']' ||
           c == '{' || c == '}';
}

// The C locale's white space, without a library call per byte.
bool IsSpace(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Plain decimal numbers, the bulk of every drawing, read without the C library:
// an optional sign and up to 18 digits, or with one decimal point and at most 15
// digits in all (a mantissa and a power of ten that are both exact, so one
// division rounds correctly, as strtod does). False for anything else.
bool ReadSimpleNumber(std::string_view text, bool& bReal, int64_t& nValue, double& fValue)
{
    size_t i = 0;
    const bool bNegative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    int64_t nMantissa = 0;
    // nFraction is -1 until a decimal point is met, then counts the digits after it.
    int nDigits = 0, nFraction = -1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // Eighteen digits stay below the int64_t limit of about 9.22e18, so the sum below
            // cannot overflow. Leading zeros count as digits too.
            if (++nDigits > 18)
                return false;
            nMantissa = nMantissa * 10 + (c - '0');
            if (nFraction >= 0)
                ++nFraction;
        } else if (c == '.' && nFraction < 0) {
            nFraction = 0;
        } else {
            return false;
        }
    }
    // A lone sign or point has no digits and is left to the caller, which ends up with a name.
    if (nDigits == 0)
        return false;
    if (nFraction < 0) {
        bReal = false;
        nValue = bNegative ? -nMantissa : nMantissa;
        return true;
    }
    if (nDigits > 15)
        return false;
    static const double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    bReal = true;
    // For "-12.50" the mantissa is 1250 and nFraction is 2, so 1250 / 100 gives 12.5, negated
    // below. "5." divides by 1.
    fValue = static_cast<double>(nMantissa) / kPowers[nFraction];
    if (bNegative)
        fValue = -fValue;
    return true;
}

// Nested procedures and strings deeper than this are refused: the scanner reads
// procedures recursively.
constexpr int64_t kMaxProcDepth = 256;
// Longest line or token text kept in memory.
constexpr int64_t kMaxLine = 64 * 1024 * 1024;

} // namespace

CQV_PostscriptVM_Scanner::CQV_PostscriptVM_Scanner(CQV_PostscriptVM* pVM)
    : m_pSelf(std::make_shared<CQV_PostscriptVM_Scanner*>(this)), m_pVM(pVM)
{
}

// Whoever shares the m_pSelf cell finds null in it from here on and can tell that the scanner is
// gone.
CQV_PostscriptVM_Scanner::~CQV_PostscriptVM_Scanner()
{
    *m_pSelf = nullptr;
    Close();
}

// The file stays the caller's: Close only forgets the pointer. A null file still ends the previous
// input before the call fails.
bool CQV_PostscriptVM_Scanner::Open(std::FILE* pFile)
{
    Close();
    if (!pFile)
        return false;
    m_pFile = pFile;
    m_pLine.assign(static_cast<size_t>(m_nCapacity = 1024), '\0');
    m_nLineCount = m_nLeft = m_pPos = m_nProcDepth = 0;
    return true;
}

void CQV_PostscriptVM_Scanner::Close()
{
    if (m_pPending) {
        m_pPending->Release();
        m_pPending = nullptr;
    }
    m_pFile = nullptr;
    m_nLeft = 0;
}

// Loads the next line that is not empty. Whatever ended it in the file, the buffer ends in one LF
// and a zero, and m_nLeft counts the LF but not the zero.
bool CQV_PostscriptVM_Scanner::ReadLine()
{
    if (!m_pFile)
        return false;
    // A buffer that grew for a long line is given back before the next one is read.
    if (m_nCapacity > 1024) {
        m_nCapacity = 1024;
        m_pLine.assign(1024, '\0');
        m_pLine.shrink_to_fit();
    }
    int c;
    do {
        // The unlocked read takes no lock on the stream, so no other thread may use the file
        // meanwhile.
        c = getc_unlocked(m_pFile);
    } while (c == '\r' || c == '\n');
    if (c == EOF)
        return false;
    int64_t n = 0;
    while (c != EOF && c != '\r' && c != '\n') {
        // Two places stay free behind the byte stored below, for the LF and the zero. With 1024
        // bytes the buffer doubles when n reaches 1022.
        if (n + 2 >= m_nCapacity) {
            if (m_nCapacity >= kMaxLine)
                break; // an endless line is cut: the rest reads as the next line
            m_nCapacity *= 2;
            m_pLine.resize(static_cast<size_t>(m_nCapacity));
        }
        m_pLine[static_cast<size_t>(n++)] = static_cast<char>(c);
        c = getc_unlocked(m_pFile);
    }
    if (c == '\r') {
        // A CR LF pair ends one line: the LF must not reach "currentfile" readers.
        const int cNext = getc_unlocked(m_pFile);
        // After a lone CR this byte already belongs to the next line.
        if (cNext != '\n' && cNext != EOF)
            std::ungetc(cNext, m_pFile);
    } else if (c != '\n' && c != EOF) {
        // Only a cut line gets here: the byte that found no room becomes the first of the next
        // line.
        std::ungetc(c, m_pFile);
    }
    m_pLine[static_cast<size_t>(n++)] = '\n';
    m_pLine[static_cast<size_t>(n)] = '\0';
    m_pPos = 0;
    m_nLeft = n;
    ++m_nLineCount;
    return true;
}

bool CQV_PostscriptVM_Scanner::EnsureLine()
{
    // Loops only while nothing is unread, so a line in progress is never replaced.
    while (m_nLeft <= 0) {
        if (!ReadLine())
            return false;
    }
    return true;
}

void CQV_PostscriptVM_Scanner::Advance(int64_t n)
{
    // Callers may ask for too much; the position never passes the end of the line.
    if (n > m_nLeft)
        n = m_nLeft;
    m_pPos += n;
    m_nLeft -= n;
}

int CQV_PostscriptVM_Scanner::ReadRawByte()
{
    // The rest of the buffered line comes first, then the file itself. Line ends read from the
    // buffer are a single LF, those read from the file are the bytes as they stand.
    if (m_nLeft > 0) {
        const int c = Peek();
        Advance();
        return c;
    }
    return m_pFile ? getc_unlocked(m_pFile) : -1;
}

// The search begins with the line after the current one and matches only at a line's start. The
// matching line is used up too, so scanning goes on below it.
bool CQV_PostscriptVM_Scanner::SkipLinesThrough(const char* pPrefix)
{
    if (m_pPending) {
        m_pPending->Release();
        m_pPending = nullptr;
    }
    const size_t nPrefix = std::strlen(pPrefix);
    Advance(m_nLeft);
    while (ReadLine()) {
        const bool bFound = static_cast<size_t>(m_nLeft) >= nPrefix && std::memcmp(m_pLine.data(), pPrefix, nPrefix) == 0;
        Advance(m_nLeft);
        if (bFound)
            return true;
    }
    return false;
}

bool CQV_PostscriptVM_Scanner::SkipLinesThroughMatch(bool (*pAccept)(const std::string& line), std::string* pLine)
{
    if (m_pPending) {
        m_pPending->Release();
        m_pPending = nullptr;
    }
    Advance(m_nLeft);
    while (ReadLine()) {
        // The copy includes the closing LF, which pAccept must allow for. *pLine is written only
        // on a match.
        std::string line(m_pLine.data(), static_cast<size_t>(m_nLeft));
        Advance(m_nLeft);
        if (pAccept(line)) {
            *pLine = std::move(line);
            return true;
        }
    }
    return false;
}

void CQV_PostscriptVM_Scanner::Skip(int64_t n)
{
    Advance(n < 0 ? 0 : n);
}

void CQV_PostscriptVM_Scanner::SkipSpace()
{
    // LF counts as white space, so this can use up the line, but it never loads another.
    while (m_nLeft > 0 && IsSpace(Peek()))
        Advance();
}

// Takes over the caller's reference. There is one slot, so a second token pushed back releases the
// first.
void CQV_PostscriptVM_Scanner::PushBack(CQV_PostscriptVM_Object* pToken)
{
    if (m_pPending)
        m_pPending->Release();
    m_pPending = pToken;
}

// Reads the file directly, past the line buffer, so the header may stand anywhere, even behind
// other data. The next token comes from the line after it.
bool CQV_PostscriptVM_Scanner::FindHeader()
{
    if (!m_pFile)
        return false;
    static const char kHeader[] = "%!PS-Adobe";
    const size_t nHeader = sizeof kHeader - 1;
    size_t nMatched = 0;
    int c;
    while ((c = std::fgetc(m_pFile)) != EOF) {
        if (c == kHeader[nMatched]) {
            if (++nMatched == nHeader) {
                // Consume the rest of the header line.
                while ((c = std::fgetc(m_pFile)) != EOF && c != '\r' && c != '\n') {
                }
                m_nLeft = 0;
                return true;
            }
        } else {
            // The percent sign occurs only at the start of the header, so a failed match can
            // restart at 1 or 0 and nothing else. In "%%!PS-Adobe" the second sign restarts it at
            // 1 and the header is still found.
            nMatched = c == kHeader[0] ? 1 : 0;
        }
    }
    return false;
}

std::string CQV_PostscriptVM_Scanner::RestOfLine()
{
    std::string text;
    while (m_nLeft > 0 && Peek() != '\n' && Peek() != '\r') {
        text.push_back(static_cast<char>(Peek()));
        Advance();
    }
    // Drops the line end, which is not part of the returned text.
    Advance(m_nLeft);
    return text;
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Scanner::NextToken(bool bAsName)
{
    // The token's reference passes to the caller, and the slot is emptied so that it is not
    // released twice. bAsName has no effect on a token already made.
    if (m_pPending) {
        CQV_PostscriptVM_Object* p = m_pPending;
        m_pPending = nullptr;
        return p;
    }
    // A line of blanks is used up by SkipSpace, so the loop goes on to the next one.
    for (;;) {
        if (!EnsureLine())
            return nullptr;
        SkipSpace();
        if (m_nLeft > 0)
            break;
    }
    CQV_PostscriptVM_Object* pToken = nullptr;
    const int c = Peek();
    switch (c) {
    case '%':
        Advance();
        pToken = ReadComment();
        break;
    case '(':
        Advance();
        pToken = ReadString();
        break;
    case '/':
        Advance();
        pToken = ReadLiteralName();
        break;
    case '<':
        if (PeekAt(1) == '<') {
            Advance(2);
            pToken = new CQV_PostscriptVM_Object_Mark("<<");
        } else if (PeekAt(1) == '~') {
            Advance(2);
            pToken = ReadAscii85String();
        } else {
            Advance();
            pToken = ReadHexString();
        }
        break;
    case '>':
        if (PeekAt(1) == '>') {
            Advance(2);
            pToken = new CQV_PostscriptVM_Object_Mark(">>");
        } else {
            Advance();
            return nullptr;
        }
        break;
    case '[':
    case ']':
        Advance();
        pToken = new CQV_PostscriptVM_Object_Mark(c == '[' ? "[" : "]");
        break;
    case '{':
        Advance();
        pToken = ReadProcedure();
        break;
    case '}':
    case ')':
        // A closing bracket that opens nothing: consumed so scanning cannot stall,
        // and read as the end of the input like a stray ">".
        Advance();
        return nullptr;
    default:
        pToken = ReadPlain(bAsName);
        break;
    }
    // A token that ends its line uses the line up, so ReadRawByte then starts with the first byte
    // below it.
    SkipSpace();
    return pToken;
}

// Tries an integer, a radix number and a real in turn; what is none of them becomes a name. With
// bAsName the text is a name even when it looks like a number.
CQV_PostscriptVM_Object* CQV_PostscriptVM_Scanner::ReadPlain(bool bAsName)
{
    // The token's bytes in the line, up to white space (consumed) or a delimiter.
    const char* pStart = m_pLine.data() + m_pPos;
    int64_t n = 0;
    while (n < m_nLeft) {
        const int c = static_cast<unsigned char>(pStart[n]);
        if (IsSpace(c) || IsDelimiter(c))
            break;
        ++n;
    }
    const std::string_view view(pStart, static_cast<size_t>(n));
    const bool bSpaceAfter = n < m_nLeft && IsSpace(static_cast<unsigned char>(pStart[n]));
    if (!bAsName) {
        bool bReal = false;
        int64_t nNumber = 0;
        double fNumber = 0;
        if (ReadSimpleNumber(view, bReal, nNumber, fNumber)) {
            Advance(n + (bSpaceAfter ? 1 : 0));
            if (bReal)
                return new CQV_PostscriptVM_Object_Real(fNumber);
            return new CQV_PostscriptVM_Object_Int(nNumber);
        }
    }
    // The C functions below need a closing zero, which the view into the line does not have.
    std::string text(view);
    Advance(n + (bSpaceAfter ? 1 : 0));
    if (bAsName)
        return new CQV_PostscriptVM_Object_Name(text, 1);
    const char* p = text.c_str();
    char* pEnd = nullptr;
    errno = 0;
    const long long nValue = std::strtoll(p, &pEnd, 10);
    if (!text.empty() && *pEnd == '\0') {
        // An integer too large for 64 bits becomes a real: 9223372036854775808 is kept as about
        // 9.22e18.
        if (errno == ERANGE)
            return new CQV_PostscriptVM_Object_Real(std::strtod(p, nullptr));
        return new CQV_PostscriptVM_Object_Int(nValue);
    }
    // In 16#FF the first parse stops at the # with 16, and FF in base 16 gives 255. A base outside
    // 2 to 36 is no radix number.
    if (pEnd != p && *pEnd == '#' && pEnd[1] != '\0' && nValue >= 2 && nValue <= 36) {
        char* pRadixEnd = nullptr;
        const unsigned long long nRadixValue = std::strtoull(pEnd + 1, &pRadixEnd, static_cast<int>(nValue));
        // strtoull would accept a sign or a space first; the test on the first character keeps
        // 16#-1 from being read as a number.
        if (*pRadixEnd == '\0' && std::isalnum(static_cast<unsigned char>(pEnd[1])))
            return new CQV_PostscriptVM_Object_Int(static_cast<int64_t>(nRadixValue));
    }
    // Reached by forms such as 1e3, which gives 1000. The whole text must be used, so 12abc
    // remains a name.
    const double fValue = std::strtod(p, &pEnd);
    if (!text.empty() && *pEnd == '\0')
        return new CQV_PostscriptVM_Object_Real(fValue);
    return new CQV_PostscriptVM_Object_Name(text, 1);
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Scanner::ReadString()
{
    std::string text;
    int nDepth = 0;
    for (;;) {
        if (!EnsureLine())
            return nullptr;
        const int c = Peek();
        Advance();
        // Both characters of an escape are kept as they stand, and the second is not looked at, so
        // an escaped bracket does not change nDepth. From (a\)b) the text is a\)b.
        if (c == '\\') {
            text.push_back('\\');
            if (!EnsureLine())
                return nullptr;
            text.push_back(static_cast<char>(Peek()));
            Advance();
            continue;
        }
        if (c == '(') {
            ++nDepth;
        } else if (c == ')') {
            // Balanced brackets belong to the text: (a(b)c) gives a(b)c, and only a closing one at
            // depth 0 ends the string.
            if (nDepth == 0)
                break;
            --nDepth;
        }
        text.push_back(static_cast<char>(c));
        if (static_cast<int64_t>(text.size()) > kMaxLine)
            return nullptr;
    }
    return new CQV_PostscriptVM_Object_String(text);
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Scanner::ReadHexString()
{
    std::string text;
    for (;;) {
        if (!EnsureLine())
            return nullptr;
        const int c = Peek();
        Advance();
        // White space, line ends included, may stand between the digits. The digits are kept as
        // text here, not turned into bytes.
        if (IsSpace(c))
            continue;
        if (c == '>')
            break;
        if (!std::isxdigit(c))
            return nullptr;
        text.push_back(static_cast<char>(c));
        if (static_cast<int64_t>(text.size()) > kMaxLine)
            return nullptr;
    }
    return new CQV_PostscriptVM_Object_StringHexData(text);
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Scanner::ReadAscii85String()
{
    // The filter pulls its bytes from this scanner, so reading the string moves the scanner's own
    // position on.
    QV_PSVM_SOURCE pData = QV_PSVM_MakeFilter("ASCII85Decode", QV_PSVM_MakeScannerSource(this));
    std::string text;
    for (int c; (c = pData->Get()) >= 0;) {
        text.push_back(static_cast<char>(c));
        if (static_cast<int64_t>(text.size()) > kMaxLine)
            return nullptr;
    }
    return new CQV_PostscriptVM_Object_StringAxcii85(text);
}

// NextToken has consumed the first slash. A second one asks for the name's value now instead of
// the name.
CQV_PostscriptVM_Object* CQV_PostscriptVM_Scanner::ReadLiteralName()
{
    bool bImmediate = false;
    if (Peek() == '/') {
        Advance();
        bImmediate = true;
    }
    std::string text;
    const int c = Peek();
    // A slash with nothing behind it gives a name whose text is the slash itself.
    if (c == -1 || IsSpace(c)) {
        text.assign(1, '/');
        if (c != -1)
            Advance();
    } else if (IsDelimiter(c)) {
        // "/[" and the like: the delimiter is the name's text.
        if ((c == '<' && PeekAt(1) == '<') || (c == '>' && PeekAt(1) == '>')) {
            text.assign(2, static_cast<char>(c));
            Advance(2);
        } else {
            text.assign(1, static_cast<char>(c));
            Advance();
        }
    } else {
        // Asked for a name, so /12 gives the name 12 and not a number. The temporary object is
        // released by its holder once the text is copied.
        QV_PSVM_Ref name(ReadPlain(true));
        text = name->m_Text;
    }
    if (!bImmediate)
        return new CQV_PostscriptVM_Object_Name(text, 0);
    // These two remain names even when a dictionary on the stack defines them.
    if (text != "DeviceRGB" && text != "DeviceCMYK") {
        if (CQV_PostscriptVM_Object* pFound = m_pVM->m_DictStack.Lookup(text)) {
            // The caller releases the token like a new one, so the object found needs a reference
            // for it.
            pFound->Retain();
            return pFound;
        }
    }
    return new CQV_PostscriptVM_Object_Name(text, 1);
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Scanner::ReadProcedure()
{
    // Procedures nest through NextToken, so this bounds the native stack. Each return after the
    // increment below must lower m_nProcDepth again.
    if (m_nProcDepth >= kMaxProcDepth) {
        m_pVM->Abort(QV_PSVM_ERROR_LIMITCHECK);
        return nullptr;
    }
    ++m_nProcDepth;
    QV_PSVM_Ref proc(new CQV_PostscriptVM_Object_Proc());
    auto* pProc = static_cast<CQV_PostscriptVM_Object_Proc*>(proc.Get());
    const int64_t nMaxElements = m_pVM->GetLimits().nMaxElements;
    for (;;) {
        if (!EnsureLine()) {
            // The input ended inside the procedure: what was read so far is released with proc,
            // and the caller gets null.
            --m_nProcDepth;
            return nullptr;
        }
        SkipSpace();
        if (m_nLeft <= 0)
            continue;
        if (Peek() == '}') {
            Advance();
            SkipSpace();
            break;
        }
        CQV_PostscriptVM_Object* pToken = NextToken(false);
        if (!pToken) {
            // A nested procedure that was refused, or the end of the input.
            if (m_pVM->IsAborted() || !m_pFile || std::feof(m_pFile)) {
                --m_nProcDepth;
                return nullptr;
            }
            // A stray closing bracket also gives null, but it was consumed, so the loop still
            // moves on.
            continue;
        }
        if (pProc->GetLength() >= nMaxElements) {
            // The token was not handed to the procedure, so it has to be released here.
            pToken->Release();
            --m_nProcDepth;
            return nullptr;
        }
        pProc->Append(pToken);
    }
    --m_nProcDepth;
    pProc->OnScanned();
    // Take hands the reference to the caller; otherwise proc would release the procedure on
    // return.
    return proc.Take();
}

void CQV_PostscriptVM_Scanner::ReadItems(CQV_PostscriptVM_Object* pComment)
{
    // The cast is unchecked, so pComment must be a structured comment, as ReadComment passes.
    auto* pStructured = static_cast<CQV_PostscriptVM_Object_CommentStructured*>(pComment);
    SkipSpace();
    while (m_nLeft > 0) {
        const int c = Peek();
        if (c == '\n' || c == '\r') {
            Advance(m_nLeft);
            break;
        }
        // Items are read from this line only: a bracket left open must not swallow
        // the lines below.
        const int64_t nLine = m_nLineCount;
        CQV_PostscriptVM_Object* pItem = NextToken(false);
        if (m_nLineCount != nLine) {
            // The token ended on a later line, so it is no item of this comment; the next
            // NextToken call returns it.
            if (pItem)
                PushBack(pItem);
            return;
        }
        // A null on the same line is a bracket already consumed, so reading goes on behind it.
        if (!pItem)
            continue;
        pStructured->AddItem(pItem);
    }
}

// NextToken has consumed the first percent sign. A second one makes a structured comment, an AI
// prefix with digits and an underscore makes one too, and the rest is kept as plain text.
CQV_PostscriptVM_Object* CQV_PostscriptVM_Scanner::ReadComment()
{
    if (Peek() == '%') {
        Advance();
        std::string keyword = "%%";
        while (m_nLeft > 0 && !IsSpace(Peek())) {
            keyword.push_back(static_cast<char>(Peek()));
            Advance();
        }
        auto* pComment = new CQV_PostscriptVM_Object_CommentStructured(keyword);
        // Ends the run by the machine's flag; the comment object is still completed and returned.
        if (keyword == "%%EOF")
            m_pVM->m_bRunning = false;
        // This text is taken whole, since as items a lone bracket in it would open a string.
        if (keyword == "%%Copyright:") {
            SkipSpace();
            pComment->AddItem(new CQV_PostscriptVM_Object_String(RestOfLine()));
        } else {
            ReadItems(pComment);
        }
        return pComment;
    }
    // An Illustrator comment: %AI<digits>_<keyword>.
    if (m_nLeft >= 4 && Peek() == 'A' && PeekAt(1) == 'I' && std::isdigit(PeekAt(2))) {
        // Only peeks past AI and the digits, so a comment without the underscore is still whole
        // for the plain case below. "%AI5_Name 4" gives the keyword %AI5_Name and the item 4.
        int64_t n = 2;
        while (n < m_nLeft && std::isdigit(PeekAt(n)))
            ++n;
        if (PeekAt(n) == '_') {
            std::string keyword = "%";
            while (m_nLeft > 0 && !IsSpace(Peek())) {
                keyword.push_back(static_cast<char>(Peek()));
                Advance();
            }
            auto* pComment = new CQV_PostscriptVM_Object_CommentStructured(keyword);
            ReadItems(pComment);
            return pComment;
        }
    }
    std::string text = RestOfLine();
    static const char kInjection[] = "ADOBeginClientInjection:";
    if (text.compare(0, sizeof kInjection - 1, kInjection) == 0) {
        // The end mark is compared with a raw line and so keeps its percent sign, which the
        // opening one has already lost. The lines between the two are dropped.
        static const char kEnd[] = "%ADOEndClientInjection:";
        for (;;) {
            if (!EnsureLine())
                return nullptr;
            const std::string line = RestOfLine();
            if (line.compare(0, sizeof kEnd - 1, kEnd) == 0)
                break;
        }
    }
    return new CQV_PostscriptVM_Object_Comment(text);
}
