#pragma once
// The jog pad: four arrow buttons and a centre button drawn from pictures, with
// which the user moves the cutter's head by mouse or arrow keys. Each picture is a
// full-size layer, transparent except where its button is; a point belongs to a
// button where its layer is not transparent. The pad reports the head position
// through a plain callback. Every driver call runs on the pad's device worker (or
// its owner window's), in the order the user pressed; the pressed picture shows at
// once and the answers come back on the main thread.

#include <cairo.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/bridges/CQV_MivoControlBladeMoverView.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_Dialog;
class CQV_MivoData;
class CQV_MivoDevice;
class CQV_MivoDeviceDovrelKarto;
class CQV_MivoDeviceDovrelKarto2;
class CQV_MivoDeviceHpgl;
class CQV_MivoDeviceSilhouette;
class CQV_MivoJogDeviceWorker;

using QV_JogPositionCallback = void (*)(int64_t* pX, int64_t* pY, void* pUser);
using QV_JogArrowCallback = void (*)(int64_t direction, int64_t one, void* pUser);
// A driver call of the pad failed: the driver's error code.
using QV_JogErrorCallback = void (*)(int64_t error, void* pUser);

class CQV_MivoControlBladeMover : public CQV_Control, public QV_JogPadInput {
public:
    // Pressed buttons.
    enum { kNone = 0, kUp = 1, kDown = 2, kRight = 3, kLeft = 4, kCentre = 5 };
    static constexpr uint32_t kWhite = 0xFFFFFFFF;

    CQV_MivoControlBladeMover();
    ~CQV_MivoControlBladeMover() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    // Owners show and hide the pad with their steps; it keeps what it was told.
    bool Show(bool show) override
    {
        m_bVisible = show;
        return CQV_Control::Show(show);
    }

    virtual void Draw();
    virtual void DrawInContext(cairo_t* pContext);
    virtual void SetEnabled(bool enabled);
    virtual void OnMouseDown(int64_t, int64_t) {}
    virtual void OnDoubleClick(int64_t, int64_t) {}
    virtual void OnMouseUp(int64_t, int64_t, uint64_t) {}
    virtual bool IsJogPad() const { return false; }
    virtual bool OnKeyDown(uint16_t, uint64_t) { return false; }
    virtual bool OnKeyUp(uint16_t, uint64_t) { return false; }
    virtual bool IsControlKeyDown() const { return (m_nModifiers & kQV_ModControl) != 0; }
    virtual bool IsCommandKeyDown() const { return (m_nModifiers & kQV_ModCommand) != 0; }
    virtual bool IsOptionKeyDown() const { return (m_nModifiers & kQV_ModOption) != 0; }
    virtual bool IsShiftKeyDown() const { return (m_nModifiers & kQV_ModShift) != 0; }
    virtual void Refresh() { Redraw(); }
    virtual bool Setup() { return true; }

    // The view's input, as the pad takes it.
    void DrawPad(cairo_t* pContext) override { DrawInContext(pContext); }
    void OnPadMouseDown(int64_t x, int64_t y, uint64_t) override { OnMouseDown(x, y); }
    void OnPadDoubleClick(int64_t x, int64_t y) override { OnDoubleClick(x, y); }
    void OnPadMouseUp(int64_t x, int64_t y, uint64_t flags) override { OnMouseUp(x, y, flags); }
    bool OnPadKeyDown(uint16_t character, uint64_t flags) override { return OnKeyDown(character, flags); }
    bool OnPadKeyUp(uint16_t character, uint64_t flags) override { return OnKeyUp(character, flags); }

    bool IsPadEnabled() const { return m_bPadEnabled; }

protected:
    cairo_t* m_pContext = nullptr;
    cairo_surface_t* m_pSurface = nullptr;
    int64_t m_nSurfaceWidth = 0, m_nSurfaceHeight = 0;
    int64_t m_nPadWidth = 0, m_nPadHeight = 0;
    bool m_bPadEnabled = true;
    uint64_t m_nModifiers = 0;
};

// What every pad with pictures shares: the nine pictures, the composing bitmap,
// the pressed state, the centre mode, the callbacks and the device worker.
class CQV_MivoControlBladeMoverPictures : public CQV_MivoControlBladeMover {
public:
    enum { kPicPad, kPicCut, kPicCutOn, kPicOk, kPicOkOn, kPicUp, kPicDown, kPicLeft, kPicRight, kPicCount };
    static constexpr uint32_t kBackground = 0xFFC5D8DA;  // 0x00BBGGRR: red 218, green 216, blue 197

    CQV_MivoControlBladeMoverPictures(CQV_Dialog* pOwner, CQV_MivoDevice* pDevice, int64_t side, const char* pPrefix);
    ~CQV_MivoControlBladeMoverPictures() override;

    bool IsJogPad() const override { return true; }
    bool Setup() override;
    void Draw() override;
    void SetEnabled(bool enabled) override;

    void SetCenterMode(int64_t mode);
    int64_t GetCenterMode() const { return m_nCenterMode; }
    int64_t GetPressed() const { return m_nPressed; }
    int64_t GetLastPressed() const { return m_nLastPressed; }
    void SetPositionCallback(QV_JogPositionCallback function, void* pUser);
    // Told where the head stands after each move of the arrows, for a position text;
    // the position callback above is the centre's confirmation.
    void SetMovedCallback(QV_JogPositionCallback function, void* pUser);
    void SetErrorCallback(QV_JogErrorCallback function, void* pUser);
    // Shares the owner window's device worker, so its calls and the pad's keep one order.
    void SetDeviceWorker(CQV_MivoJogDeviceWorker* pWorker);
    CQV_MivoJogDeviceWorker* GetDeviceWorker();
    // Reports the head position to the position callback now (see each pad).
    virtual void NotifyMove() {}
    // The button under a view point (kNone off every button), centre first.
    int64_t HitTest(int64_t x, int64_t y) const;
    // The composed picture as the view shows it (tests and screenshots).
    cairo_surface_t* GetBitmap() const { return m_pBitmap; }

    CQV_MivoDevice* m_pDevice;
    CQV_Dialog* m_pOwner;
    int64_t m_nSide;

protected:
    // Loads and scales the pictures to the control's client size.
    void LoadPictures();
    bool IsOnPicture(int picture, int64_t x, int64_t y) const;
    void FillBitmap();
    void DrawPicture(int picture);
    // Runs a driver call on the worker; a failure goes to the error callback in words,
    // or to `failed` with the driver's error when given. `done` runs on the window's
    // thread once the call succeeded.
    void PostDeviceCall(unsigned long taskTextId, std::function<bool(CQV_MivoDevice*)> call,
                        std::function<void()> done = {}, std::function<void(int64_t)> failed = {});
    void ReportPosition(int64_t x, int64_t y);
    void ReportMoved(int64_t x, int64_t y);
    // After a step: the head as the driver tracks it, to the moved callback.
    void ReportHeadMoved();
    // The head as the driver holds it, when the centre mode reports positions.
    void ReportDriverHead();
    // A key release on the step pads: the pressed arrow is let go.
    bool ReleaseStepKey();
    void ReportError(int64_t error);
    // The step index of the HPGL-family pads: Command decides first, then Shift,
    // then Option (on pads that know it).
    static int64_t StepIndex(uint64_t flags, bool optionStep);
    // The mode's base picture and the pressed overlay.
    virtual void ComposeBitmap();

    const char* m_pPrefix;
    std::array<cairo_surface_t*, kPicCount> m_Pictures{};
    cairo_surface_t* m_pBitmap = nullptr;
    int64_t m_nPressed = kNone;
    int64_t m_nLastPressed = kNone;
    int64_t m_nCenterMode = 0;
    QV_JogPositionCallback m_pfnPosition = nullptr;
    void* m_pPositionUser = nullptr;
    QV_JogPositionCallback m_pfnMoved = nullptr;
    void* m_pMovedUser = nullptr;
    QV_JogErrorCallback m_pfnError = nullptr;
    void* m_pErrorUser = nullptr;
    CQV_MivoJogDeviceWorker* m_pWorker = nullptr;
    std::unique_ptr<CQV_MivoJogDeviceWorker> m_pOwnWorker;
    // Cleared when the pad goes: answers that come later are dropped.
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

// Any HPGL-family driver, one step per press; mode 3 reports the arrows instead.
class CQV_MivoControlBladeMoverHpgl : public CQV_MivoControlBladeMoverPictures {
public:
    CQV_MivoControlBladeMoverHpgl(CQV_Dialog* pOwner, CQV_MivoDeviceHpgl* pDevice, int64_t side);
    void OnMouseDown(int64_t x, int64_t y) override;
    void OnMouseUp(int64_t x, int64_t y, uint64_t flags) override;
    bool OnKeyDown(uint16_t character, uint64_t flags) override;
    bool OnKeyUp(uint16_t character, uint64_t flags) override;
    void NotifyMove() override;
    virtual bool LoadImages() { return Setup(); }
    void SetArrowCallback(QV_JogArrowCallback function, void* pUser);

protected:
    void Arrow(int64_t button, int64_t step);
    CQV_MivoDeviceHpgl* Hpgl() const;
    QV_JogArrowCallback m_pfnArrow = nullptr;
    void* m_pArrowUser = nullptr;
};

// The Silhouette line: the head moves from press to release.
class CQV_MivoControlBladeMoverSilhouette : public CQV_MivoControlBladeMoverPictures {
public:
    CQV_MivoControlBladeMoverSilhouette(CQV_Dialog* pOwner, CQV_MivoDeviceSilhouette* pDevice, int64_t side);
    void OnMouseDown(int64_t x, int64_t y) override;
    void OnMouseUp(int64_t x, int64_t y, uint64_t flags) override;
    bool OnKeyDown(uint16_t character, uint64_t flags) override;
    bool OnKeyUp(uint16_t character, uint64_t flags) override;
    void NotifyMove() override;
    void Refresh() override {}
    virtual bool LoadImages() { return Setup(); }

protected:
    void Start(int64_t button);
    // A move that did not go out, in words; a stop that did not go out warns that the
    // head may still be moving. The stop after a failed move says nothing more.
    void ReportJogFailure(int64_t error, bool stopping);

    // Counts the presses; the press whose move failed.
    int64_t m_nPress = 0;
    int64_t m_nFailedPress = -1;
};

// The first partner line: the head moves from press to release; the centre reports
// the position the cutter gives on release.
class CQV_MivoControlBladeMoverDovrelKarto : public CQV_MivoControlBladeMoverPictures {
public:
    CQV_MivoControlBladeMoverDovrelKarto(CQV_Dialog* pOwner, CQV_MivoDeviceDovrelKarto* pDevice, int64_t side);
    void OnMouseDown(int64_t x, int64_t y) override;
    void OnDoubleClick(int64_t x, int64_t y) override;
    void OnMouseUp(int64_t x, int64_t y, uint64_t flags) override;
    bool OnKeyDown(uint16_t character, uint64_t flags) override;
    bool OnKeyUp(uint16_t character, uint64_t flags) override;
    void NotifyMove() override;
    void Refresh() override {}

protected:
    void Jog(int64_t button, bool fast);
    // Stops the arrow's move; where the head stopped goes to the moved callback.
    void StopJog();
    // The cutter asked where the head is: to the position callback, or with `moved`
    // to the moved callback (an unanswered question then says nothing).
    void AskPosition(bool moved = false);
    CQV_MivoDeviceDovrelKarto* Karto() const;
};

class CQV_MivoControlBladeMoverDovrelKarto1 : public CQV_MivoControlBladeMoverDovrelKarto {
public:
    using CQV_MivoControlBladeMoverDovrelKarto::CQV_MivoControlBladeMoverDovrelKarto;
};

// The second partner line: one step per press; the first key after a session's
// end opens the cutter and begins a job.
class CQV_MivoControlBladeMoverDovrelKarto2 : public CQV_MivoControlBladeMoverPictures {
public:
    CQV_MivoControlBladeMoverDovrelKarto2(CQV_Dialog* pOwner, CQV_MivoDevice* pDevice, CQV_MivoData* pData, int64_t side);
    void OnMouseDown(int64_t x, int64_t y) override;
    void OnMouseUp(int64_t x, int64_t y, uint64_t flags) override;
    bool OnKeyDown(uint16_t character, uint64_t flags) override;
    bool OnKeyUp(uint16_t character, uint64_t flags) override;
    void NotifyMove() override;
    void Refresh() override { Invalidate(); }
    void Draw() override;
    virtual void OnMouseDownWithFlags(int64_t x, int64_t y, uint64_t flags);
    virtual void Invalidate() { Redraw(); }
    virtual void UpdateSize();
    // Opens the driver for control with the document and begins a job; false when
    // it cannot be opened. Runs on the worker.
    virtual bool OpenDeviceForJog();
    void EndJogSession(bool close);
    int64_t GetPressCount() const { return m_nPressCount; }

    CQV_MivoData* m_pData;

protected:
    void Step(int64_t button, int64_t step);
    int64_t m_nPressCount = 0;
};

// A pad that shows nothing and only takes arrow keys, for an HPGL-family driver.
class CQV_MivoControlBladeMoverBlackCat : public CQV_MivoControlBladeMoverPictures {
public:
    CQV_MivoControlBladeMoverBlackCat(CQV_Dialog* pOwner, CQV_MivoDeviceHpgl* pDevice, int64_t side);
    bool Setup() override;
    void Draw() override;
    void OnMouseDown(int64_t x, int64_t y) override;
    void OnMouseUp(int64_t x, int64_t y, uint64_t flags) override;
    bool OnKeyDown(uint16_t character, uint64_t flags) override;
    bool OnKeyUp(uint16_t character, uint64_t flags) override;
    void NotifyMove() override;
    void Refresh() override {}
};
