#pragma once
// The base of every raster filter: a name, a change event for parameter changes, the
// settings-view protocol (an edit box and a slider per parameter) and an XML form.

#include <string>

#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_Image;
class CQV_XmlElement;
class CQV_XmlWriter;

class CQV_ImageFilter {
public:
    CQV_ImageFilter() = default;
    CQV_ImageFilter(const CQV_ImageFilter&) = delete;
    CQV_ImageFilter& operator=(const CQV_ImageFilter&) = delete;
    virtual ~CQV_ImageFilter() = default;

    virtual CQV_ImageFilter* Clone() const;
    virtual bool ApplyInPlace(CQV_Image* pImage);
    virtual bool Reserved1() { return true; }
    virtual bool DestroySettingsView() { return true; }
    virtual bool OnCommand(unsigned long nCommandId);
    virtual long Reserved2() { return 0; }
    virtual long Reserved3() { return 0; }
    virtual bool ReadSettings(const CQV_XmlElement& element, const CQV_XmlElement& copy);
    virtual bool WriteSettings(CQV_XmlWriter& writer);

    void SetName(const char* pszName) { m_Name = pszName ? pszName : ""; }
    const std::string& GetName() const { return m_Name; }
    bool ReadXml(const CQV_XmlElement& element);
    bool WriteXml(CQV_XmlWriter& writer);

    TQV_Event<CQV_ImageFilter*> m_ChangeEvent;
    std::string m_Name;

protected:
    // Stores a changed value and fires the change event; nothing for an equal value.
    template <class T>
    void SetReporting(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        m_ChangeEvent.Fire(this);
    }

    // One parameter's controls and range, for the settings-view helpers below.
    struct ParamView {
        CQV_ControlStaticText& label;
        CQV_ControlEditBox& edit;
        CQV_ControlSlider& slider;
        long nMin;
        long nMax;
        unsigned long nSliderId;
        unsigned long nEditId;
    };
    // Handles the two commands of one parameter; false for any other id.
    bool HandleParamCommand(const ParamView& view, long& value, unsigned long nCommandId);
    static void DestroyParamView(const ParamView& view);
    // Writes ` name="value` after the previous attribute's value (see WriteXml).
    static void WriteIntAttribute(CQV_XmlWriter& writer, const char* pszName, long nValue);
    // Reads an attribute as a signed integer with automatic base; false when absent.
    static bool ReadIntAttribute(const CQV_XmlElement& element, const char* pszName, long* pValue);
};

// A filter with one threshold (0 to 255): its settings view, its XML attribute and the
// plain black-and-white conversion in place.
class CQV_ImageFilterThreshold : public CQV_ImageFilter {
public:
    explicit CQV_ImageFilterThreshold(long nThreshold) : m_nThreshold(nThreshold) {}

    // 24-bit images only; false, unchanged, for any other depth.
    bool ApplyInPlace(CQV_Image* image) override;
    bool DestroySettingsView() override;
    bool OnCommand(unsigned long commandId) override;
    bool ReadSettings(const CQV_XmlElement& element, const CQV_XmlElement& copy) override;
    bool WriteSettings(CQV_XmlWriter& writer) override;

    void SetThreshold(long threshold) { SetReporting(m_nThreshold, threshold); }

    long m_nThreshold;
    CQV_ControlStaticText m_Label;
    CQV_ControlEditBox m_Edit;
    CQV_ControlSlider m_Slider;

private:
    ParamView View() { return ParamView{m_Label, m_Edit, m_Slider, 0, 255, 1001, 1002}; }
};
