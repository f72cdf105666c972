#pragma once
// Answers file panels from a queue of paths instead of the user, and keeps what
// each panel was asked. An empty path answers as a cancelled panel. Installed for
// the life of the object; one at a time.

#include <deque>
#include <string>
#include <vector>

#include "toolkit/ui/CQV_FileDialog.h"

namespace mivora_test {

class ScriptedFileDialogs {
public:
    struct Asked {
        int mode = 0;
        std::string folder;
        std::string fileName;
        std::vector<std::string> filterNames;
        std::string title;
        // Every extension of every filter, in order ("*" for all files).
        std::vector<std::string> extensions;
    };

    ScriptedFileDialogs()
    {
        Current() = this;
        QV_SetFileDialogChooser(&Answer);
    }
    ~ScriptedFileDialogs()
    {
        QV_SetFileDialogChooser(nullptr);
        Current() = nullptr;
    }
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // The next panels choose these paths in order; past the end they are cancelled.
    void Queue(std::initializer_list<std::string> paths)
    {
        for (const std::string& path : paths)
            m_Paths.push_back({path});
    }
    // The next panel chooses all these paths at once.
    void QueueSeveral(std::vector<std::string> paths) { m_Paths.push_back(std::move(paths)); }
    const std::vector<Asked>& GetAsked() const { return m_Asked; }

private:
    static ScriptedFileDialogs*& Current()
    {
        static ScriptedFileDialogs* s_pCurrent = nullptr;
        return s_pCurrent;
    }
    static void Answer(int mode, const CQV_FileDialogSettings& settings, CQV_FileDialogResult* pResult)
    {
        ScriptedFileDialogs* self = Current();
        if (!self)
            return;
        Asked asked{mode, settings.m_Folder.GetPathString(), settings.m_FileName.GetString(), {}, {}, {}};
        for (int64_t i = 0; i < settings.m_Filters.GetFilterCount(); ++i) {
            const auto* filter = settings.m_Filters.GetFilter(i);
            asked.filterNames.push_back(filter->m_Name);
            for (const auto* data : filter->m_Data)
                asked.extensions.insert(asked.extensions.end(), data->m_Extensions.begin(), data->m_Extensions.end());
        }
        asked.title = settings.m_Title.GetString() ? settings.m_Title.GetString() : "";
        self->m_Asked.push_back(asked);
        if (self->m_Paths.empty())
            return;
        const std::vector<std::string> paths = self->m_Paths.front();
        self->m_Paths.pop_front();
        if (paths.empty() || paths.front().empty())
            return;
        pResult->m_Path.SetPath(paths.front());
        for (size_t i = 1; i < paths.size(); ++i)
            pResult->m_MorePaths.emplace_back(paths[i]);
        pResult->m_PathCount = int64_t(paths.size());
        pResult->m_bValid = true;
    }

    std::deque<std::vector<std::string>> m_Paths;
    std::vector<Asked> m_Asked;
};

} // namespace mivora_test
