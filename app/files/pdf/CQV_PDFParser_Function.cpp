/*
 * Builds function objects from PDF function dictionaries and evaluates them into a list of output
 * values. Create picks the class from FunctionType and calls its Load, which reads the shared
 * Domain and Range before the entries of its own kind. A stitching Load calls Create again for its
 * sub-functions, so the two recurse under a depth limit and a per-thread budget. Evaluate relies
 * on the arrays Load has sized and matched, so it may run only after Load has succeeded.
 */
#include "app/files/pdf/CQV_PDFParser_Function.h"

#include <algorithm>
#include <cmath>

#include <podofo.h>

namespace {

// Deeper nesting only comes from files that refer to themselves.
constexpr int kMaxFunctionDepth = 8;
// A shading has at most a few colour components; longer arrays are cut.
constexpr size_t kMaxFunctionValues = 32;
// Functions built for one shading: sub-functions shared many times over (32 per
// level, 8 levels) would otherwise be built billions of times.
constexpr int kMaxFunctionsPerShading = 256;
// One count per thread, so parses running side by side do not spend each other's budget.
thread_local int t_nFunctionsLeft = kMaxFunctionsPerShading;

// A null pointer or a non-array gives an empty list, which callers treat as a missing entry. The
// cap is 64 numbers, enough for 32 min/max pairs.
std::vector<double> ReadNumbers(PoDoFo::PdfObject* pArray)
{
    std::vector<double> values;
    if (!pArray || !pArray->IsArray())
        return values;
    for (const PoDoFo::PdfObject& v : pArray->GetArray()) {
        if (values.size() >= 2 * kMaxFunctionValues)
            break;
        values.push_back(v.GetReal());
    }
    return values;
}

} // namespace

bool CQV_PDFParser_Function::Load(PoDoFo::PdfObject* pDict, int)
{
    m_Domain = ReadNumbers(pDict->GetIndirectKey("Domain"));
    // Clearing the lowest bit drops an unpaired last number: 5 values become 4.
    m_Domain.resize(m_Domain.size() & ~size_t(1));
    m_nInputs = static_cast<int32_t>(m_Domain.size() / 2);
    // ClampToDomain indexes the first pair unchecked, so one must exist. m_nInputs was taken
    // before this default and stays 0 here.
    if (m_Domain.size() < 2)
        m_Domain = {0.0, 1.0};
    if (PoDoFo::PdfObject* pRange = pDict->GetIndirectKey("Range")) {
        m_Range = ReadNumbers(pRange);
        m_Range.resize(m_Range.size() & ~size_t(1));
        m_nOutputs = static_cast<int32_t>(m_Range.size() / 2);
        m_bHasRange = m_nOutputs > 0;
    }
    return true;
}

CQV_PDFParser_FunctionIdentity::CQV_PDFParser_FunctionIdentity()
{
    m_nInputs = m_nOutputs = static_cast<int32_t>(kMaxFunctionValues);
    m_Domain.clear();
    for (size_t i = 0; i < kMaxFunctionValues; ++i)
        m_Domain.insert(m_Domain.end(), {0.0, 1.0});
}

double CQV_PDFParser_Function::ClampToDomain(double x) const
{
    return std::min(std::max(x, m_Domain[0]), m_Domain[1]);
}

std::unique_ptr<CQV_PDFParser_Function> CQV_PDFParser_Function::Create(PoDoFo::PdfObject* pDict, int nDepth)
{
    // Depth 0 marks a new outermost function, the only place the budget is refilled; nested calls
    // must pass a greater depth.
    if (nDepth == 0)
        t_nFunctionsLeft = kMaxFunctionsPerShading;
    if (!pDict || !pDict->IsDictionary() || nDepth > kMaxFunctionDepth || t_nFunctionsLeft <= 0)
        return nullptr;
    // Spent before the type is checked, so dictionaries that turn out unusable count too.
    --t_nFunctionsLeft;
    PoDoFo::PdfObject* pType = pDict->GetIndirectKey("FunctionType");
    if (!pType || !pType->IsNumber())
        return nullptr;
    std::unique_ptr<CQV_PDFParser_Function> function;
    switch (pType->GetNumber()) {
    case 0: function = std::make_unique<CQV_PDFParser_FunctionSampled>(); break;
    case 2: function = std::make_unique<CQV_PDFParser_FunctionExponential>(); break;
    case 3: function = std::make_unique<CQV_PDFParser_FunctionStitching>(); break;
    case 4: function = std::make_unique<CQV_PDFParser_FunctionPostscript>(); break;
    default: return nullptr;
    }
    if (!function->Load(pDict, nDepth))
        return nullptr;
    return function;
}

bool CQV_PDFParser_FunctionExponential::Load(PoDoFo::PdfObject* pDict, int nDepth)
{
    CQV_PDFParser_Function::Load(pDict, nDepth);
    if (PoDoFo::PdfObject* p = pDict->GetIndirectKey("C0"))
        m_C0 = ReadNumbers(p);
    if (PoDoFo::PdfObject* p = pDict->GetIndirectKey("C1"))
        m_C1 = ReadNumbers(p);
    if (PoDoFo::PdfObject* p = pDict->GetIndirectKey("N"))
        m_fN = p->GetReal();
    // C0 and C1 must pair up; the shorter decides.
    const size_t n = std::min(m_C0.size(), m_C1.size());
    m_C0.resize(n);
    m_C1.resize(n);
    return true;
}

void CQV_PDFParser_FunctionExponential::Evaluate(const std::vector<double>& in, std::vector<double>& out) const
{
    out.clear();
    const double t = ClampToDomain(in.empty() ? 0.0 : in[0]);
    const double p = std::pow(t, m_fN);
    for (size_t i = 0; i < m_C0.size(); ++i) {
        double y = m_C0[i] + p * (m_C1[i] - m_C0[i]);
        if (m_bHasRange && 2 * i + 1 < m_Range.size())
            y = std::min(std::max(y, m_Range[2 * i]), m_Range[2 * i + 1]);
        out.push_back(y);
    }
}

bool CQV_PDFParser_FunctionStitching::Load(PoDoFo::PdfObject* pDict, int nDepth)
{
    // Must come first: the domain ends are needed below as the outer bounds.
    CQV_PDFParser_Function::Load(pDict, nDepth);
    PoDoFo::PdfObject* pFunctions = pDict->GetIndirectKey("Functions");
    if (!pFunctions || !pFunctions->IsArray() || pFunctions->GetArray().empty() ||
        pFunctions->GetArray().size() > kMaxFunctionValues)
        return false;
    const size_t k = pFunctions->GetArray().size();
    for (PoDoFo::PdfObject& entry : pFunctions->GetArray()) {
        PoDoFo::PdfObject* pSub = &entry;
        // Array elements, unlike GetIndirectKey results, may still be references and have to be
        // looked up in the owning document.
        if (entry.IsReference() && pDict->GetOwner())
            pSub = pDict->GetOwner()->GetObject(entry.GetReference());
        auto sub = Create(pSub, nDepth + 1);
        // A sub-function that cannot be read would be evaluated as nothing.
        if (!sub)
            return false;
        m_vFunctions.push_back(std::move(sub));
    }
    const std::vector<double> bounds = ReadNumbers(pDict->GetIndirectKey("Bounds"));
    // k functions meet at k - 1 inner bounds; Evaluate indexes by k without checking, so other
    // counts are refused.
    if (bounds.size() != k - 1)
        return false;
    m_vEncode = ReadNumbers(pDict->GetIndirectKey("Encode"));
    if (m_vEncode.empty()) {
        for (size_t i = 0; i < k; ++i)
            m_vEncode.insert(m_vEncode.end(), {0.0, 1.0});
    }
    if (m_vEncode.size() != 2 * k)
        return false;
    m_vBounds.push_back(m_Domain[0]);
    m_vBounds.insert(m_vBounds.end(), bounds.begin(), bounds.end());
    m_vBounds.push_back(m_Domain[1]);
    for (size_t i = 0; i < k; ++i) {
        const double span = m_vBounds[i + 1] - m_vBounds[i];
        // An empty interval gets scale 0 instead of a division by zero, so its input maps to the
        // start of its Encode pair.
        m_vScale.push_back(span == 0.0 ? 0.0 : (m_vEncode[2 * i + 1] - m_vEncode[2 * i]) / span);
    }
    return true;
}

void CQV_PDFParser_FunctionStitching::Evaluate(const std::vector<double>& in, std::vector<double>& out) const
{
    out.clear();
    const size_t k = m_vFunctions.size();
    if (k == 0)
        return;
    const double t = ClampToDomain(in.empty() ? 0.0 : in[0]);
    // The last function is the default because t may equal the domain end, which no test below
    // accepts. A t equal to an inner bound belongs to the function after it.
    size_t i = k - 1;
    for (size_t j = 0; j + 1 < k; ++j) {
        if (t < m_vBounds[j + 1]) {
            i = j;
            break;
        }
    }
    // With domain 0 to 1, bound 0.5 and Encode {0, 1, 1, 0}, the scales are 2 and -2; t = 0.75
    // picks the second function and gives x = 1 + 0.25 * -2 = 0.5.
    const double x = m_vEncode[2 * i] + (t - m_vBounds[i]) * m_vScale[i];
    m_vFunctions[i]->Evaluate({x}, out);
}
