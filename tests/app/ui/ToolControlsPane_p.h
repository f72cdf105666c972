/*
 * Joins a dialog and the cut settings controls in one object, so the controls act on the same pane
 * that hosts them. A test constructs it, calls Open to load the layout, then changes lists with
 * Choose and reads them back with Rows.
 */
#pragma once
// The tool and material controls in the cut settings pane, as the cut window shows
// them, with the holder, passes, blade-offset and overcut rows bound; its views are
// reached by tag.
#include <QComboBox>

#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/ui/cutter/CQV_MivoCutSettingsMaterialControls4.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace mivora_test {

class ToolControlsPane : public CQV_Dialog, public CQV_MivoCutSettingsMaterialControls4 {
public:
    ToolControlsPane(CQV_MivoData* pDocument, CQV_MivoCutter* pCutter)
        : CQV_MivoCutSettingsMaterialControls4(this, pDocument, pCutter)
    {
        // The cutter's limits go into the range members here, ahead of OnInitDialog and its
        // InitControls call.
        pCutter->GetSpeedRange(&m_nSpeedMin, &m_nSpeedMax);
        pCutter->GetForceRange(&m_nPressureMin, &m_nPressureMax);
        SetDialogImpl(new CQVNS_Dialog_Impl(this));
    }
    bool Open()
    {
        return CreateChild(QV_GetAppInstance(), "CQVNS_MivoCutSettingsPane_GeneralViewController", 0, nullptr,
                           nullptr, 2915, false);
    }
    // One override serves both bases.
    bool AttachControls() override { return CQV_MivoCutSettingsMaterialControls4::AttachControls(); }
    bool InitControls() override { return CQV_MivoCutSettingsMaterialControls4::InitControls(); }
    bool OnInitDialog() override
    {
        // All rows are attached before InitControls runs, so it finds their views bound.
        AttachControls();
        AttachHolderControls();
        AttachPassesList();
        AttachBladeOffsetEdit();
        AttachOvercutEdit();
        return InitControls();
    }
    int OnCommand(uint64_t command, int64_t*) override
    {
        return CQV_MivoCutSettingsMaterialControls4::OnCommand(command) ? 1 : 0;
    }
    template <class T> T* View(const char* tag)
    {
        // Null when the tag's view is missing or is not a T; Choose and Rows need a combo box's
        // tag.
        return qobject_cast<T*>(QV_FindTaggedWidget(GetDialogImpl()->GetWidget(), QV_NameToTag(tag)));
    }
    void Choose(const char* tag, int row)
    {
        View<QComboBox>(tag)->setCurrentIndex(row);
        // Qt's setCurrentIndex does not emit activated as a user's pick does, so the command is
        // sent by hand.
        OnCommand(QV_NameToTag(tag), nullptr);
    }
    std::vector<std::string> Rows(const char* tag)
    {
        std::vector<std::string> rows;
        auto* list = View<QComboBox>(tag);
        for (int i = 0; i < list->count(); ++i)
            rows.push_back(list->itemText(i).toStdString());
        return rows;
    }
};

}  // namespace mivora_test
