#pragma once
// Answers message boxes from a queue instead of the user, and keeps what each
// box showed. Installed for the life of the object; one at a time.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace mivora_test {

class ScriptedMessageBoxes {
public:
    struct Shown {
        std::string title;
        std::string text;
        uint64_t flags = 0;
        uint64_t answer = 0;
    };

    ScriptedMessageBoxes()
    {
        Current() = this;
        QV_SetMessageBoxAnswerer(&Answer);
    }
    ~ScriptedMessageBoxes()
    {
        QV_SetMessageBoxAnswerer(nullptr);
        Current() = nullptr;
    }
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // The next boxes answer these codes in order; past the end, the fallback.
    void Queue(std::initializer_list<uint64_t> answers) { m_Answers.insert(m_Answers.end(), answers); }
    void SetFallback(uint64_t answer) { m_nFallback = answer; }

    const std::vector<Shown>& GetShown() const { return m_Shown; }
    size_t GetCount() const { return m_Shown.size(); }
    size_t GetPending() const { return m_Answers.size(); }
    void ClearShown() { m_Shown.clear(); }

private:
    static ScriptedMessageBoxes*& Current()
    {
        static ScriptedMessageBoxes* s_pCurrent = nullptr;
        return s_pCurrent;
    }
    static uint64_t Answer(const CQV_MessageBoxOptions& options, const char* pTitle, const char* pText)
    {
        ScriptedMessageBoxes* self = Current();
        if (!self)
            return QV_RESULT_OK;
        uint64_t answer = self->m_nFallback;
        if (!self->m_Answers.empty()) {
            answer = self->m_Answers.front();
            self->m_Answers.pop_front();
        }
        self->m_Shown.push_back({pTitle ? pTitle : "", pText ? pText : "", options.m_Flags, answer});
        return answer;
    }

    std::deque<uint64_t> m_Answers;
    uint64_t m_nFallback = QV_RESULT_OK;
    std::vector<Shown> m_Shown;
};

} // namespace mivora_test
