// What the workspace's parts share without the workspace: the texts of cutter
// errors and of work on a worker, and the effect dialogs' factory.

#include "app/ui/host/CQV_MivoWorkspaceHost.h"

#include <string>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

namespace {

// Finds message text ids for driver error codes by a table scan, puts a file's name into a loaded
// status text, and holds one process-wide factory pointer. That pointer is null until the setter
// runs.
constexpr unsigned long kCutterErrorFallbackTextId = 3083;

Mivo_NewEffectDialogFn g_EffectDialogFactory = nullptr;

struct CutterErrorText {
    int64_t code;
    unsigned long textId;
};

// The first match wins, so order matters only if a code is entered twice.
const CutterErrorText kCutterErrorTexts[] = {
    {1, 3002},  {5, 3002},  {12, 3002}, {2, 3004},  {3, 3003},  {7, 3006},  {8, 3007},
    {9, 3012},  {10, 3013}, {11, 3011}, {13, 3069}, {14, 3070}, {15, 3071}, {16, 3072},
    {17, 3073}, {20, 3082}, {22, 3093}, {23, 3094}, {24, 3092}, {25, 3095}, {26, 3153},
    {30, 3290}, {31, 3291}, {28, 3473},
};

} // namespace

unsigned long CQV_MivoWorkspaceHost::CutterErrorTextId(int64_t code)
{
    // None of these three has a table entry, so without this return they would get text 3083.
    if (code == 0 || code == kCutterErrorNotFoundDefault || code == kCutterErrorNotFound)
        return 0;
    if (code == kCutterErrorAsync)
        return 3000;
    for (const CutterErrorText& entry : kCutterErrorTexts)
        if (entry.code == code)
            return entry.textId;
    // Reached by codes such as 4 or 21.
    return kCutterErrorFallbackTextId;
}

CQV_String CQV_MivoWorkspaceHost::ImportStatusText(const CQV_Path& path) { return WorkerStatusText(10525, path); }

CQV_String CQV_MivoWorkspaceHost::WorkerStatusText(unsigned long textId, const CQV_Path& path)
{
    CQV_String format;
    format.LoadString(textId);
    std::string text = format.GetString();
    const std::string name = path.GetFilenameString(false);
    // A plain replace, not printf formatting: percent signs in the name stay as they are, and only
    // the first "%s" is filled.
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    else
        text = name;
    return CQV_String(text.c_str());
}

// Passing null makes Mivo_HasEffectDialogFactory return false again.
void Mivo_SetEffectDialogFactory(Mivo_NewEffectDialogFn factory)
{
    g_EffectDialogFactory = factory;
}

Mivo_NewEffectDialogFn Mivo_GetEffectDialogFactory()
{
    return g_EffectDialogFactory;
}

bool Mivo_HasEffectDialogFactory()
{
    return g_EffectDialogFactory != nullptr;
}
