#pragma once
// The running program over a design with the effect windows installed as the program's
// start installs them.

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/effects/CQV_MivoFxDialogs.h"
#include "tests/app/ui/MainWindowDesign_p.h"

namespace mivora_test {

class EffectWindowsDesignTest : public MainWindowDesignTest {
protected:
    void SetUp() override
    {
        MainWindowDesignTest::SetUp();
        m_bHadEffects = Mivo_HasEffectDialogFactory();
        Mivo_InstallEffectDialogs();
    }
    void TearDown() override
    {
        MainWindowDesignTest::TearDown();
        if (!m_bHadEffects)
            Mivo_SetEffectDialogFactory(nullptr);
    }
    // The page's bytes as the project writer gives them.
    std::string Bytes() { return PageBytes(*m_pWorkspace); }
    // After OK changed the page from before: Undo gives it back, Redo the page after again.
    void ExpectUndoAndRedoOfTheEffect(const std::string& before)
    {
        const std::string after = Bytes();
        EXPECT_NE(after, before) << "OK changed nothing";
        Send("undV");
        EXPECT_EQ(Bytes(), before) << "Undo did not give the page before the effect";
        Send("redV");
        EXPECT_EQ(Bytes(), after) << "Redo did not give the page after the effect";
    }
    // Copies of a whole page in the document's undo folder.
    size_t PageCopies() const
    {
        size_t n = 0;
        std::error_code ec;
        const std::string folder = Document()->m_UndoManager.GetFolder().GetPathString();
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            n += name.rfind("_undo", 0) == 0 || name.rfind("_redo", 0) == 0;
        }
        return n;
    }

    bool m_bHadEffects = false;
};

}  // namespace mivora_test
