#pragma once
// The running program over a design with the effect windows installed as the program's
// start installs them.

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

    bool m_bHadEffects = false;
};

}  // namespace mivora_test
