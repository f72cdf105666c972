/*
 * Turns interpreter objects into PDF value trees that stand on their own, keeps them by object
 * number and finds them again through references. Convert walks a PostScript object recursively,
 * Store files the result, and Resolve and FindResource search what is stored. Lookups return
 * pointers into the store or into the dictionaries listed in m_Resources, so they must not be used
 * after Clear.
 */
#include "app/files/postscript/CQV_PostscriptVM_PdfObjects.h"

#include <cstdlib>

#include "app/files/postscript/CQV_PostscriptVM_Object.h"
#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"

namespace {

// Past these the rest of a structure is not kept (a hostile file could nest or
// repeat without end); real pages hold a few forms of a few kilobytes.
constexpr int kMaxDepth = 32;
// Counted over one whole conversion, not per container.
constexpr int64_t kMaxValues = 200'000;
constexpr size_t kMaxBytes = size_t(64) << 20;
constexpr int kMaxReferenceHops = 8;
// The hex escape ends before the R, which is no hex digit, so the mark is two characters.
constexpr char kRefMark[] = "\x01R";

} // namespace

const QV_PSVM_PDF_VALUE* QV_PSVM_PDF_VALUE::Get(const std::string& key) const
{
    if (kind != kDict)
        return nullptr;
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

bool QV_PSVM_PDF_VALUE::GetMatrix(double* m) const
{
    if (kind != kArray || array.size() != 6)
        return false;
    // Entries are written as they are checked, so m may be partly filled when the result is false.
    for (size_t i = 0; i < 6; ++i) {
        if (array[i].kind != kNumber)
            return false;
        m[i] = array[i].number;
    }
    return true;
}

std::string CQV_PostscriptVM_PdfObjects::RefName(int64_t nObject)
{
    return kRefMark + std::to_string(nObject);
}

QV_PSVM_PDF_VALUE CQV_PostscriptVM_PdfObjects::Convert(CQV_PostscriptVM_Object* pObject)
{
    // Passed by reference through the recursion, so sibling branches draw on the same budget.
    int64_t nBudget = kMaxValues;
    return Convert(pObject, 0, nBudget);
}

QV_PSVM_PDF_VALUE CQV_PostscriptVM_PdfObjects::Convert(CQV_PostscriptVM_Object* pObject, int nDepth, int64_t& nBudget)
{
    QV_PSVM_PDF_VALUE value;
    // A dictionary that holds itself twice would double at every level.
    if (!pObject || nDepth > kMaxDepth || --nBudget < 0)
        return value;
    switch (pObject->m_nType) {
    case QV_PSVM_TYPE_INTEGER:
    case QV_PSVM_TYPE_REAL:
        value.kind = QV_PSVM_PDF_VALUE::kNumber;
        value.number = pObject->GetReal();
        break;
    case QV_PSVM_TYPE_NAME: {
        const std::string& text = pObject->GetText();
        // With start position 0, rfind tests only the beginning of the text.
        if (text.rfind(kRefMark, 0) == 0) {
            value.kind = QV_PSVM_PDF_VALUE::kRef;
            // sizeof counts the closing zero, so 3 - 1 = 2 characters are skipped and the name
            // made by RefName(12) gives 12.
            value.ref = std::strtoll(text.c_str() + sizeof kRefMark - 1, nullptr, 10);
        } else {
            value.kind = QV_PSVM_PDF_VALUE::kName;
            value.text = text;
        }
        break;
    }
    case QV_PSVM_TYPE_ARRAY:
    case QV_PSVM_TYPE_PACKEDARRAY: {
        auto* pArray = static_cast<CQV_PostscriptVM_Object_Array*>(pObject);
        value.kind = QV_PSVM_PDF_VALUE::kArray;
        for (int64_t i = 0; i < pArray->GetLength(); ++i)
            value.array.push_back(Convert(pArray->GetAt(i), nDepth + 1, nBudget));
        break;
    }
    case QV_PSVM_TYPE_DICT: {
        auto* pDict = static_cast<CQV_PostscriptVM_Object_Dict*>(pObject);
        value.kind = QV_PSVM_PDF_VALUE::kDict;
        for (const auto& [key, pItem] : pDict->m_Entries)
            value.dict[key] = Convert(pItem, nDepth + 1, nBudget);
        break;
    }
    default:
        break;
    }
    return value;
}

bool CQV_PostscriptVM_PdfObjects::Store(int64_t nObject, QV_PSVM_PDF_OBJECT object)
{
    if (nObject < 0 || m_nBytes + object.data.size() > kMaxBytes)
        return false;
    // The size must be added before the move below, which takes the data away.
    m_nBytes += object.data.size();
    m_Objects[nObject] = std::move(object);
    return true;
}

const QV_PSVM_PDF_OBJECT* CQV_PostscriptVM_PdfObjects::Find(int64_t nObject) const
{
    auto it = m_Objects.find(nObject);
    return it == m_Objects.end() ? nullptr : &it->second;
}

const QV_PSVM_PDF_VALUE* CQV_PostscriptVM_PdfObjects::Resolve(const QV_PSVM_PDF_VALUE* pValue) const
{
    for (int i = 0; pValue && pValue->kind == QV_PSVM_PDF_VALUE::kRef && i < kMaxReferenceHops; ++i) {
        const QV_PSVM_PDF_OBJECT* pObject = Find(pValue->ref);
        pValue = pObject ? &pObject->value : nullptr;
    }
    // A chain still at a reference after the last hop, such as an object that refers to itself,
    // counts as not found.
    return pValue && pValue->kind != QV_PSVM_PDF_VALUE::kRef ? pValue : nullptr;
}

const QV_PSVM_PDF_VALUE* CQV_PostscriptVM_PdfObjects::FindResource(const std::string& category,
                                                                  const std::string& name) const
{
    // An inner dictionary without the category or the name does not end the search, the next one
    // outward is tried. The entry comes back unresolved, so it may itself be a reference.
    for (auto it = m_Resources.rbegin(); it != m_Resources.rend(); ++it) {
        const QV_PSVM_PDF_VALUE* pCategory = Resolve((*it)->Get(category));
        if (const QV_PSVM_PDF_VALUE* pEntry = pCategory ? pCategory->Get(name) : nullptr)
            return pEntry;
    }
    return nullptr;
}

void CQV_PostscriptVM_PdfObjects::Clear()
{
    m_Objects.clear();
    m_nBytes = 0;
    m_nCurrent = m_nLastPage = -1;
    m_Resources.clear();
    m_OpenForms.clear();
}
