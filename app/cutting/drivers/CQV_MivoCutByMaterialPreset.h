#pragma once
// The objects of a send grouped by their material preset: groups with an include switch
// and one member per object, in display and cut order. The job list turns each included
// group into one cut job; the cut settings dialog reorders, includes and re-assigns them.

#include <cstdint>
#include <vector>

#include "app/records/CQV_MivoCutMaterialPreset.h"

class CQV_MivoObject;

class CQV_MivoCutByMaterialPreset {
public:
    // A group or a member. Being a preset itself, an item stands wherever a preset is
    // expected: a group's preset name is the group's key.
    class CUT_MATERIAL_PRESET_ITEM : public CQV_MivoCutMaterialPreset {
    public:
        CUT_MATERIAL_PRESET_ITEM() = default;
        CUT_MATERIAL_PRESET_ITEM(const CUT_MATERIAL_PRESET_ITEM&) = delete;
        CUT_MATERIAL_PRESET_ITEM& operator=(const CUT_MATERIAL_PRESET_ITEM&) = delete;
        ~CUT_MATERIAL_PRESET_ITEM() override;

        bool AddMember(CQV_MivoObject* object);
        bool RemoveMember(CUT_MATERIAL_PRESET_ITEM* item);
        void ApplyPreset(const CQV_MivoCutMaterialPreset* preset);
        void SetIncluded(bool included);
        void CollectObjects(std::vector<CQV_MivoObject*>& out) const;

        bool m_bIncluded = true;
        CQV_MivoObject* m_pObject = nullptr;
        CUT_MATERIAL_PRESET_ITEM* m_pParent = nullptr;
        std::vector<CUT_MATERIAL_PRESET_ITEM*> m_Members;  // owned
    };

    class CUT_MATERIAL_PRESET_GROUPS {
    public:
        CUT_MATERIAL_PRESET_GROUPS() = default;
        CUT_MATERIAL_PRESET_GROUPS(const CUT_MATERIAL_PRESET_GROUPS&) = delete;
        CUT_MATERIAL_PRESET_GROUPS& operator=(const CUT_MATERIAL_PRESET_GROUPS&) = delete;
        virtual ~CUT_MATERIAL_PRESET_GROUPS();

        virtual bool AddObject(CQV_MivoObject* object);
        bool Build(const std::vector<CQV_MivoObject*>& objects);
        void DistributeKeyObjects(bool all);
        void Clear();
        int64_t GetCount() const { return static_cast<int64_t>(m_Groups.size()); }
        int64_t GetObjectCount() const;
        void Flatten(std::vector<CUT_MATERIAL_PRESET_ITEM*>& out, bool groupsOnly) const;
        bool MoveGroup(int64_t from, int64_t to);
        CUT_MATERIAL_PRESET_ITEM* Regroup(CUT_MATERIAL_PRESET_ITEM* item);
        CUT_MATERIAL_PRESET_ITEM* FindGroup(const CQV_MivoCutMaterialPreset& preset) const;
        bool InsertGroup(CUT_MATERIAL_PRESET_ITEM* group);
        bool Detach(CUT_MATERIAL_PRESET_ITEM* item);
        CUT_MATERIAL_PRESET_ITEM* GetImageGroup();
        CUT_MATERIAL_PRESET_ITEM* GetGroup(int64_t index) const
        {
            return index >= 0 && index < GetCount() ? m_Groups[static_cast<size_t>(index)] : nullptr;
        }

    private:
        std::vector<CUT_MATERIAL_PRESET_ITEM*> m_Groups;  // owned
        std::vector<CQV_MivoObject*> m_KeyObjects;
        CUT_MATERIAL_PRESET_ITEM* m_pImageGroup = nullptr;
        CUT_MATERIAL_PRESET_ITEM* m_pDefaultGroup = nullptr;
    };
};
