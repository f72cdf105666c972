// File and output operators. Programs read their own text ("currentfile") and the
// filters stacked on it: pictures and embedded data come that way. Files on the
// disk are never opened, read, written or run from a program, and output goes
// nowhere.
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"
#include "app/files/postscript/CQV_PostscriptVM_Scanner.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"
#include "toolkit/core/CQV_String.h"

#include <cstdio>
#include <string>

namespace {

bool IsFile(CQV_PostscriptVM_Object* p)
{
    return p->m_nType == QV_PSVM_TYPE_FILE;
}

bool IsString(CQV_PostscriptVM_Object* p)
{
    return p->m_nType == QV_PSVM_TYPE_STRING;
}

CQV_PostscriptVM_ByteSource& SourceOf(const QV_PSVM_Ref& file)
{
    return *static_cast<CQV_PostscriptVM_Object_File*>(file.Get())->m_pSource;
}

// Pops "file string" of the read operators; an empty string is a rangecheck.
bool PopFileAndString(CQV_PostscriptVM& vm, QV_PSVM_Ref& file, QV_PSVM_Ref& string)
{
    if (!QV_PSVM_PopChecked(vm, string, IsString) || !QV_PSVM_PopChecked(vm, file, IsFile))
        return false;
    if (string->GetLength() == 0)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_RANGECHECK);
    return true;
}

// Pushes the first n characters of the string (sharing them) and whether it was filled.
void PushFilled(CQV_PostscriptVM& vm, QV_PSVM_Ref& string, int64_t n, bool bFilled)
{
    auto* pString = static_cast<CQV_PostscriptVM_Object_Array*>(string.Get());
    vm.m_OperandStack.Push(pString->GetInterval(0, n));
    QV_PSVM_PushBool(vm, bFilled);
}

// Reads bytes into the string with next (a byte, or -1 at the end).
template <class Next>
bool ReadInto(CQV_PostscriptVM& vm, Next next)
{
    QV_PSVM_Ref file, string;
    if (!PopFileAndString(vm, file, string))
        return false;
    auto* pString = static_cast<CQV_PostscriptVM_Object_Array*>(string.Get());
    CQV_PostscriptVM_ByteSource& source = SourceOf(file);
    const int64_t nLength = pString->GetLength();
    int64_t n = 0;
    while (n < nLength) {
        const int c = next(source);
        if (c < 0)
            break;
        pString->SetIntAt(n++, c);
    }
    PushFilled(vm, string, n, n == nLength);
    return true;
}

int NextHexByte(CQV_PostscriptVM_ByteSource& source)
{
    // Characters other than hexadecimal digits are skipped.
    int nHigh = -1;
    for (int c; (c = source.Get()) >= 0;) {
        const int v = QV_AsciiHexDigitValue(c);
        if (v < 0)
            continue;
        if (nHigh < 0)
            nHigh = v;
        else
            return (nHigh << 4) | v;
    }
    return -1;
}

// The file, string or procedure that a filter or a picture reads from.
QV_PSVM_SOURCE SourceOfOperand(CQV_PostscriptVM& vm, CQV_PostscriptVM_Object* p)
{
    if (IsFile(p))
        return static_cast<CQV_PostscriptVM_Object_File*>(p)->m_pSource;
    if (IsString(p))
        return QV_PSVM_MakeStringSource(p->GetText());
    if (p->IsProcedure())
        return QV_PSVM_MakeProcedureSource(vm, p);
    return nullptr;
}

ssize_t ReadFromSource(void* pCookie, char* pBuffer, size_t nSize)
{
    auto* pSource = static_cast<CQV_PostscriptVM_ByteSource*>(pCookie);
    size_t n = 0;
    for (int c; n < nSize && (c = pSource->Get()) >= 0;)
        pBuffer[n++] = static_cast<char>(c);
    return static_cast<ssize_t>(n);
}

} // namespace

QV_PSVM_SOURCE QV_PSVM_DataSource(CQV_PostscriptVM& vm, CQV_PostscriptVM_Object* pOperand)
{
    return pOperand ? SourceOfOperand(vm, pOperand) : nullptr;
}

bool CQV_PostscriptVM_Object_File::Execute(CQV_PostscriptVM& vm)
{
    if (m_nExec != 1)
        return CQV_PostscriptVM_Object::Execute(vm);
    QV_PSVM_NestingGuard nesting(vm);
    if (!nesting.Entered())
        return false;
    // The file's text is scanned and run token by token, like the program itself.
    cookie_io_functions_t functions{&ReadFromSource, nullptr, nullptr, nullptr};
    QV_PSVM_SOURCE pKeep = m_pSource;
    std::FILE* pFile = fopencookie(pKeep.get(), "r", functions);
    if (!pFile)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_VMERROR);
    const bool bRunning = vm.m_bRunning;
    bool bResult = true;
    {
        CQV_PostscriptVM_Scanner scanner(&vm);
        scanner.Open(pFile);
        CQV_PostscriptVM_Scanner* pOuter = vm.m_pCurrentScanner;
        vm.m_pCurrentScanner = &scanner;
        while (CQV_PostscriptVM_Object* pToken = scanner.NextToken(false)) {
            if (!vm.RunToken(pToken)) {
                bResult = false;
                break;
            }
        }
        vm.m_pCurrentScanner = pOuter;
        scanner.Close();
    }
    std::fclose(pFile);
    // An end-of-file comment in the data ends only the data.
    vm.m_bRunning = bRunning && !vm.IsAborted();
    return bResult && !vm.IsAborted();
}

bool CQV_PostscriptVM_Object_Operator_File::Execute(CQV_PostscriptVM& vm)
{
    // Named files are never opened: reading one gives nothing, writing goes nowhere.
    if (!QV_PSVM_DiscardOperands(vm, 2))
        return false;
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_File());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_CloseFile::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref file;
    if (!QV_PSVM_PopChecked(vm, file, IsFile))
        return false;
    SourceOf(file).Close();
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Read::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref file;
    if (!QV_PSVM_PopChecked(vm, file, IsFile))
        return false;
    const int c = SourceOf(file).Get();
    if (c >= 0)
        QV_PSVM_PushInt(vm, c);
    QV_PSVM_PushBool(vm, c >= 0);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_ReadString::Execute(CQV_PostscriptVM& vm)
{
    return ReadInto(vm, [](CQV_PostscriptVM_ByteSource& source) { return source.Get(); });
}

bool CQV_PostscriptVM_Object_Operator_ReadHexString::Execute(CQV_PostscriptVM& vm)
{
    return ReadInto(vm, NextHexByte);
}

bool CQV_PostscriptVM_Object_Operator_ReadLine::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref file, string;
    if (!PopFileAndString(vm, file, string))
        return false;
    auto* pString = static_cast<CQV_PostscriptVM_Object_Array*>(string.Get());
    CQV_PostscriptVM_ByteSource& source = SourceOf(file);
    int64_t n = 0;
    int c = -1;
    while ((c = source.Get()) >= 0) {
        if (c == '\n')
            break;
        if (c == '\r')
            break; // the scanner has already made CR LF one line end
        if (n >= pString->GetLength())
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_RANGECHECK);
        pString->SetIntAt(n++, c);
    }
    PushFilled(vm, string, n, c >= 0);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_BytesAvailable::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref file;
    if (!QV_PSVM_PopChecked(vm, file, IsFile))
        return false;
    QV_PSVM_PushInt(vm, -1); // not known
    return true;
}

bool CQV_PostscriptVM_Object_Operator_FlushFile::Execute(CQV_PostscriptVM& vm)
{
    // An input file is read to its end; output goes nowhere.
    QV_PSVM_Ref file;
    if (!QV_PSVM_PopChecked(vm, file, IsFile))
        return false;
    SourceOf(file).Drain(vm);
    return !vm.IsAborted();
}

bool CQV_PostscriptVM_Object_Operator_CurrentFile::Execute(CQV_PostscriptVM& vm)
{
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_File(QV_PSVM_MakeScannerSource(vm.m_pCurrentScanner)));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Filter::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref name;
    if (!QV_PSVM_PopChecked(vm, name))
        return false;
    const std::string filterName = name->GetText();
    int64_t nCount = 0;
    std::string eod;
    if (filterName == "SubFileDecode") {
        QV_PSVM_Ref eodString, count;
        CQV_PostscriptVM_Object* pTop = vm.m_OperandStack.Peek(0);
        if (pTop && pTop->m_nType == QV_PSVM_TYPE_DICT) {
            QV_PSVM_Ref params(vm.m_OperandStack.Pop());
            auto* pDict = static_cast<CQV_PostscriptVM_Object_Dict*>(params.Get());
            if (CQV_PostscriptVM_Object* p = pDict->Get("EODCount"))
                nCount = p->GetInt();
            if (CQV_PostscriptVM_Object* p = pDict->Get("EODString"))
                eod = p->GetText();
        } else {
            if (!QV_PSVM_PopChecked(vm, eodString, IsString) || !QV_PSVM_PopNumber(vm, count))
                return false;
            nCount = count->GetInt();
            eod = eodString->GetText();
        }
    } else if (CQV_PostscriptVM_Object* pTop = vm.m_OperandStack.Peek(0);
               pTop && (pTop->m_nType == QV_PSVM_TYPE_DICT || pTop->m_nType == QV_PSVM_TYPE_NULL)) {
        // Decoding parameters (predictors, colours) only shape picture data.
        QV_PSVM_DiscardOperands(vm, 1);
    }
    QV_PSVM_Ref source;
    if (!QV_PSVM_PopChecked(vm, source))
        return false;
    QV_PSVM_SOURCE pInput = SourceOfOperand(vm, source.Get());
    if (!pInput)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    QV_PSVM_SOURCE pFilter = QV_PSVM_MakeFilter(filterName, std::move(pInput), nCount, eod);
    if (!pFilter) {
        // Encoding filters write, and writing goes nowhere.
        if (filterName.size() > 6 && filterName.compare(filterName.size() - 6, 6, "Encode") == 0)
            pFilter = QV_PSVM_MakeEmptySource();
        else
            return QV_PSVM_Fail(vm, QV_PSVM_ERROR_UNDEFINED);
    }
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_File(std::move(pFilter)));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_FilePosition::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref file;
    if (!QV_PSVM_PopChecked(vm, file, IsFile))
        return false;
    QV_PSVM_PushInt(vm, 0);
    return true;
}

QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_Write, 2, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_WriteHexString, 2, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_WriteString, 2, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_ResetFile, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_Run, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_Print, 1, (void)0)
QV_PSVM_STUB_OPERATOR(CQV_PostscriptVM_Object_Operator_Echo, 1, (void)0)

bool CQV_PostscriptVM_Object_Operator_Status::Execute(CQV_PostscriptVM& vm)
{
    // A file: whether it is still open. A file name: never found, as no file is opened.
    QV_PSVM_Ref operand;
    if (!QV_PSVM_PopChecked(vm, operand, [](CQV_PostscriptVM_Object* p) { return IsFile(p) || IsString(p); }))
        return false;
    QV_PSVM_PushBool(vm, IsFile(operand.Get()) && !SourceOf(operand).IsClosed());
    return true;
}
