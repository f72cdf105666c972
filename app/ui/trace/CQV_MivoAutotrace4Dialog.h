#pragma once
// The auto-trace dialog: the user picks a picture (a file or the selected image
// object), a trace mode and the filter values, crops it or paints a mask, looks at
// the preview and places the traced shapes on the page or saves them as SVG. The
// filters and the tracer run on a worker behind the progress window; everything
// the windows show is changed on the GUI thread only.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "app/ui/trace/CQV_MivoControlAutotrace4Palette.h"
#include "app/ui/trace/CQV_MivoControlAutotrace4Preview.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlColorButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlGroupBox.h"
#include "toolkit/ui/CQV_ControlImage.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoObject;
class CQV_MivoProgress;
class CQV_MivoWorkspaceHost;
struct CQV_TraceBitmapSettings;

class CQV_MivoAutotrace4Dialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoAutotraceWindowController";
    static constexpr int64_t kDialogNumber = 2964;
    // Jobs of the worker.
    enum { kJobFinal = 0, kJobSave = 1, kJobPreview = 2, kJobFilters = 3 };
    enum { kModeThreshold = 0, kModeColors = 1, kModeOneColor = 2 };
    enum { kSourceFile = 1, kSourceSelection = 2 };
    // Pictures above this many pixels after resampling are filtered on the worker.
    static constexpr int64_t kMaxGuiFilterPixels = 10000000;

    // Without a workspace the dialog has no settings of its own to edit until a
    // caller sets m_pSettings (the preview's tests do).
    explicit CQV_MivoAutotrace4Dialog(CQV_MivoWorkspaceHost* pWorkspace = nullptr);
    ~CQV_MivoAutotrace4Dialog() override;

    // ---- the dialog's frame
    bool AttachControls() override;
    bool InitControls() override;
    virtual bool LoadData();
    virtual bool SaveData();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    bool OnClose() override;
    // The window was resized: the preview and the palette fit their new room.
    int OnSize(int64_t width, int64_t height) override;
    // A change typed into an edit box, before its editing ends.
    void OnEditChanged(CQV_ControlEditBox* pBox);
    virtual CQV_MivoControlAutotrace4Preview* GetPreview() { return &m_Preview; }
    virtual CQV_ControlImage* GetInputImageControl() { return &m_InputImage; }
    virtual bool LoadImage(const CQV_Path& path, bool fromSelection);
    virtual void ShowInputImage();
    // The first time the window is in front: a pending preview trace starts.
    virtual void OnBecomeKey();

    // ---- controls and settings
    void GrabSelectedImage();
    void OnImageLoaded();
    void EnableControls(bool on);
    void SetupModeControls(int mode);
    void OnModeChanged();
    // False when the value box holds no number the mode's setting takes.
    bool ApplyValue();
    // The box and the slider show the setting's value again.
    void ShowAcceptedValue();
    void OnEditModeChanged();
    void StartColorPick();
    void ShowValueControls(bool show);
    void OnResampleChanged();
    void RestoreSettings();
    void EndAutoTrace(int64_t code);
    // Called by the preview under the pipette.
    virtual void SetPickedColor(uint32_t colour, bool hover);

    // ---- pixels, jobs and results
    bool IsCropped() const;
    // The filter chain on the dialog's images; false when stopped by the flag (the
    // trace input is then the one before).
    bool ApplyFilters(const std::atomic<bool>* pCancel = nullptr);
    bool NeedsWorkerForFilters() const;
    void RunFilters(bool refresh);
    void RefreshPreview();
    void StartPreviewTrace();
    void StartFinalTrace();
    void StartSaveTrace(const CQV_Path& path);
    void SaveSvg();
    // The worker's part of a job; pCancel is the progress window's Cancel.
    void OnWorkerThread(int64_t code, const std::atomic<bool>* pCancel = nullptr);
    void OnWorkerThreadDone(int64_t code);
    CQV_MivoObject* RunTrace(const std::atomic<bool>* pCancel = nullptr);
    bool AddTraceResult(CQV_MivoObject* pObject);
    void OnContinuePromptAnswer(int64_t answer);
    bool InsertResult();

    // ---- what the preview and the palette read (they hold the dialog)
    CQV_Image* m_pSourceImage = nullptr;             // the source (32 bits per pixel)
    CQV_Image* m_pTraceInput = nullptr;              // the filter chain's output
    CQV_TraceBitmapSettings* m_pSettings = nullptr;  // the workspace's current settings
    CQV_Rect<long> m_rcCrop;                         // pixels of the working source image
    bool m_bCropMoved = false;
    int m_nEditMode = 0;  // 0 none, 1 crop, 2 draw mask
    int64_t m_nMaskBrushSize = 10;
    int m_nMaskBrushKind = 0;  // 0 foreground, 1 background
    uint32_t m_nPickedColor = 0;
    bool m_bPickedHover = false;

    // ---- state
    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;
    bool m_bFiltersDirty = true;
    bool m_bTracePending = false;
    bool m_bResamplePending = false;
    int m_nSourceKind = 0;
    int64_t m_nAcceptedTraces = 0;
    CQV_MivoObject* m_pResult = nullptr;  // owned until InsertResult
    bool m_bLoadFailed = false;
    bool m_bBecameKey = false;
    double m_fDpiX = 72.0, m_fDpiY = 72.0;
    double m_fDpiScaleX = 1.0, m_fDpiScaleY = 1.0;
    int64_t m_nWorkingWidth = 0, m_nWorkingHeight = 0;
    int64_t m_nFileWidth = 0, m_nFileHeight = 0;  // the picture as read, before resampling
    bool m_bSourceResampled = false;              // the preview still shows the size before
    double m_SourceObjectX = 0, m_SourceObjectY = 0;  // read on the GUI thread before each job
    CQV_MivoObject* m_pSourceObject = nullptr;  // the selected image object, not owned
    int64_t m_nSnapshotThreshold = 0;
    int64_t m_nSnapshotColors = 0;
    double m_CropFractions[4] = {0, 0, 1, 1};  // left, top, right, bottom while resampling
    int64_t m_nTraceCode = 0;                  // the tracer's last answer
    int64_t m_nLastNodeCount = 0;
    // What the last job did, for callers that must know: whether the user
    // cancelled it, and whether the filter chain ran on a worker.
    bool m_bLastJobCancelled = false;
    std::thread::id m_LastFilterThread;

    CQV_DialogWorkerThreadParams m_WorkerParams;
    CQV_Path m_SourcePath;
    CQV_Path m_SvgPath;       // "trace.svg" in the process's own temporary folder
    CQV_Path m_BmpPath;       // "trace.bmp" there
    CQV_Path m_SelectionPath; // "trace_selection.png" there
    CQV_Image m_SourceImage;
    CQV_Image m_TraceInput;

    // ---- controls, by their tags
    CQV_MivoControlAutotrace4Preview m_Preview;  // 'uPrv'
    CQV_ControlScrollView m_PreviewScroll;       // 'uPrs'
    CQV_MivoControlAutotrace4Palette m_Palette;  // 'uPlv'
    CQV_ControlScrollView m_PaletteScroll;       // 'uPls'
    CQV_ControlButton m_ButtonInput;             // 'bAui'
    CQV_ControlStaticText m_StaticInput;         // 'sAui'
    CQV_ControlImage m_InputImage;               // 'uAui'
    CQV_ControlStaticText m_StaticSize;          // 'sSiz'
    CQV_ControlDropList m_ComboMode;             // 'mMod'
    CQV_ControlStaticText m_StaticValue;         // 'sAub'
    CQV_ControlSlider m_SliderValue;             // 'lAub'
    CQV_ControlEditBox m_EditValue;              // 'eAub'
    CQV_ControlEditBox m_EditCorner;             // 'eAuc'
    CQV_ControlEditBox m_EditDespeckle;          // 'eAud'
    CQV_ControlEditBox m_EditDoubleLines;        // 'eRdb'
    CQV_ControlCheckBox m_CheckAlpha;            // 'cAlc'
    CQV_ControlColorButton m_ButtonColor;        // 'bCol'
    CQV_ControlImage m_PickedSwatch;             // 'bClp'
    CQV_ControlStaticText m_StaticRgb;           // 'sRgb'
    CQV_ControlStaticText m_StaticChoose;        // 'sChc'
    CQV_ControlCheckBox m_CheckDespeckle;        // 'cDsp'
    CQV_ControlCheckBox m_CheckHighPass;         // 'cHpf'
    CQV_ControlEditBox m_EditHighPass;           // 'eHpf'
    CQV_ControlCheckBox m_CheckLowPass;          // 'cLpf'
    CQV_ControlEditBox m_EditLowPass;            // 'eLpf'
    CQV_ControlDropList m_ComboResample;         // 'mSmp'
    CQV_ControlSlider m_SliderImageAlpha;        // 'lAlp'
    CQV_ControlCheckBox m_CheckShowNodes;        // 'cNod'
    CQV_ControlStaticText m_StaticNodes;         // 'sNod'
    CQV_ControlCheckBox m_CheckImageLayer;       // 'cImg'
    CQV_ControlCheckBox m_CheckRemoveDuplicates; // 'cBlk'
    CQV_ControlCheckBox m_CheckBreakApart;       // 'cAub'
    CQV_ControlCheckBox m_CheckContinue;         // 'cCon'
    CQV_ControlDropList m_ComboEditMode;         // 'mEdt'
    CQV_ControlStaticText m_StaticBrushSize;     // 'sEsz'
    CQV_ControlEditBox m_EditBrushSize;          // 'eEsz'
    CQV_ControlDropList m_ComboBrushKind;        // 'mMsk'
    CQV_ControlButton m_ButtonDiscardMask;       // 'bMsk'
    CQV_ControlStaticText m_StaticOutOfDate;     // 'sAup'
    CQV_ControlButton m_ButtonPreview;           // 'bAup'
    CQV_ControlButton m_ButtonZoomIn;            // 'bZmi'
    CQV_ControlButton m_ButtonZoomOut;           // 'bZmo'
    CQV_ControlButton m_ButtonZoomFit;           // 'bZmf'
    CQV_ControlButton m_ButtonRestore;           // 'bDef'
    CQV_ControlButton m_ButtonSave;              // 'bAus'
    CQV_ControlButton m_ButtonOk;                // 'ok  '
    CQV_ControlButton m_ButtonCancel;            // 'not!'
    CQV_ControlGroupBox m_GroupOutput;           // 'xOut'
    CQV_ControlGroupBox m_GroupSettings;         // 'xSet'

private:
    // Runs the job on the workspace's worker behind its progress window; false
    // when the user cancelled it.
    bool RunJob(int64_t code);
    int64_t ResampleFactor() const;
    int64_t SelectedResamplePercent();
    int64_t ValueForMode(int mode) const;
    void ShowOutOfDate();
    void PlaceLikeSelection(CQV_MivoObject* pObject) const;
    CQV_String SourceFileName(bool withExtension) const;
    // The name the save panel proposes, without extension.
    std::string SaveNameStem() const;
    bool ReadSourceFile(CQV_Image* pImage, double* pDpiX, double* pDpiY) const;
    // A picture file at 32 bits per pixel and its resolution; false for a file no
    // reader takes or one above the tracer's size bound.
    static bool ReadPictureFile(const CQV_Path& path, CQV_Image* pImage, double* pDpiX, double* pDpiY);
    // GUI thread, after a filter run: the preview and the size text follow a resampled source.
    void ShowResampledSource();
    void ShowFilteredImage();
    // Draws the image object at its own resolution into "trace_selection.png".
    bool RenderObjectPicture(CQV_MivoObject* pObject, long width, long height, double dpiX, double dpiY, double x,
                             double y);
    void SetToolTips();
    void SetValueSlider(int64_t value);
    // A filter check box: its setting follows, the filters run again.
    void OnFilterCheck(bool& setting, CQV_ControlCheckBox& box, CQV_ControlEditBox* pValueBox);
    // An open or save panel with the settings' filters and all files; false when cancelled.
    static bool RunFilePanel(bool save, class CQV_FileDialogSettings& settings, CQV_Path* pPath);

    CQV_MivoObject* m_pJobResult = nullptr;  // written by the worker, read after it ended
    CQV_Path m_JobSavePath;
    bool m_bContinueSetting = false;
    bool m_bSettingSlider = false;
    // The settings of the dialog without a workspace.
    std::unique_ptr<CQV_TraceBitmapSettings> m_pOwnSettings;
};
