/*
 * Defines a window controller that binds the window's controls to named members and answers four
 * of the control tags straight from them. Outlets() lists the name, tag and member for each
 * control, and GetNativeControl() depends on those members having been filled. The registration
 * function makes the controller available by its class name and has to run before a window asks
 * for it.
 */
#include <QEvent>
#include <QObject>

#include "app/bridges/CQVNS_MivoOutletWindowController_p.h"
#include "app/bridges/CQV_MivoScanCutWindow.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

class CQVNS_MivoScanCutWindowController : public CQVNS_MivoOutletWindowController {
public:
    QWidget* GetNativeControl(uint64_t tag) const override
    {
        // These tags repeat those in Outlets(), so a tag changed in one table must be changed in
        // the other.
        const std::pair<uint64_t, const QPointer<QWidget>*> views[] = {
            {QV_FourCC("uHlp"), &m_controlHelp},
            {QV_FourCC("uSts"), &m_controlPreviewScrollView},
            {QV_FourCC("uStv"), &m_controlPreview},
            {QV_FourCC("uZom"), &m_controlZoomPreview},
        };
        // A QPointer is null before it is bound and after its widget is destroyed. In both cases
        // the loop finds nothing and the base class's lookup answers instead.
        for (const auto& [t, view] : views)
            if (t == tag && *view)
                return *view;
        return CQVNS_MivoOutletWindowController::GetNativeControl(tag);
    }

    QPointer<QWidget> m_buttonZoomIn, m_buttonZoomOut, m_buttonZoomFit, m_comboActualSize, m_editMatWidth,
        m_editMatHeight, m_checkCustomMarks, m_buttonLoad, m_buttonCancel, m_buttonPrevious, m_buttonOk,
        m_staticShiftKey, m_staticName, m_controlHelp, m_controlTL, m_controlTR, m_controlBL, m_controlBR,
        m_controlZoomPreview, m_controlPreviewScrollView, m_controlPreview;

protected:
    // The entries hold addresses of this controller's own members, so the list must not be used
    // after the controller is gone. Tags are four characters long, which is why "ok  " carries two
    // trailing spaces.
    std::vector<QV_WINDOW_OUTLET> Outlets() override
    {
        return {{"m_buttonZoomIn", "bZmi", &m_buttonZoomIn},
                {"m_buttonZoomOut", "bZmo", &m_buttonZoomOut},
                {"m_buttonZoomFit", "bZmf", &m_buttonZoomFit},
                {"m_comboActualSize", "mSiz", &m_comboActualSize},
                {"m_editMatWidth", "eMtw", &m_editMatWidth},
                {"m_editMatHeight", "eMth", &m_editMatHeight},
                {"m_checkCustomMarks", "cMrk", &m_checkCustomMarks},
                {"m_buttonLoad", "bLod", &m_buttonLoad},
                {"m_buttonCancel", "not!", &m_buttonCancel},
                {"m_buttonPrevious", "bPrv", &m_buttonPrevious},
                {"m_buttonOk", "ok  ", &m_buttonOk},
                {"m_staticShiftKey", "sShf", &m_staticShiftKey},
                {"m_staticName", "sNam", &m_staticName},
                {"m_controlHelp", "uHlp", &m_controlHelp},
                {"m_controlTL", "bMtl", &m_controlTL},
                {"m_controlTR", "bMtr", &m_controlTR},
                {"m_controlBL", "bMbl", &m_controlBL},
                {"m_controlBR", "bMbr", &m_controlBR},
                {"m_controlZoomPreview", "uZom", &m_controlZoomPreview},
                {"m_controlPreviewScrollView", "uSts", &m_controlPreviewScrollView},
                {"m_controlPreview", "uStv", &m_controlPreview}};
    }
};

} // namespace

void QV_RegisterScanCutWindow()
{
    static const bool s_Registered = [] {
        QV_RegisterWindowController("CQVNS_MivoScanCutWindowController", [] {
            return static_cast<CQVNS_WindowController*>(new CQVNS_MivoScanCutWindowController);
        });
        return true;
    }();
    (void)s_Registered;
}
