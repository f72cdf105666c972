// Type, attribute and conversion operators.
#include "app/files/postscript/CQV_PostscriptVM_Object_Operator.h"
#include "app/files/postscript/QV_PostscriptVM_p.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace {

// Inspects and changes the type, access level and executable flag of operands, and converts
// between numbers, strings and names. The access operators alter the top object where it lies,
// while the others pop their operands and push a result. cvs and cvrs first build their text in a
// std::string, then hand it to PushWritten, which fills the string operand supplied by the
// program. Access is a number: 0 unrestricted, 1 read-only, 2 execute-only, 3 no access.
bool SetAccess(CQV_PostscriptVM& vm, int32_t nAccess)
{
    CQV_PostscriptVM_Object* pTop = vm.m_OperandStack.Peek(0);
    if (!pTop)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_STACKUNDERFLOW);
    // Set on the object itself, not on a copy, so whoever else holds the same object sees the new
    // level too.
    pTop->m_nAccess = nAccess;
    return true;
}

// Takes the reference by value, so the callers move their operand in and whatever is not pushed
// back is released on return.
bool ConvertExec(CQV_PostscriptVM& vm, QV_PSVM_Ref operand, int32_t nExec)
{
    if (operand->m_nType == QV_PSVM_TYPE_NAME) {
        // A name is replaced by a new object with the same text, so other holders of the old one
        // keep their flag. Any other type has its flag changed in place below.
        vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_Name(operand->m_Text, nExec));
        return true;
    }
    operand->m_nExec = nExec;
    vm.m_OperandStack.Push(operand.Take());
    return true;
}

// The common gate for cvi, cvr and cvn: a name, array or dictionary is refused with a typecheck.
bool IsConvertible(CQV_PostscriptVM_Object* p)
{
    return p->IsNumber() || p->m_nType == QV_PSVM_TYPE_STRING;
}

// Writes text into the string and pushes the part that holds it (the string grows
// when the text is longer).
bool PushWritten(CQV_PostscriptVM& vm, QV_PSVM_Ref string, const std::string& text)
{
    // The cast relies on the caller having checked for a string, as both cvrs and cvs do before
    // they format anything.
    auto* pString = static_cast<CQV_PostscriptVM_Object_String*>(string.Get());
    // Only growth is charged: five characters written into a string of three cost 2, and a shorter
    // text costs nothing. The check precedes SetText, so a refusal leaves the string as it was.
    const int64_t nGrowth = static_cast<int64_t>(text.size()) - pString->GetLength();
    if (nGrowth > 0 && !vm.CheckSize(nGrowth))
        return false;
    pString->SetText(text);
    // The result covers just the written text: 42 written into a string of ten yields a string of
    // length 2.
    vm.m_OperandStack.Push(pString->GetInterval(0, static_cast<int64_t>(text.size())));
    return true;
}

// The format must consume exactly one int64_t. The longest decimal, -9223372036854775808, has 20
// characters and fits easily.
std::string Format(const char* pFormat, int64_t n)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pFormat, n);
    return buffer;
}

// Keeps the low 32 bits, so a negative number appears in two's complement: -1 gives FFFFFFFF in
// hexadecimal. The cast to unsigned matches what %X and %o expect.
std::string FormatUnsigned32(const char* pFormat, int64_t n)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pFormat, static_cast<unsigned>(static_cast<uint32_t>(n)));
    return buffer;
}

std::string FormatReal(double f)
{
    // %f writes every integer digit. The largest double has 309 of them, and with sign, point and
    // six decimals needs 317 characters.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%f", f);
    return buffer;
}

// Indexed by m_nType, so the order must follow the numbering of the type constants. Slot 0 is a
// filler; a new entry also needs the upper bound in the type operator raised.
const char* const kTypeNames[] = {"",          "booleantype",  "fonttype",     "integertype",
                                  "marktype",  "nametype",     "nulltype",     "operatortype",
                                  "realtype",  "arraytype",    "dicttype",     "filetype",
                                  "gstatetype", "packedarraytype", "savetype", "stringtype"};

} // namespace

bool CQV_PostscriptVM_Object_Operator_Type::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand;
    if (!QV_PSVM_PopChecked(vm, operand))
        return false;
    const int32_t nType = operand->m_nType;
    const char* pName = nType >= 1 && nType <= 15 ? kTypeNames[nType] : "";
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_Name(pName, 0));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Cvlit::Execute(CQV_PostscriptVM& vm)
{
    // An empty stack is no error for cvlit, which then does nothing; cvx goes through
    // QV_PSVM_PopChecked and fails instead.
    QV_PSVM_Ref operand(vm.m_OperandStack.Pop());
    if (!operand)
        return true;
    return ConvertExec(vm, std::move(operand), 0);
}

bool CQV_PostscriptVM_Object_Operator_Cvx::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand;
    if (!QV_PSVM_PopChecked(vm, operand))
        return false;
    return ConvertExec(vm, std::move(operand), 1);
}

bool CQV_PostscriptVM_Object_Operator_ExecuteOnly::Execute(CQV_PostscriptVM& vm)
{
    return SetAccess(vm, 2);
}

bool CQV_PostscriptVM_Object_Operator_ReadOnly::Execute(CQV_PostscriptVM& vm)
{
    return SetAccess(vm, 1);
}

bool CQV_PostscriptVM_Object_Operator_NoAccess::Execute(CQV_PostscriptVM& vm)
{
    return SetAccess(vm, 3);
}

bool CQV_PostscriptVM_Object_Operator_XCheck::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand;
    if (!QV_PSVM_PopChecked(vm, operand))
        return false;
    QV_PSVM_PushBool(vm, operand->m_nExec == 1);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_RCheck::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand;
    if (!QV_PSVM_PopChecked(vm, operand))
        return false;
    // Levels 0 and 1 can be read; execute-only and no access cannot.
    QV_PSVM_PushBool(vm, operand->m_nAccess == 0 || operand->m_nAccess == 1);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_WCheck::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand;
    if (!QV_PSVM_PopChecked(vm, operand))
        return false;
    QV_PSVM_PushBool(vm, operand->m_nAccess == 0);
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Cvi::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand;
    if (!QV_PSVM_PopChecked(vm, operand))
        return false;
    if (!IsConvertible(operand.Get()))
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    QV_PSVM_PushInt(vm, operand->GetInt());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Cvr::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand;
    if (!QV_PSVM_PopChecked(vm, operand))
        return false;
    if (!IsConvertible(operand.Get()))
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    QV_PSVM_PushReal(vm, operand->GetReal());
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Cvn::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operand;
    if (!QV_PSVM_PopChecked(vm, operand))
        return false;
    if (!IsConvertible(operand.Get()))
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    // The name inherits the operand's executable flag, so an executable string becomes an
    // executable name and a literal one stays literal.
    vm.m_OperandStack.Push(new CQV_PostscriptVM_Object_Name(operand->GetText(), operand->m_nExec));
    return true;
}

bool CQV_PostscriptVM_Object_Operator_Cvrs::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operands[3]; // string, radix, number
    if (!QV_PSVM_PopOperands(vm, operands, 3))
        return false;
    if (operands[0]->m_nType != QV_PSVM_TYPE_STRING || !operands[1]->IsNumber() || !operands[2]->IsNumber())
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    CQV_PostscriptVM_Object* pNumber = operands[2].Get();
    std::string text;
    switch (operands[1]->GetInt()) {
    // Radix 16 and 8 use the integer value in its 32-bit unsigned form, so 255 becomes FF or 377
    // and no minus sign is ever written.
    case 16: text = FormatUnsigned32("%X", pNumber->GetInt()); break;
    case 8: text = FormatUnsigned32("%o", pNumber->GetInt()); break;
    case 10:
        // Decimal is the one radix that keeps the fraction of a real: 0.5 is written as 0.500000,
        // while an integer gets no decimal point.
        text = pNumber->m_nType == QV_PSVM_TYPE_REAL ? FormatReal(pNumber->GetReal())
                                                      : Format("%" PRId64, pNumber->GetInt());
        break;
    default: text = Format("%" PRId64, pNumber->GetInt()); break;
    }
    return PushWritten(vm, std::move(operands[0]), text);
}

bool CQV_PostscriptVM_Object_Operator_Cvs::Execute(CQV_PostscriptVM& vm)
{
    QV_PSVM_Ref operands[2]; // string, any
    if (!QV_PSVM_PopOperands(vm, operands, 2))
        return false;
    if (operands[0]->m_nType != QV_PSVM_TYPE_STRING)
        return QV_PSVM_Fail(vm, QV_PSVM_ERROR_TYPECHECK);
    CQV_PostscriptVM_Object* pAny = operands[1].Get();
    // A separate copy of the text, complete before the target is touched, so it stays valid even
    // if both operands are the same string.
    std::string text;
    switch (pAny->m_nType) {
    case QV_PSVM_TYPE_BOOLEAN: text = pAny->GetInt() ? "true" : "false"; break;
    case QV_PSVM_TYPE_INTEGER: text = Format("%" PRId64, pAny->GetInt()); break;
    case QV_PSVM_TYPE_REAL: text = FormatReal(pAny->GetReal()); break;
    case QV_PSVM_TYPE_NAME:
    case QV_PSVM_TYPE_OPERATOR:
    case QV_PSVM_TYPE_STRING: text = pAny->GetText(); break;
    // Kinds without a text form, such as arrays and dictionaries, succeed with this fixed text and
    // raise no typecheck.
    default: text = "-nostringval-"; break;
    }
    return PushWritten(vm, std::move(operands[0]), text);
}
