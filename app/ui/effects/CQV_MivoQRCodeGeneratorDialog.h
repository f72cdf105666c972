#pragma once
// Makes a QR symbol from a contact card, an e-mail address, a place, a text, an SMS,
// a telephone number or a web address and inserts it into the current page as one
// compound shape whose dark modules span the size asked. Nothing is kept between runs.

#include <cstdint>
#include <vector>

#include "app/ui/effects/CQV_MivoControlObjectPreview.h"
#include "app/ui/effects/Mivo_QRCode.h"
#include "app/ui/effects/CQV_MivoShapeMakerWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoObject;
class CQV_MivoWorkspaceHost;

class CQV_MivoQRCodeGeneratorDialog : public CQV_MivoShapeMakerWindow {
public:
    explicit CQV_MivoQRCodeGeneratorDialog(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoQRCodeGeneratorDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    virtual void LoadFromSettings();
    // Controls to data; false for a size of 0 or less (the old one is kept).
    virtual bool SaveToSettings();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    bool OnEditEnd(CQV_Control* pControl) override;
    using CQV_MivoShapeMakerWindow::OnEditEnd;
    // Reads the fields as they are, rebuilds and hands the symbol to the page; false
    // keeps the window open (a size refused, or a payload too long told in words).
    bool OnOK() override;
    void OnPreview() override;

    // Shows the boxes of the selected kind and the labels it gives.
    void ShowFields();
    // A new symbol from the data; false when the payload makes none.
    bool RebuildPreview();
    void SetUnits(int32_t units);

    const QRCODE_DATA& GetData() const { return m_Data; }
    const CQV_MivoObject* GetQRObject() const { return m_pQRObject; }

    CQV_MivoControlObjectPreview m_controlPreview;  // 'uPrv'
    CQV_ControlEditBoxMeasure m_editWidth;          // 'eWid'
    CQV_ControlEditBoxMeasure m_editHeight;         // 'eHei'
    CQV_ControlDropList m_comboDataType;            // 'mDat'
    CQV_ControlStaticText m_staticVal1, m_staticVal2, m_staticVal3;  // 'sVl1'..'sVl3'
    CQV_ControlEditBox m_editVal1, m_editVal2, m_editVal3;           // 'eVl1'..'eVl3'
    CQV_ControlStaticText m_staticValFirstName, m_staticValLastName, m_staticValCompany, m_staticValTitle,
        m_staticValAddress, m_staticValCity, m_staticValState, m_staticValZip, m_staticValCountry,
        m_staticValPhoneWork, m_staticValPhoneCell, m_staticValEmail, m_staticValWebsite;
    CQV_ControlEditBox m_editValFirstName, m_editValLastName, m_editValCompany, m_editValTitle, m_editValAddress,
        m_editValCity, m_editValState, m_editValZip, m_editValCountry, m_editValPhoneWork, m_editValPhoneCell,
        m_editValEmail, m_editValWebsite;
    CQV_ControlButton m_buttonPreview;  // 'bUpd'
    CQV_ControlButton m_buttonOk;       // 'ok  '
    CQV_ControlButton m_buttonCancel;   // 'not!'

private:
    struct ContactField {
        uint64_t labelTag;
        uint64_t boxTag;
        CQV_ControlStaticText* label;
        CQV_ControlEditBox* box;
        std::string QRCODE_CONTACT::*field;
        bool onMeCard;
    };
    std::vector<ContactField> ContactFields();
    QRCODE_CONTACT* KindContact();
    void ShowSize();
    bool ReadSize(CQV_ControlEditBoxMeasure& box, double* pInches);
    void DeleteQRObject();

    QRCODE_DATA m_Data;
    CQV_MivoObject* m_pQRObject = nullptr;  // owned until it goes to the page
    std::vector<CQV_MivoObject*> m_Preview;  // not owned
    bool m_bModified = false;
};
