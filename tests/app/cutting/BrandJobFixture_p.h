#pragma once
// A brand's shipped driver on a recording transport, and a one-inch pen square job sent
// through the brand's own model.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "TestHpglDevice_p.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"

// A shipped driver whose brand connection is swapped for one that records the writes.
template <class Driver>
class OnMemory : public Driver {
public:
    explicit OnMemory(CQV_MivoCutter* cutter) : Driver(cutter) { this->m_pPort = &m_Memory; }
    ~OnMemory() override
    {
        this->CloseJob();
        this->m_pPort = nullptr;
    }
    MemoryBrand m_Memory;
};

// A one-inch pen square one inch in from the page's corner, sent by a brand's model: the
// model is the user list's current cutter from Begin to End.
template <class Model>
class BrandJob {
public:
    void Begin()
    {
        CQV_MivoDevice::s_nSleepScale = 0;
        Mivo_HpglResetParams();
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pList->Add(&m_Model);
        m_pList->SetCurrent(&m_Model);
        m_Square.m_PathList.AddRect(CQV_Rect<double>(96, 96, 192, 192));
        m_Square.m_Bounds = CQV_Rect<double>(96, 96, 192, 192);
        m_pJob = new CUT_JOB(0);
        m_pJob->m_Objects = {&m_Square};
        m_JobList.Add(m_pJob);
        for (CQV_MivoCutterSettings* s : m_Model.m_SettingsList) {
            s->m_Tool0.m_nHolder = QV_HOLDER_PEN;
            s->m_Tool0.m_bBladePrompt = false;
            s->m_Tool0.m_nSpeed = 4;
            s->m_Tool0.m_nPressure = 10;
        }
    }
    void End()
    {
        m_pList->Remove(&m_Model, false);
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_HpglResetParams();
    }
    CQV_MivoCutterSettings& Settings()
    {
        CQV_MivoCutterSettings& s = *m_Model.GetSettings();
        s.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
        s.m_pJobDocument = &m_Document;
        s.m_pJob = m_pJob;
        s.m_pJobList = &m_JobList;
        s.m_nJobIndex = 1;
        s.m_nJobCount = 1;
        return s;
    }
    CUT_JOB* Job() { return m_pJob; }
    template <class Driver>
    bool Cut(Driver& d)
    {
        return d.CutJob(&Settings(), &m_Progress);
    }

    Model m_Model;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoData m_Document{nullptr};
    CQV_MivoObjectShape m_Square;
    CUT_JOB* m_pJob = nullptr;  // owned by the list
    CUT_JOB_LIST m_JobList;
    CQV_MivoProgress m_Progress;
};

template <class Model>
class BrandJobTest : public ::testing::Test, public BrandJob<Model> {
public:
    void SetUp() override { this->Begin(); }
    void TearDown() override { this->End(); }
};

// A shipped driver with its clock and pauses taken over: each pause is recorded and
// moves the clock on.
template <class Driver>
class OnMemoryClock : public OnMemory<Driver> {
public:
    using OnMemory<Driver>::OnMemory;
    int64_t ClockMs() override { return m_nNow; }
    void PauseMs(int64_t ms) override
    {
        m_Pauses.push_back(ms);
        m_nNow += ms;
    }
    int64_t m_nNow = 0;
    std::vector<int64_t> m_Pauses;
};
