// The material-size commands of the workspace: fixed sizes, or one the user types.

#include <algorithm>
#include <iterator>

#include "app/document/CQV_MivoData.h"
#include "app/ui/cut/CQV_MivoCutFlowDialogs.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

namespace {

// The command is four characters and the terminating zero, as QV_FourCC gets it.
struct MaterialSizePresetRow {
    char aCommand[5];
    int64_t nWidth, nHeight;  // 1/1000 inch
};

// TickMaterialSizeItems has the same commands and sizes in a table of its own; change both
// together, or the tick will not match the size chosen.
constexpr MaterialSizePresetRow kMaterialSizePresetRows[] = {
    {"mPz1", 12000, 12000}, {"mPz2", 11000, 8500}, {"mPz3", 8000, 8000},
    // A3 lies as the letter sheet does, in the pair the menu's tick reads back.
    {"mPz4", 6000, 6000},   {"mPz5", 16540, 11690}, {"mPz6", 24000, 12000},
};

} // namespace

void CQV_MivoWorkspaceUI::ApplyMaterialSizePreset(uint64_t command)
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return;
    int64_t width = 0, height = 0;
    if (command == QV_FourCC("mPz7")) {
        // The dialog gets pointers to the current size, and what they hold after "ok  " is used.
        // Any other result changes nothing.
        document->GetMaterialSizeRaw(&width, &height);
        CQV_MivoCustomMaterialSizeDialog dialog(&width, &height);
        if (dialog.DoModal(GetAppInstance(), CQV_MivoCustomMaterialSizeDialog::kController, GetParentWindow(),
                           CQV_MivoCustomMaterialSizeDialog::kDialogNumber, nullptr) != int64_t(QV_FourCC("ok  ")))
            return;
    } else {
        const auto* row =
            std::find_if(std::begin(kMaterialSizePresetRows), std::end(kMaterialSizePresetRows),
                         [command](const MaterialSizePresetRow& r) { return QV_FourCC(r.aCommand) == command; });
        if (row == std::end(kMaterialSizePresetRows))
            return;
        width = row->nWidth;
        height = row->nHeight;
    }
    int64_t matWidth = 0, matHeight = 0;
    document->GetMatSizeRaw(&matWidth, &matHeight);
    // Material never exceeds the mat, side by side: 16540 x 11690 on a 12000 x 12000 mat becomes
    // 12000 x 11690. That matches no preset, so the menu then ticks the custom item.
    width = std::min(width, matWidth);
    height = std::min(height, matHeight);
    // The display follows only a size the document accepted.
    if (document->SetMaterialSizeRaw(width, height))
        SetMatDisplaySize(width, height, true);
}
