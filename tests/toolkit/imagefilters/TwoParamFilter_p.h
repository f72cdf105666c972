#pragma once
// A filter with two ranged parameters, the way the concrete filters use the base; and a
// listener that counts its change events.

#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/core/CQV_XmlWriter.h"
#include "toolkit/imagefilters/CQV_ImageFilter.h"

class TwoParamFilter : public CQV_ImageFilter {
public:
    TwoParamFilter() { SetName("Brightness/Contrast"); }
    CQV_ImageFilter* Clone() const override
    {
        TwoParamFilter* copy = new TwoParamFilter;
        copy->first = first;
        copy->second = second;
        return copy;
    }
    std::vector<QV_IMAGE_FILTER_PARAM> GetParams() override
    {
        return {{&first, -100, 100, 1001, 1002}, {&second, -100, 100, 1004, 1005}};
    }
    bool ReadSettings(const CQV_XmlElement&, const CQV_XmlElement& copy) override
    {
        ReadIntAttribute(copy, "brightness", &first);
        ReadIntAttribute(copy, "contrast", &second);
        return true;
    }
    bool WriteSettings(CQV_XmlWriter& writer) override
    {
        WriteIntAttribute(writer, "brightness", first);
        WriteIntAttribute(writer, "contrast", second);
        return true;
    }
    void SetFirst(long v) { SetReporting(first, v); }

    long first = 0, second = 0;
};

// Counts change events and remembers their argument.
struct Listener {
    int count = 0;
    CQV_ImageFilter* last = nullptr;
    void OnChange(CQV_ImageFilter* f)
    {
        ++count;
        last = f;
    }
};
