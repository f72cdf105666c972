#pragma once
// Small records and numbers that the workspace and its parts share.

#include <cstdint>
#include <vector>

class CQV_MivoFileEntry;

// Kinds of drop on the workspace.
enum : int64_t { QV_DROP_LIBRARY_ITEMS = 1 };

// What was dropped: library items dragged onto the mat carry their item list.
struct QV_MIVO_DROP_RECORD {
    int64_t nKind = 0;
    std::vector<CQV_MivoFileEntry*>* pItems = nullptr;
};

// The tools whose footer page differs from the empty one.
enum : int32_t { QV_TOOL_ARROW = 0, QV_TOOL_NODE = 1, QV_TOOL_ZOOM = 6 };

// First command id of the cutter items of the cutter menu.
enum : int64_t { QV_CUTTER_MENU_FIRST_ID = 6600 };

// Effect dialog kinds from this value on are image effect dialogs.
enum : int { QV_IMAGE_FX_KIND_BASE = 100 };
