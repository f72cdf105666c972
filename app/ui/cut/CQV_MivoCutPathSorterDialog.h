#pragma once
// The cut order window: the user picks how the paths of a cut are ordered and
// watches the order played back path by path, optionally with the head moves
// between paths. The document's cut order options change only on OK.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/cutting/drivers/CUT_PATH_LIST.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/QV_PaintedControl.h"
#include "app/document/CQV_MivoObjectPreview.h"

class CQV_MivoData;
class CQV_MivoCutPathSorterDialog;
struct CUT_JOB;
struct CUT_JOB_LIST;

// One listed entry of the playback with the entry cut before it.
struct CUT_ORDER_PLAYED_ENTRY {
    CQV_MivoCutObjectSorterEntry* pEntry = nullptr;
    CQV_MivoCutObjectSorterEntry* pPrevious = nullptr;
};

class CQV_MivoControlCutPathSorterPreview : public CQV_Control, public QV_PaintedControl {
public:
    explicit CQV_MivoControlCutPathSorterPreview(CQV_MivoCutPathSorterDialog* pDialog) : m_pDialog(pDialog) {}

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    // The view's paint: the display image, or everything again after a resize.
    void Draw(cairo_t* pContext) override;

    virtual void Paint(cairo_t* pContext);
    virtual int Query() { return 0; }
    virtual void SetPaths(CUT_PATH_LIST* pList, uint64_t flags);
    virtual void BeforeDraw() {}
    virtual void DrawAll(uint64_t flags);
    // Draws one played entry by its step kind; with restore on a fresh copy of
    // the base image.
    void Highlight(const CUT_ORDER_PLAYED_ENTRY* pEntry, int stepKind, bool restore);
    // Shows the base image alone.
    void ShowBase();

    CQV_MivoGfxContext m_Display;
    CQV_MivoGfxContext m_Base;
    long m_nWidth = 0;
    long m_nHeight = 0;
    CQV_MivoObjectPreview m_ObjectPreview;
    CQV_MivoCutPathSorterDialog* m_pDialog;
    CUT_PATH_LIST* m_pList = nullptr;  // not owned

private:
    bool SizeImages();
    CQV_Rect<long> InsetRect() const;
    void StrokeEntry(const CUT_ORDER_PLAYED_ENTRY& played, CQV_MivoCutObjectSorterEntry* pEntry, int stepKind);
};

class CQV_MivoCutPathSorterDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoCutOrderWindowController";
    static constexpr int64_t kDialogNumber = 2939;
    enum { kStopped = 0, kPlaying = 1, kPaused = 2 };

    CQV_MivoCutPathSorterDialog(CQV_MivoData* pData, CUT_JOB_LIST* pJobs);
    ~CQV_MivoCutPathSorterDialog() override;

    bool OnInitDialog() override;
    bool AttachControls() override;
    bool InitControls() override;
    virtual void LoadFromSettings();
    virtual void SetUnits(int32_t units);
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    int OnSize(int64_t width, int64_t height) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnTimer(uint64_t timerId, void* pTimer) override;
    // One tick of the play timer.
    virtual void OnPlayStep();

    // Steps per listed path on the slider: half move, full move, green, red with
    // the moves shown; green, red without.
    int64_t StepsPerEntry() const { return m_bShowMoves ? 4 : 2; }
    // The shown job and its sorted paths.
    int64_t GetShownJob() const { return m_nShownJob; }
    // The prepared copy of the shown job, or none.
    const CUT_JOB* GetShownJobCopy() const
    {
        return m_nShownJob >= 0 && m_nShownJob < int64_t(m_PreparedJobs.size()) ? m_PreparedJobs[size_t(m_nShownJob)].get()
                                                                                   : nullptr;
    }
    const CUT_ORDER_OPTIONS& GetWorkingOptions() const { return m_Options; }

    CQV_ControlDropList m_comboJobs;
    CQV_ControlDropList m_comboSort;
    CQV_ControlCheckBox m_checkKeepCompoundPaths;
    CQV_ControlCheckBox m_checkInnerPathsFirst;
    CQV_ControlCheckBox m_checkMinimizeRoller;
    // A plain box: the measure box's unit names clash with the cutter settings' in one build unit.
    CQV_ControlEditBox m_editMinimizeRoller;
    CQV_ControlButton m_buttonOk;
    CQV_MivoControlCutPathSorterPreview m_controlPreview;
    CQV_ControlListView m_lvPaths;
    CQV_ControlButton m_buttonPlay;
    CQV_ControlButton m_buttonStop;
    CQV_ControlDropList m_comboSpeed;
    CQV_ControlSlider m_sliderScrub;
    CQV_ControlCheckBox m_checkShowMoves;
    std::vector<CUT_ORDER_PLAYED_ENTRY> m_PlayedEntries;
    QV_RECT m_rectOriginal;
    CQV_MivoData* m_pData;
    CUT_PATH_LIST m_PathList;
    CUT_JOB_LIST* m_pJobList;  // not owned
    int64_t m_nShownJob = -1;
    CUT_ORDER_OPTIONS m_Options;
    std::vector<std::unique_ptr<CUT_JOB>> m_PreparedJobs;
    double m_fUnitFactor = 1.0;
    long m_nSpeed = 1;
    int m_nPlayState = kStopped;
    bool m_bShowMoves = false;

private:
    CUT_JOB* PrepareJob(int64_t index);
    void ShowJob(int64_t index);
    void Resort();
    void ReadOptionsFromControls();
    void FillPathList();
    void AddPlayedEntry(CQV_MivoCutObjectSorterEntry* pEntry, int64_t* pNumber);
    void ShowRollerDistance();
    // The step kind of a slider position (moves hidden: 1 becomes 3, 2 becomes 4).
    int StepKindAt(int64_t position) const;
    void SetSliderQuietly(int64_t position);
    void SelectRowQuietly(int64_t row);
    void SetPlayImage(bool playing);
    void StartPlay();
    void Pause();
    void StopPlay();
    void OnScrub();
    void OnShowMoves();
    void OnRowSelected(CQV_ControlListView* pList);
    void EndWith(int64_t code);

    // Programmatic changes of the slider and the list report back like a
    // user's; these keep them from being taken for one.
    bool m_bQuietSlider = false;
    bool m_bQuietList = false;
};
