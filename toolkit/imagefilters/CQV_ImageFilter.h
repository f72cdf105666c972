#pragma once
// The base of every raster filter: a name, a change event for parameter changes, the
// parameters a settings pane shows (app/ui/effects/CQV_MivoImageFilterPane.h) and an
// XML form.

#include <string>
#include <vector>

#include "toolkit/core/TQV_Event.h"

class CQV_Image;
class CQV_XmlElement;
class CQV_XmlWriter;

// One integer parameter as a settings pane shows it: the filter's field, its range and
// the command ids of its slider and edit box.
struct QV_IMAGE_FILTER_PARAM {
    long* pValue = nullptr;
    long nMin = 0;
    long nMax = 0;
    unsigned long nSliderId = 0;
    unsigned long nEditId = 0;
};

class CQV_ImageFilter {
public:
    CQV_ImageFilter() = default;
    CQV_ImageFilter(const CQV_ImageFilter&) = delete;
    CQV_ImageFilter& operator=(const CQV_ImageFilter&) = delete;
    virtual ~CQV_ImageFilter() = default;

    virtual CQV_ImageFilter* Clone() const;
    virtual bool ApplyInPlace(CQV_Image* pImage);
    virtual bool Reserved1() { return true; }
    // The parameters a settings pane shows, in its order; none here.
    virtual std::vector<QV_IMAGE_FILTER_PARAM> GetParams() { return {}; }
    virtual long Reserved2() { return 0; }
    virtual long Reserved3() { return 0; }
    virtual bool ReadSettings(const CQV_XmlElement& element, const CQV_XmlElement& copy);
    virtual bool WriteSettings(CQV_XmlWriter& writer);

    void SetName(const char* pszName) { m_Name = pszName ? pszName : ""; }
    const std::string& GetName() const { return m_Name; }
    bool ReadXml(const CQV_XmlElement& element);
    bool WriteXml(CQV_XmlWriter& writer);

    // Stores a parameter's new value (one of GetParams' fields) and fires the change
    // event; nothing for an equal value.
    void SetParam(long& field, long value) { SetReporting(field, value); }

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
    // Writes ` name="value` after the previous attribute's value (see WriteXml).
    static void WriteIntAttribute(CQV_XmlWriter& writer, const char* pszName, long nValue);
    // Reads an attribute as a signed integer with automatic base; false when absent.
    static bool ReadIntAttribute(const CQV_XmlElement& element, const char* pszName, long* pValue);
};

// A filter with one threshold (0 to 255): its parameter, its XML attribute and the
// plain black-and-white conversion in place.
class CQV_ImageFilterThreshold : public CQV_ImageFilter {
public:
    explicit CQV_ImageFilterThreshold(long nThreshold) : m_nThreshold(nThreshold) {}

    // 24-bit images only; false, unchanged, for any other depth.
    bool ApplyInPlace(CQV_Image* image) override;
    std::vector<QV_IMAGE_FILTER_PARAM> GetParams() override { return {{&m_nThreshold, 0, 255, 1001, 1002}}; }
    bool ReadSettings(const CQV_XmlElement& element, const CQV_XmlElement& copy) override;
    bool WriteSettings(CQV_XmlWriter& writer) override;

    void SetThreshold(long threshold) { SetReporting(m_nThreshold, threshold); }

    long m_nThreshold;
};
