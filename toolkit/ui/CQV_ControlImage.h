#pragma once
// The image view: shows a picture fitted into its frame, drawn off screen
// over a background colour, centred, never enlarged unless asked to fill
// the width.

#include <cstdint>

#include "toolkit/core/CQV_Color.h"
#include "toolkit/graphics/CQV_GfxContext.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_Image;
class CQV_ControlImage;

typedef void (*QV_ImageClickHandler)(CQV_Dialog* pDialog, CQV_ControlImage* pImage);

// Mode bit: fill the view's width.
constexpr uint64_t QV_IMAGE_FILL_WIDTH = 0x2;

class CQV_ControlImage : public CQV_Control {
public:
    struct OwnedObject {
        virtual ~OwnedObject() = default;
    };

    CQV_ControlImage() = default;
    ~CQV_ControlImage() override;

    bool Create(CQV_Dialog*, uint64_t id, const QV_RECT&, const char*) override;
    bool Attach(QV_NATIVE_VIEW view) override;
    bool DestroyWindow() override;
    // Makes the off-screen picture at the view's size, filled opaque black.
    bool OnCreate(uint64_t id, int64_t, int64_t) override;
    // Fits an image of that size into the client area; answers the bottom.
    virtual int64_t FitImage(QV_RECT* pRect, int64_t width, int64_t height, uint64_t mode);

    bool SetImage(const CQV_Image& image, uint64_t mode);
    void SetPixels(const CQV_Color& color);
    void SetBackground(const CQV_Color& color) { m_Background = color; }
    void SetClickHandler(QV_ImageClickHandler handler, CQV_Dialog* pDialog)
    {
        m_pClick = handler;
        m_pClickDialog = pDialog;
    }
    void OnClick();
    void ClearImage(bool) {}
    const QV_RECT& GetImageRect() const { return m_ImageRect; }
    uint64_t GetMode() const { return m_Mode; }

    OwnedObject* m_pOwned = nullptr;
    CQV_GfxContext m_Context;

protected:
    void DrawImage(const CQV_Image& image, uint64_t mode);
    // Hands the off-screen picture to the native view.
    void ShowContext();

    int64_t m_Reserved[2] = {0, 0};
    int64_t m_Margins[4] = {0, 0, 0, 0};
    QV_RECT m_ImageRect;
    CQV_Color m_Background{uint32_t(0)};
    uint64_t m_Mode = 0;
    QV_ImageClickHandler m_pClick = nullptr;
    CQV_Dialog* m_pClickDialog = nullptr;
};
