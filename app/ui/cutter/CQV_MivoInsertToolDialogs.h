#pragma once
// The prompts to put in the pen or the blade of a job, with the tool's speed and
// pressure controls (older and newer blocks) and, in the newer forms, the job's
// swatch, title and number.

#include <cstdint>

#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls.h"
#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"
#include "app/ui/cutter/CQV_MivoInsertPenDialog.h"
#include "toolkit/ui/CQV_ControlImage.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoCutter;
class CQV_MivoData;
struct CUT_JOB;
struct CUT_JOB_LIST;

// The pen prompt with the older speed and pressure block; OK stores them into the
// cutter's current material preset.
class CQV_MivoInsertPenSpDialog : public CQV_MivoInsertPenDialog, public CQV_MivoCutSettingsMaterialControls {
public:
    CQV_MivoInsertPenSpDialog(const CQV_MivoPen* pPen, CQV_MivoData* pDocument, CQV_MivoCutter* pCutter);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    bool SaveControls() override { return SaveToSettings(); }
};

// What the newer pen and blade prompts share: the job they ask for.
class CQV_MivoInsertToolJob {
public:
    CQV_MivoInsertToolJob(CUT_JOB_LIST* pJobs, int64_t jobIndex) : m_pJobList(pJobs), m_nJobIndex(jobIndex) {}
    // The job at the index when the list groups by colour; null otherwise.
    CUT_JOB* ColourJob() const;
    // The swatch, "Next job:" and its title, and "Job n of m".
    void ShowJob(CQV_ControlImage& swatch, CQV_ControlStaticText& title, CQV_ControlStaticText& number) const;
    // The settings' record of the job's tool and the current material preset into the
    // job's tool data.
    void StoreIntoJob(CQV_MivoCutter* pCutter) const;

    CUT_JOB_LIST* m_pJobList;
    int64_t m_nJobIndex;
};

class CQV_MivoInsertPenSpDialog4 : public CQV_MivoInsertPenDialog, public CQV_MivoCutSettingsMaterialControls4 {
public:
    static constexpr const char* kKnkForceController = "CQVNS_MivoInsertPenWindowController_KnkForce";

    CQV_MivoInsertPenSpDialog4(const CQV_MivoPen* pPen, CQV_MivoData* pDocument, CQV_MivoCutter* pCutter,
                               CUT_JOB_LIST* pJobs, int64_t jobIndex);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    bool SaveControls() override;

    // The job's swatch is drawn into the pen's swatch 'uCol'.
    CQV_ControlStaticText m_textJobTitle;  // 'sJbt'
    CQV_ControlStaticText m_textJobNumber; // 'sJob'
    CQV_MivoInsertToolJob m_Job;
    uint32_t m_nPenOwner = 0;
};

class CQV_MivoInsertBladeDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoInsertBladeWindowController";

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlImage m_imageBlade;  // 'uImg'
};

class CQV_MivoInsertBladeDialog4 : public CQV_Dialog, public CQV_MivoCutSettingsMaterialControls4 {
public:
    static constexpr const char* kController = "CQVNS_MivoInsertBladeWindowController";
    static constexpr const char* kKnkForceController = "CQVNS_MivoInsertBladeWindowController_KnkForce";

    CQV_MivoInsertBladeDialog4(CQV_MivoData* pDocument, CQV_MivoCutter* pCutter, CUT_JOB_LIST* pJobs,
                               int64_t jobIndex);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    bool SaveToSettings() override;

    CQV_ControlImage m_imageBlade;         // 'uImg'
    CQV_ControlImage m_imageJob;           // 'uCol'
    CQV_ControlStaticText m_textJobTitle;  // 'sJbt'
    CQV_ControlStaticText m_textJobNumber; // 'sJob'
    CQV_MivoInsertToolJob m_Job;
};
