/*
 * Maps category names to reference-counted dictionaries and fills in the standard set on first
 * use. Init only empties the store and sets a flag; AddCategory and FindCategory call BuildPending
 * before they touch the map, and the resource methods get there through FindCategory. The store
 * holds one reference to each category, which Clear gives back.
 */
#include "app/files/postscript/CQV_PostscriptVM_Resources.h"

#include "app/files/postscript/CQV_PostscriptVM_Object_Dict.h"

bool CQV_PostscriptVM_Resources::Init()
{
    Clear();
    m_bBuildPending = true;
    return true;
}

void CQV_PostscriptVM_Resources::BuildPending()
{
    if (!m_bBuildPending)
        return;
    // Reset before the loop, as AddCategory calls BuildPending again and would otherwise recurse
    // without end.
    m_bBuildPending = false;
    static const char* const kCategories[] = {
        "Category", "Font", "CIDFont", "CMap", "FontSet", "Encoding", "Form", "Pattern", "ProcSet",
        "ColorSpace", "Halftone", "ColorRendering", "IdiomSet", "InkParams", "TrapParams",
        "OutputDevice", "Localization", "PDL", "HWOptions", "Filter", "ColorSpaceFamily",
        "Emulator", "IODevice", "ColorRenderingType", "FMapType", "FontType", "FormType",
        "HalftoneType", "ImageType", "PatternType", "FunctionType", "ShadingType", "TrappingType"};
    for (const char* name : kCategories) {
        auto* pCategory = AddCategory(name);
        // The size is 1 only after the first name, so Generic goes into the Category dictionary
        // alone.
        if (m_Categories.size() == 1)
            pCategory->Put("Generic", new CQV_PostscriptVM_Object_DictCategory("Generic"));
    }
}

CQV_PostscriptVM_Object_DictCategory* CQV_PostscriptVM_Resources::AddCategory(const std::string& name)
{
    BuildPending();
    auto* pCategory = new CQV_PostscriptVM_Object_DictCategory(name);
    // A new name gets a null slot here, which the check below tells from a replaced one.
    auto& slot = m_Categories[name];
    // Replacing an entry releases it: the store owns one reference of each.
    if (slot)
        slot->Release();
    slot = pCategory;
    return pCategory;
}

CQV_PostscriptVM_Object_DictCategory* CQV_PostscriptVM_Resources::FindCategory(const std::string& name)
{
    BuildPending();
    auto it = m_Categories.find(name);
    return it == m_Categories.end() ? nullptr : it->second;
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Resources::FindResource(const std::string& category,
                                                                   const std::string& key)
{
    auto* pCategory = FindCategory(category);
    return pCategory ? pCategory->Get(key) : nullptr;
}

CQV_PostscriptVM_Object* CQV_PostscriptVM_Resources::DefineResource(const std::string& category,
                                                                     const std::string& key,
                                                                     CQV_PostscriptVM_Object* pObject)
{
    auto* pCategory = FindCategory(category);
    // Defining never creates a category: an unknown one gives null and the object is not retained.
    if (!pObject || !pCategory)
        return nullptr;
    // Put is handed a reference of its own, so the caller's reference remains the caller's.
    pObject->Retain();
    pCategory->Put(key, pObject);
    return pObject;
}

bool CQV_PostscriptVM_Resources::UndefineResource(const std::string& category, const std::string& key)
{
    auto* pCategory = FindCategory(category);
    return pCategory && pCategory->Remove(key);
}

void CQV_PostscriptVM_Resources::Clear()
{
    // Without this, a lookup after Clear would build the categories again; now the store stays
    // empty until the next Init.
    m_bBuildPending = false;
    for (auto& entry : m_Categories)
        entry.second->Release();
    m_Categories.clear();
}
