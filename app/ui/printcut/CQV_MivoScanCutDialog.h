#pragma once
// Scan-and-cut: the user loads a photograph of the mat, drags four handles onto the
// mat's corners and gives the mat's size; the straightened picture is placed on the
// page and the page's marks move to fixed positions on the mat's corners, or on four
// points the user picks in the straightened picture. Reading the photograph and
// straightening it run on the workspace's worker behind its progress window.

#include <atomic>
#include <cstdint>

#include "app/ui/printcut/CQV_MivoControlScanCutPreview.h"
#include "app/ui/printcut/CQV_MivoScanCutMarks.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_ControlGroupBox.h"
#include "toolkit/ui/CQV_ControlImage.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQV_WebBrowserControl.h"

class CQV_MivoObject;
class CQV_MivoWorkspaceHost;
class CQV_ScannerTwain;

class CQV_MivoScanCutDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoScanCutWindowController";
    static constexpr int64_t kDialogId = 2998;
    static constexpr double kZoomStep = 0.1;
    static constexpr double kPixelsPerInch = kMivoScanCutPixelsPerInch;
    // The own-size entry of the size list.
    static constexpr int kOwnSizeEntry = 5;

    // pObjects: the current page's object list (kept, not used).
    CQV_MivoScanCutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoObject* pObjects);
    ~CQV_MivoScanCutDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    virtual void SetDefaults();
    virtual bool ReadMatSize();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    bool OnClose() override;
    int OnSize(int64_t width, int64_t height) override;

    void ShowStep();
    // Reads the picture (on the worker), puts the current step's handles at their
    // start and shows it; false when it cannot be read or the user cancelled.
    bool LoadPicture(const CQV_Path& path);
    // Straightens the photograph into the private picture file; false with a message
    // shown, or when the user cancelled.
    bool StraightenPicture();
    void OnOk();

    // The straightened picture's file of this dialog alone; removed when it ends.
    const CQV_Path& GetPicturePath() const { return m_PicturePath; }
    const CQV_Path& GetPhotoPath() const { return m_PhotoPath; }
    int GetStep() const { return m_Handles.nStep; }
    double GetMatWidth() const { return m_fMatWidth; }
    double GetMatHeight() const { return m_fMatHeight; }
    // Whether the last work on the worker was cancelled by the user.
    bool WasLastJobCancelled() const { return m_bLastJobCancelled; }

    // The dialog's step and both corner sets, read and written by the preview.
    MIVO_SCANCUT_HANDLES m_Handles;

    // ---- controls, by their tags
    CQV_MivoControlScanCutZoomPreview m_ZoomPreview; // 'uZom'
    CQV_MivoControlScanCutPreview m_Preview;         // 'uStv'
    CQV_MivoControlScanCutPreviewScrollView m_PreviewScroll; // 'uSts'
    CQV_ControlStaticText m_StaticName;              // 'sNam'
    CQV_ControlButton m_ButtonLoad;                  // 'bLod'
    CQV_ControlButton m_ButtonCancel;                // 'not!'
    CQV_ControlButton m_ButtonOk;                    // 'ok  '
    CQV_ControlButton m_ButtonPrevious;              // 'bPrv'
    CQV_ControlButton m_ButtonScan;                  // 'bScn': no scanner, never attached
    CQV_ControlDropList m_ComboSize;                 // 'mSiz'
    CQV_ControlGroupBox m_GroupSize;                 // 'xSiz'
    CQV_ControlStaticText m_StaticShift;             // 'sShf'
    CQV_ControlCheckBox m_CheckCustomMarks;          // 'cMrk'
    CQV_ControlImage m_Swatches[4];                  // 'bMtl', 'bMtr', 'bMbl', 'bMbr'
    CQV_WebBrowserControl m_Help;                    // 'uHlp'
    CQV_ControlButton m_ButtonZoomIn;                // 'bZmi'
    CQV_ControlButton m_ButtonZoomOut;               // 'bZmo'
    CQV_ControlButton m_ButtonZoomFit;               // 'bZmf'
    CQV_ControlEditBoxMeasure m_EditMatWidth;        // 'eMtw'
    CQV_ControlEditBoxMeasure m_EditMatHeight;       // 'eMth'

private:
    // Runs work on the workspace's worker behind the progress window (here without a
    // workspace); false when the user cancelled it.
    template <class Work>
    bool RunJob(unsigned long statusTextId, Work& work);
    void RetitleOk();
    void ShowMatSize(double fWidth, double fHeight);
    void ShowError(unsigned long textId);
    void EndScanCut(int64_t code);
    // Removes the straightened picture's file.
    void RemovePicture();

    QV_RECT m_rcInit{};
    CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_MivoObject* m_pObjects;
    double m_fMatWidth = 12.0, m_fMatHeight = 12.0; // inch
    double m_fUnitFactor = 1.0;
    CQV_Image m_Picture; // 32 bits per pixel
    CQV_Path m_HintFolder;
    CQV_ScannerTwain* m_pScanner = nullptr; // nothing creates a scanner
    CQV_Path m_PhotoPath;
    CQV_Path m_PicturePath;
    bool m_bLastJobCancelled = false;
};
