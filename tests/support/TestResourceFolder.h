#pragma once
// Points the application's resource folder at a test's own files for as long as
// the scope lives, then gives back the folder that was set before.

#include <cstdlib>
#include <string>

namespace mivora_test {

class ResourceFolderScope {
public:
    explicit ResourceFolderScope(const std::string& folder)
    {
        const char* old = std::getenv("MIVORA_RESOURCES");
        m_bHad = old != nullptr;
        m_Old = old ? old : "";
        setenv("MIVORA_RESOURCES", folder.c_str(), 1);
    }
    ~ResourceFolderScope()
    {
        if (m_bHad)
            setenv("MIVORA_RESOURCES", m_Old.c_str(), 1);
        else
            unsetenv("MIVORA_RESOURCES");
    }
    ResourceFolderScope(const ResourceFolderScope&) = delete;
    ResourceFolderScope& operator=(const ResourceFolderScope&) = delete;

private:
    bool m_bHad = false;
    std::string m_Old;
};

} // namespace mivora_test
