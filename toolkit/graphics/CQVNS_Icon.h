#pragma once
// The named picture of an icon: CQVNS_Icon keeps an image loaded by name from the
// program's PNG resources (icon families, ".icns", are shipped as PNG), and
// CQVNS_Icon_Impl is the handle an icon holds on it, owning one reference.

#include <cairo.h>

class CQVNS_Icon {
public:
    CQVNS_Icon();
    ~CQVNS_Icon();
    CQVNS_Icon(const CQVNS_Icon&) = delete;
    CQVNS_Icon& operator=(const CQVNS_Icon&) = delete;

    // Replaces the image by the one of that name, also when none is found; answers
    // whether an image is held now.
    bool Load(const char* pName);
    // The image (still owned by the object); null when nothing is loaded.
    cairo_surface_t* GetImage() const { return m_Image; }

    // How many exist now: each handle's object is released exactly once.
    static int GetLiveCount();

private:
    cairo_surface_t* m_Image = nullptr;
};

class CQVNS_Icon_Impl {
public:
    CQVNS_Icon_Impl() = default;
    // Empties the handle first, then releases the object.
    ~CQVNS_Icon_Impl();
    CQVNS_Icon_Impl(const CQVNS_Icon_Impl&) = delete;
    CQVNS_Icon_Impl& operator=(const CQVNS_Icon_Impl&) = delete;

    // A new object in the empty handle; true when one was made.
    bool Create();
    // False when the handle is empty.
    bool Load(const char* pName);
    // Null when the handle is empty or nothing was loaded; a caller that keeps the
    // image takes a reference of its own.
    cairo_surface_t* GetImage() const { return m_pIcon ? m_pIcon->GetImage() : nullptr; }
    bool IsEmpty() const { return m_pIcon == nullptr; }

private:
    CQVNS_Icon* m_pIcon = nullptr;
};
