#pragma once
// A raster filter's settings: a label, an edit box and a slider for each parameter the
// filter lists. An edit box's value is clamped to its parameter's range; every change
// reaches the filter through SetParam, which fires the filter's change event.

#include <cstddef>
#include <memory>
#include <vector>

#include "toolkit/imagefilters/CQV_ImageFilter.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoImageFilterPane {
public:
    explicit CQV_MivoImageFilterPane(CQV_ImageFilter& filter) : m_Filter(filter) {}
    virtual ~CQV_MivoImageFilterPane() = default;
    CQV_MivoImageFilterPane(const CQV_MivoImageFilterPane&) = delete;
    CQV_MivoImageFilterPane& operator=(const CQV_MivoImageFilterPane&) = delete;

    // Handles the two commands of each parameter; false for any other id.
    bool OnCommand(unsigned long nCommandId);
    bool DestroySettingsView();

    size_t GetCount();
    CQV_ControlStaticText& GetLabel(size_t index) { return Rows()[index]->label; }
    CQV_ControlEditBox& GetEdit(size_t index) { return *Rows()[index]->edit; }
    CQV_ControlSlider& GetSlider(size_t index) { return Rows()[index]->slider; }

protected:
    // The kind of edit box each parameter gets.
    virtual std::unique_ptr<CQV_ControlEditBox> MakeEditBox() { return std::make_unique<CQV_ControlEditBox>(); }

private:
    struct Row {
        QV_IMAGE_FILTER_PARAM param;
        CQV_ControlStaticText label;
        std::unique_ptr<CQV_ControlEditBox> edit;
        CQV_ControlSlider slider;
    };
    // Made on first use, so that MakeEditBox is the final class's.
    std::vector<std::unique_ptr<Row>>& Rows();
    bool HandleParamCommand(Row& row, unsigned long nCommandId);

    CQV_ImageFilter& m_Filter;
    std::vector<std::unique_ptr<Row>> m_Rows;
    bool m_bMade = false;
};
