#pragma once
// The KNK Force's print-and-cut reading: the Force has a camera instead of a laser
// pointer. Each corner is read twice: first the user jogs the head over the mark, then
// the camera goes over that position, takes a picture, and a cross-hair marks the
// strongest corner in it; the user may move the marker, and its offset from the
// picture's centre refines the first reading.

#include <cstdint>
#include <memory>

#include "app/bridges/CQV_MivoAutotraceViews.h"
#include "app/ui/printcut/CQV_MivoHpglReadingBase.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlProgressBar.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_Image;
class CQV_MivoDeviceKnkForce;
class CQV_MivoGfxContext;
class CQV_MivoKnkForcePrint2CutDialog;
struct CQV_MivoRegMarkPositions;

// Waits ms on the calling thread (no wait at all while tests scale the waits to 0).
void Mivo_SleepMs(int64_t ms);

// The camera's picture at 1.5 times its pixel size with the cross-hair marker.
class CQV_MivoControlKnkForcePrint2CutCamera : public CQV_Control, public CQV_MivoAutotraceViewClient {
public:
    static constexpr double kDisplayScale = 1.5;
    static constexpr uint32_t kMarkerColour = 0xff4343ff;

    CQV_MivoControlKnkForcePrint2CutCamera();
    ~CQV_MivoControlKnkForcePrint2CutCamera() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    CQV_MivoGfxContext* GetViewSurface() const override { return m_pView.get(); }
    void OnViewMouseDown(int64_t x, int64_t y) override { OnMouseDown(double(x), double(y)); }
    void OnViewResized(int64_t w, int64_t h) override;

    // Null shows no picture. A picture puts the marker on its strongest corner.
    void SetImage(const CQV_Image* pImage);
    void Redraw() override;
    void OnMouseDown(double x, double y);
    // 1 left, 2 up, 3 right, 4 down, by n display pixels.
    void MoveMarker(int direction, double n);

    bool HasPicture() const { return m_bHasPicture; }
    double GetMarkerX() const { return m_Marker[0]; }
    double GetMarkerY() const { return m_Marker[1]; }
    double GetPictureWidth() const { return m_PictureSize[0]; }
    double GetPictureHeight() const { return m_PictureSize[1]; }
    // The marker's offset from the picture's centre, in camera pixels.
    void GetMarkerOffset(double* dx, double* dy) const;

    CQV_MivoKnkForcePrint2CutDialog* m_pOwner = nullptr;

private:
    double m_fZoom = 1.0;
    double m_Marker[2] = {50, 50};
    double m_PictureSize[2] = {0, 0};
    double m_Offset[2] = {0, 0};
    long m_nViewWidth = 0, m_nViewHeight = 0;
    std::unique_ptr<CQV_MivoGfxContext> m_pPicture;
    std::unique_ptr<CQV_MivoGfxContext> m_pView;
    bool m_bHasPicture = false;
};

class CQV_MivoKnkForcePrint2CutDialog : public CQV_MivoHpglReadingDialogBase {
public:
    static constexpr const char* kController = "CQVNS_MivoKnkForcePrint2CutWindowController";
    // Steps 0 introduction, 1/3/5/7 coarse readings, 2/4/8 camera refinements (6 unused).
    enum { kStepIntro = 0, kStepLast = 8 };
    // Device units per camera pixel.
    static constexpr double kUnitsPerPixel = 20.0 / 7.0;
    // Polls of the camera's progress before the picture counts as not taken.
    static constexpr int kCameraPolls = 31;

    CQV_MivoKnkForcePrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                    CQV_MivoDeviceHpgl* pDevice, PRINT2CUT_PASS_STATE* pReading);
    ~CQV_MivoKnkForcePrint2CutDialog() override;

    const char* GetOwnController() const override { return kController; }
    bool OnInitControls() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnHeadPosition(int64_t* pX, int64_t* pY) override;
    bool EndOk() override;
    void EndCancel() override;

    virtual void ConvertMarkPoint(double x, double y, bool reading, double* u, double* v) const;
    virtual bool BeginControl();
    virtual void MovePointerTo(double x, double y);
    virtual void EndReading(int64_t code);
    virtual void ShowStep(int64_t step);
    virtual void OnNext();
    virtual void OnPrevious();
    virtual void StepBy(int64_t delta);
    virtual bool SaveControls();
    // Takes a picture with the camera where it stands; the answer comes on the main thread.
    virtual void TakeCameraPicture();

    int64_t GetStep() const { return m_nStep; }
    const double* GetMeasured() const { return m_Measured; }
    CQV_MivoControlKnkForcePrint2CutCamera& GetCamera() { return m_controlCamera; }
    // Tests: camera pictures asked for and shown.
    int GetCapturesTaken() const { return m_nCaptures; }

    CQV_ControlButton m_buttonNext;      // 'bNxt'
    CQV_ControlButton m_buttonPrevious;  // 'bPrv'
    CQV_ControlStaticText m_staticProgress;  // 'sCam'
    CQV_ControlProgressBar m_progressBar;    // 'pbCm'
    CQV_MivoControlKnkForcePrint2CutCamera m_controlCamera;  // 'uCam'

private:
    CQV_MivoDeviceKnkForce* Knk() const;
    CQV_MivoRegMarkPositions* Positions() const;
    bool FixedPositions() const;
    int Orientation() const;
    double DeviceX(double inches) const;
    double DeviceY(double inches) const;
    void StoreCoarse(int64_t hx, int64_t hy);
    // The camera step's marker offset added to the corner read coarsely before it.
    void Refine();
    // Completes the fourth corner and hands all four to the mark set.
    bool Finish();
    bool HandOverFixed();
    // The four corners to the mark set and the correction computed; false said why.
    bool HandOver(const double* m);
    // Moves the head (not the camera) to a head-frame point.
    void MoveHeadTo(double x, double y);
    void PostMove(double x, double y, bool camera);
    void ExpectedCorner(int64_t step, double* x, double* y) const;
    // The capture on the worker, the camera first sent over (hx, hy) when asked.
    void Capture(bool moveFirst, int64_t hx, int64_t hy);
    int CoarseSlot(int64_t step) const;

    int64_t m_nStep = 0;
    int64_t m_nLastHead[2] = {0, 0};
    bool m_bRead[4] = {false, false, false, false};  // TL, TR, BL, BR taken in this dialog
    bool m_bJobOpen = false;
    double m_Designed[8] = {};
    double m_Measured[8] = {};
    int m_nCaptures = 0;
};

// The camera reading, for a KNK Force driver only; none for another.
CQV_MivoKnkForcePrint2CutDialog* Mivo_NewKnkForcePrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                                                 CUT_JOB_LIST* pJobs, CQV_MivoDeviceHpgl* pDevice,
                                                                 PRINT2CUT_PASS_STATE* pReading);
