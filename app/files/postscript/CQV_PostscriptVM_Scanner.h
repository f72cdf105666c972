// Splits a PostScript file into tokens, one line at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CQV_PostscriptVM;
class CQV_PostscriptVM_Object;

class CQV_PostscriptVM_Scanner {
public:
    explicit CQV_PostscriptVM_Scanner(CQV_PostscriptVM* pVM);
    ~CQV_PostscriptVM_Scanner();

    bool Open(std::FILE* pFile);
    // The next token (one reference for the caller), or null at the end of the input
    // or on a token that cannot be read.
    CQV_PostscriptVM_Object* NextToken(bool bAsName);
    void PushBack(CQV_PostscriptVM_Object* pToken);
    void Skip(int64_t n);
    bool FindHeader();
    void Close();
    // The program's next byte as it stands in the file, past the tokens read so
    // far ("currentfile"); -1 at its end.
    int ReadRawByte();
    // Drops the rest of the line and whole lines up to and including the first
    // that begins with prefix, without reading tokens (the lines between may be
    // encoded data); false at the end of the input.
    bool SkipLinesThrough(const char* pPrefix);
    // Skips whole lines through the first one that pAccept takes, whose text lands
    // in *pLine; false at the end of the data.
    bool SkipLinesThroughMatch(bool (*pAccept)(const std::string& line), std::string* pLine);

    // Points at this scanner until it is destroyed: "currentfile" objects can
    // outlive the scanner of a file that was executed, and then read nothing.
    std::shared_ptr<CQV_PostscriptVM_Scanner*> m_pSelf;
    std::FILE* m_pFile = nullptr;
    std::vector<char> m_pLine;
    int64_t m_nCapacity = 1024;
    int64_t m_nLineCount = 0;
    int64_t m_nLeft = 0;
    int64_t m_pPos = 0; // read position in m_pLine
    int64_t m_nProcDepth = 0;
    CQV_PostscriptVM_Object* m_pPending = nullptr;
    CQV_PostscriptVM* m_pVM;

private:
    bool ReadLine();
    bool EnsureLine(); // a new line when the current one is used up
    int Peek() const { return m_nLeft > 0 ? static_cast<unsigned char>(m_pLine[m_pPos]) : -1; }
    int PeekAt(int64_t n) const { return m_nLeft > n ? static_cast<unsigned char>(m_pLine[m_pPos + n]) : -1; }
    void Advance(int64_t n = 1);
    void SkipSpace();
    CQV_PostscriptVM_Object* ReadComment();
    CQV_PostscriptVM_Object* ReadString();
    CQV_PostscriptVM_Object* ReadHexString();
    CQV_PostscriptVM_Object* ReadAscii85String();
    CQV_PostscriptVM_Object* ReadLiteralName();
    CQV_PostscriptVM_Object* ReadProcedure();
    CQV_PostscriptVM_Object* ReadPlain(bool bAsName);
    void ReadItems(CQV_PostscriptVM_Object* pComment);
    std::string RestOfLine();
};
