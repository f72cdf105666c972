// The resource store of one PostScript run: category name to category dictionary. The
// categories are made when a run first reaches the store: most files never do, and
// making them was most of a short file's run.
#pragma once

#include <map>
#include <string>

class CQV_PostscriptVM_Object;
class CQV_PostscriptVM_Object_DictCategory;

class CQV_PostscriptVM_Resources {
public:
    CQV_PostscriptVM_Resources() = default;
    ~CQV_PostscriptVM_Resources() { Clear(); }
    CQV_PostscriptVM_Resources(const CQV_PostscriptVM_Resources&) = delete;
    CQV_PostscriptVM_Resources& operator=(const CQV_PostscriptVM_Resources&) = delete;

    bool Init();
    CQV_PostscriptVM_Object_DictCategory* AddCategory(const std::string& name);
    CQV_PostscriptVM_Object_DictCategory* FindCategory(const std::string& name);
    CQV_PostscriptVM_Object* FindResource(const std::string& category, const std::string& key);
    CQV_PostscriptVM_Object* DefineResource(const std::string& category, const std::string& key,
                                            CQV_PostscriptVM_Object* pObject);
    bool UndefineResource(const std::string& category, const std::string& key);
    void Clear();

private:
    void BuildPending();
    bool m_bBuildPending = false;

public:
    std::map<std::string, CQV_PostscriptVM_Object_DictCategory*> m_Categories;
};
