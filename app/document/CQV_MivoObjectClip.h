#pragma once
// Clipping groups: a plain group whose clip mode is set uses its last child as the
// outline that clips (mode 1) or the picture that masks (mode 2) the other children.

#include <cstdint>
#include <vector>

class CQV_MivoObject;
class CQV_MivoGfxContext;

enum : int32_t { kMivoClipNone = 0, kMivoClipPath = 1, kMivoClipMask = 2 };

// Each answers the clipping group, or null when nothing was done.
CQV_MivoObject* Mivo_MakeClipPathGroup(std::vector<CQV_MivoObject*> objects);
CQV_MivoObject* Mivo_MakeClipMaskGroup(std::vector<CQV_MivoObject*> objects);
// True when at least one clipping group went back to an ordinary group.
bool Mivo_ReleaseClipGroups(const std::vector<CQV_MivoObject*>& objects);

// Draws a group by its clip mode, as every renderer of a page does: the clip path
// clips the other children, the mask's luminance masks them. Groups without a clip
// mode, or without children, draw as they always do.
void Mivo_DrawClipGroup(CQV_MivoObject* group, CQV_MivoGfxContext& context, uint64_t flags);
// Draws a tree, fill and stroke, each clip group by its clip mode.
void Mivo_DrawTreeWithClips(CQV_MivoObject* tree, CQV_MivoGfxContext& context);
