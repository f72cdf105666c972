/*
 * Declares the container nodes of the object tree and what each adds to CQV_MivoObject. Plain
 * groups and folders share one base for attributes and collection, and part ways over geometry: a
 * group carries a placement matrix of its own, a folder declares no extra data. The root derives
 * straight from CQV_MivoObject, so it has none of the shared base's overrides. ConvertToFolder and
 * ConvertToGroup lead from one kind to the other, and NewInstance gives a default-constructed
 * object of the same class.
 */
#pragma once
// Containers of the object tree: the group base turns attribute setters into calls on
// every child and getters into the children's common value; the plain group adds its
// own transform, deep cloning and conversion into a layer folder.

#include "app/document/CQV_MivoObject.h"

// Declared ahead because CQV_MivoObjectGroup::ConvertToFolder returns a pointer to it before the
// class is defined.
class CQV_MivoObjectGroupFolder;

// An override changed here reaches plain groups and folders alike, unless one of them overrides it
// again, as CQV_MivoObjectGroup does with CollectPrintable.
class CQV_MivoObjectGroup_Base : public CQV_MivoObject {
public:
    CQV_MivoObjectGroup_Base();
    ~CQV_MivoObjectGroup_Base() override;

    void AddId(uint32_t id, bool unique) override;
    bool GetMaterialPreset(CQV_MivoCutMaterialPreset& out) const override;
    bool SetMaterialPreset(const CQV_MivoCutMaterialPreset* preset) override;
    // Folders inherit this answer and the root gives the same one, so the test alone does not tell
    // a plain group from the other containers.
    bool IsGroup() const override { return true; }
    int64_t ReverseAllPaths() override;
    int64_t CloseAllPaths() override;

    // In the getters the value comes back through out, and the int is a separate result. The
    // picture object shows the difference: its GetCutDrawType returns 0 while writing 4.
    int GetFillColor(CQV_Color& out) const override;
    void SetFillColor(const CQV_Color& colour) override;
    int GetFillType(int32_t& out) const override;
    void SetFillType(int32_t type) override;
    int GetStrokeColor(CQV_Color& out) const override;
    void SetStrokeColor(const CQV_Color& colour) override;
    int GetStrokeType(int32_t& out) const override;
    void SetStrokeType(int32_t type) override;
    int GetGradient(CQV_MivoGradient*& out) const override;
    // One gradient pointer serves several children, so it has to be treated as borrowed: a child
    // that kept and deleted it would leave its siblings with a dangling pointer.
    bool SetGradient(const CQV_MivoGradient* gradient, const CQV_Rect<double>* rect) override;
    void SetGradientPoints(double x1, double y1, double x2, double y2) override;
    int GetPen(CQV_MivoPen*& out) const override;
    void SetPen(const CQV_MivoPen* pen) override;
    int GetStrokeWidth(double& out) const override;
    bool SetStrokeWidth(double width) override;
    int GetFillAlpha(double& out) const override;
    bool SetFillAlpha(double alpha) override;
    int GetStrokeAlpha(double& out) const override;
    bool SetStrokeAlpha(double alpha) override;
    int GetStrokeCap(int32_t& out) const override;
    void SetStrokeCap(int32_t cap) override;
    int GetStrokeJoin(int32_t& out) const override;
    void SetStrokeJoin(int32_t join) override;
    int GetStrokeMiter(double& out) const override;
    bool SetStrokeMiter(double limit) override;
    int GetCutDrawType(int32_t& out) const override;
    void SetCutDrawType(int32_t type) override;
    void SetStyle(int32_t style, bool rebuild) override;
    int GetStyle(int32_t& out) const override;
    bool SetShadowSize(double size) override;
    int GetShadowSize(double& out) const override;
    int GetShadowMiter(double& out) const override;
    bool SetShadowMiter(double limit) override;
    int GetShadowType(int32_t& out) const override;
    void SetShadowType(int32_t type, bool rebuild) override;
    void RemoveFlaggedPaths() override;
    bool SetWeld(bool weld) override;
    void SetTool(int64_t tool) override;
    // Unlike the pen and gradient setters this takes a non-const pointer, so the signature does
    // not promise the caller an unchanged style.
    void SetLineStyle(CQV_MivoStroke* style, bool buildDash) override;
    bool SetPatternFill(const CQV_MivoPatternFill* record, bool build) override;

    // Collection, hit tests and perspective reach every child.
    void CollectDrawable(std::vector<CQV_MivoObject*>& out) override;
    void CollectPrintable(std::vector<CQV_MivoObject*>& out) override;
    void CollectStroked(std::vector<CQV_MivoObject*>& out) override;
    void CollectFilled(std::vector<CQV_MivoObject*>& out) override;
    void CollectVisibleImages(std::vector<CQV_MivoObject*>& out) override;
    void CollectVisibleNonImages(std::vector<CQV_MivoObject*>& out, int flags) override;
    void CollectVisible(std::vector<CQV_MivoObject*>& out) override;
    bool HitTest(int flags, double x, double y) override;
    void ApplyPerspective(const double* m, int flags) override;

    // For a group of exactly two children: the first that is not a text, and the first
    // that is; null for any other number of children.
    CQV_MivoObject* GetPathChild() const;
    CQV_MivoObject* GetTextChild() const;

protected:
    // Goes through the virtual SetTransform, so a plain group or folder runs its own override. The
    // argument is m_Transform itself, so an override must cope with its input being the very array
    // it may write to.
    void ReapplyTransform() { SetTransform(m_Transform, 0); }
    // The children a style change applies to: only the text of a text-on-path pair.
    std::vector<CQV_MivoObject*> StyleTargets() const;
};

// A C++ object cannot change its class in place, which is why becoming a folder yields a different
// object through ConvertToFolder.
class CQV_MivoObjectGroup : public CQV_MivoObjectGroup_Base {
public:
    CQV_MivoObjectGroup() = default;
    ~CQV_MivoObjectGroup() override = default;

    void CollectPrintable(std::vector<CQV_MivoObject*>& out) override;
    CQV_MivoObject* CopyAsShape(int flags) override;
    CQV_MivoObject* CreateLike(bool withTransform) override;
    CQV_MivoObject* Clone(int flags, int attrFlags) override;
    // Returns a raw owning pointer. A class derived from this one has to override it again, or it
    // would produce plain groups.
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectGroup(); }
    // The SVG writer writes groups itself.
    bool ExportSvg(svgtk::CQV_SvgDocument&, svgtk::CQV_SvgObj*, const QV_SVG_EXPORT_REQUEST*) override { return true; }
    void ComposeTransform(const double* m, int flags) override;
    void SetTransform(const double* m, int flags) override;
    void Rotate(int flags, double a, double b) override;
    void ApplyMatrix(const double* m, int flags) override;
    int64_t CheckCuttingArea(std::vector<CQV_MivoObject*>& out, double left, double right, double top,
                             double bottom) override;
    int Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill, const CQV_Color* stroke) override;
    void DrawFitted(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect, uint64_t flags, const CQV_Color* fill,
                    const CQV_Color* stroke) override;
    int64_t CountVisibleAnchors() override;
    CQV_MivoObject* CreateGroupCopy() override;
    bool AccumulateBounds(CQV_Rect<double>& rect) override;
    void ReadBinaryGroup(CQV_BitReader& reader, uint32_t key) override;
    void ReadBinary(CQV_BitReader& reader, uint32_t key) override;

    void ComputePlacedBounds(double sx, double sy) override;
    void OffsetPlacedBounds(double dx, double dy) override;
    void AccumulatePlacedBounds(const double* matrix) override;

    // Introduced at this level, not in the shared base, so a caller needs a CQV_MivoObjectGroup
    // pointer. The way back is ConvertToGroup on the folder.
    virtual CQV_MivoObjectGroupFolder* ConvertToFolder();
    virtual bool DetachChild(CQV_MivoObject* child);
    virtual void ApplyTransformToChildren(int flags);
    virtual void CopyEmSizeToChildren();
    virtual void DrawFittedPreview(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect);

    // Starts as the 3x3 identity, with ones at indexes 0, 4 and 8. It is separate from the
    // inherited m_Transform, so writing one does not update the other. The initialiser here is
    // what lets the constructor stay defaulted.
    double m_PlacementMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

private:
    void ResetPlacedBounds();
    void WidenByChildren(const double* matrix);
};

// A layer folder: gathers layers under one entry of the layers panel and passes every
// geometric operation straight to its children.
class CQV_MivoObjectGroupFolder : public CQV_MivoObjectGroup_Base {
public:
    CQV_MivoObjectGroupFolder();
    ~CQV_MivoObjectGroupFolder() override = default;

    CQV_MivoObject* Clone(int flags, int attrFlags) override;
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectGroupFolder(); }
    void ComposeTransform(const double* m, int flags) override;
    void SetTransform(const double* m, int flags) override;
    void ApplyMatrix(const double* m, int flags) override;
    int Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill, const CQV_Color* stroke) override;
    // Saving and restoring are overridden as a pair here, while a plain group keeps the inherited
    // versions. A change to one needs checking against the other.
    void SaveTransform() override;
    void RestoreTransform(int flags) override;
    // Reads its children after its own record, as plain groups do.
    void ReadBinary(CQV_BitReader& reader, uint32_t key) override;

    virtual CQV_MivoObjectGroup* ConvertToGroup();
    // Static and taking a plain CQV_MivoObject pointer, so it needs no folder instance to be
    // called on. outLast is a second output, and its pointee is mutable even though folder is
    // const.
    static int64_t CountObjects(const CQV_MivoObject* folder, CQV_MivoObject** outLast);
};

// The root of a page's object tree; its children are the page's layers. Always
// visible, never locked, never selected.
class CQV_MivoObjectRoot : public CQV_MivoObject {
public:
    CQV_MivoObjectRoot();
    ~CQV_MivoObjectRoot() override;

    void CollectDrawable(std::vector<CQV_MivoObject*>& out) override;
    void CollectPrintable(std::vector<CQV_MivoObject*>& out) override;
    void CollectStroked(std::vector<CQV_MivoObject*>& out) override;
    void CollectFilled(std::vector<CQV_MivoObject*>& out) override;
    void CollectVisibleImages(std::vector<CQV_MivoObject*>& out) override;
    // A true answer does not allow a cast to CQV_MivoObjectGroup_Base: the root is not derived
    // from it, and a static_cast there would be undefined behaviour.
    bool IsGroup() const override { return true; }
    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectRoot(); }
    void ComposeTransform(const double* m, int flags) override;
    void ApplyMatrix(const double* m, int flags) override;
    int Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill, const CQV_Color* stroke) override;
    // Fixed, whatever selection state the base holds. Code that skips unselected objects must
    // still descend through the root, or it would never reach the layers.
    bool IsSelected() const override { return false; }
    // The setter and the toggle are overridden together, for visibility as for locking. Leaving
    // one inherited could open a second way to change the state.
    bool SetVisible(bool visible) override;
    void ToggleVisible() override;
    bool SetLocked(bool locked) override;
    void ToggleLocked() override;
    void CollectVisibleNonImages(std::vector<CQV_MivoObject*>& out, int flags) override;
    void CollectVisible(std::vector<CQV_MivoObject*>& out) override;
};

// Depth-first search of the start object's descendants (the start itself is not tested).
CQV_MivoObject* Mivo_FindById(const CQV_MivoObject* start, uint64_t id);
