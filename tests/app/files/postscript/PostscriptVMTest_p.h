// Test helpers for the PostScript interpreter: run a program text and print the
// operand stack the way Ghostscript's == prints it.
#pragma once

#include "app/files/postscript/CQV_PostscriptVM.h"
#include "app/files/postscript/CQV_PostscriptVM_Object.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace psvm_test {

// Runs the text as a file's contents, exactly as given.
inline bool RunText(CQV_PostscriptVM& vm, const std::string& text)
{
    // The copy is there because fmemopen wants a writable buffer. It has to outlive the stream, so
    // the stream is closed before this function returns.
    std::string buffer = text;
    // The size is passed explicitly, so a zero byte inside the text reaches the interpreter and
    // does not end the input.
    std::FILE* pFile = fmemopen(buffer.data(), buffer.size(), "rb");
    if (!pFile)
        return false;
    const bool bResult = vm.Run(pFile);
    std::fclose(pFile);
    return bResult;
}

// Runs a bare program inside a minimal EPS frame.
inline bool RunProgram(CQV_PostscriptVM& vm, const std::string& program)
{
    // The line break before %%EOF ends the program's last token, or a trailing % comment that
    // would otherwise swallow the trailer.
    return RunText(vm, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%EndComments\n" + program + "\n%%EOF\n");
}

// %g drops the fraction of a whole number, so 3 would look like an integer; here it becomes 3.0.
// With an exponent the fraction goes before the e: 1e+20 becomes 1.0e+20, while 1.5e+20 stays.
inline std::string FormatReal(double f)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", f);
    std::string text = buffer;
    // The letters e, i and n catch exponents, inf and nan, none of which may get a trailing .0.
    if (text.find_first_of(".ein") != std::string::npos) {
        const size_t nE = text.find('e');
        if (nE != std::string::npos && text.find('.') == std::string::npos)
            text.insert(nE, ".0");
        return text;
    }
    return text + ".0";
}

// Arrays call this again for each element, so an array must not contain itself. The executable
// flag decides between /x and x for names, and between [ ] and { } for arrays.
inline std::string Format(CQV_PostscriptVM_Object* p)
{
    char buffer[64];
    switch (p->m_nType) {
    case QV_PSVM_TYPE_BOOLEAN: return p->GetInt() ? "true" : "false";
    case QV_PSVM_TYPE_INTEGER:
        std::snprintf(buffer, sizeof buffer, "%" PRId64, p->GetInt());
        return buffer;
    case QV_PSVM_TYPE_REAL: return FormatReal(p->GetReal());
    case QV_PSVM_TYPE_NAME: return (p->m_nExec ? "" : "/") + p->m_Text;
    case QV_PSVM_TYPE_STRING: return "(" + p->GetText() + ")";
    case QV_PSVM_TYPE_MARK: return "-mark-";
    case QV_PSVM_TYPE_NULL: return "null";
    case QV_PSVM_TYPE_DICT: return "-dict-";
    case QV_PSVM_TYPE_OPERATOR: return "--" + p->m_Text + "--";
    case QV_PSVM_TYPE_SAVE: return "-save-";
    case QV_PSVM_TYPE_FILE: return "-file-";
    case QV_PSVM_TYPE_ARRAY: {
        auto* pArray = static_cast<CQV_PostscriptVM_Object_Array*>(p);
        std::string text = p->m_nExec ? "{" : "[";
        for (int64_t i = 0; i < pArray->GetLength(); ++i) {
            // The separator precedes every element but the first, so an empty array prints as []
            // or {}.
            if (i)
                text += " ";
            text += Format(pArray->GetAt(i));
        }
        return text + (p->m_nExec ? "}" : "]");
    }
    default: return "-object-";
    }
}

// The operand stack, bottom first, as "[a b c]".
inline std::string FormatStack(const CQV_PostscriptVM& vm)
{
    std::string text = "[";
    for (int64_t i = 0; i < vm.m_OperandStack.GetCount(); ++i) {
        if (i)
            text += " ";
        text += Format(vm.m_OperandStack.GetAt(i));
    }
    return text + "]";
}

} // namespace psvm_test
