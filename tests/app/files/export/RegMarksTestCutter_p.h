#pragma once
// A cutter made the current one for a test, whose settings hold the test's own
// registration-mark set; it leaves the cutter list when the test ends.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"

template <class Marks>
class TestMarkSettings : public CQV_MivoCutterSettings {
public:
    explicit TestMarkSettings(CQV_MivoCutter* cutter) : CQV_MivoCutterSettings(cutter, "Marks") {}
    CQV_MivoRegMarksBase* GetRegMarks() override { return &m_Marks; }
    Marks m_Marks;
};

// A cutter a test makes the current one; it leaves the cutter list with the test.
class TestCurrentCutter : public CQV_MivoCutter {
public:
    ~TestCurrentCutter() override
    {
        if (m_pList)
            m_pList->Remove(this, false);
    }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }

    // Adds the cutter to the list and makes it the current one; false when refused.
    bool MakeCurrent()
    {
        CQV_MivoCutterList* list = Mivo_FindCutterList(0);
        if (!list)
            list = Mivo_CreateCutterList(0);
        if (!list || !list->Add(this))
            return false;
        m_pList = list;
        return list->SetCurrent(this);
    }

private:
    CQV_MivoCutterList* m_pList = nullptr;
};

template <class Marks>
class TestMarkCutter : public TestCurrentCutter {
public:
    TestMarkCutter() : m_Settings(this) {}
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }

    TestMarkSettings<Marks> m_Settings;
};
