#pragma once
// What the newest undo step of a dialog that adds one object holds: its records as
// written, counted by kind.

#include <string>

#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/support/TestTempDir.h"

namespace mivora_test {

struct FxAddedStep {
    int items = 0;
    int addedObjects = 0;
    std::string title;
};

inline FxAddedStep FxNewestStep(CQV_UndoManager& manager)
{
    FxAddedStep step;
    auto* action = dynamic_cast<CQV_UndoAction_Mivo*>(manager.GetUndoAction());
    if (!action)
        return step;
    step.title = std::string(action->m_Title.GetString() ? action->m_Title.GetString() : "");
    const std::string text = TempDir::Read(action->m_CopyFile.GetPathString());
    const std::string added = "<item t=\"" + std::to_string(CQV_UndoActionItem_Mivo::kAddLayer) + "\"";
    for (size_t at = text.find("<item"); at != std::string::npos; at = text.find("<item", at + 1)) {
        ++step.items;
        if (text.compare(at, added.size(), added) == 0)
            ++step.addedObjects;
    }
    return step;
}

} // namespace mivora_test
