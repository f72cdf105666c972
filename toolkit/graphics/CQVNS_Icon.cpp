/*
 * Turns a resource name into a cairo surface and keeps it in an icon object that a handle creates
 * and deletes. Create must run before the handle's Load can succeed; the name then goes through
 * LoadNamed to LoadPng, and the surface stays with the icon until its next Load or its
 * destruction.
 */
#include "toolkit/graphics/CQVNS_Icon.h"

#include <string>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"

namespace {

int g_nLiveIcons = 0;

bool EndsWith(const std::string& text, const char* pEnd)
{
    const std::string end(pEnd);
    // The size test comes first because the subtraction would wrap for a text shorter than the
    // ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

cairo_surface_t* LoadPng(const std::string& name)
{
    CQV_Path path;
    if (!QV_GetBundleResourceURLPath(&path, name.c_str()))
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.GetPathString().c_str());
    // Cairo reports a failed read by an error surface, not by null, so the status decides.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// A name is looked up as the PNG of that name: "x" as "x.png", an icon family
// "x.icns" as the "x.icns.png" shipped for it, "x.png" as it is.
cairo_surface_t* LoadNamed(const std::string& name)
{
    if (name.empty())
        return nullptr;
    return LoadPng(EndsWith(name, ".png") ? name : name + ".png");
}

} // namespace

CQVNS_Icon::CQVNS_Icon()
{
    ++g_nLiveIcons;
}

CQVNS_Icon::~CQVNS_Icon()
{
    if (m_Image)
        cairo_surface_destroy(m_Image);
    --g_nLiveIcons;
}

bool CQVNS_Icon::Load(const char* pName)
{
    cairo_surface_t* image = pName ? LoadNamed(pName) : nullptr;
    if (m_Image)
        cairo_surface_destroy(m_Image);
    m_Image = image;
    return m_Image != nullptr;
}

int CQVNS_Icon::GetLiveCount()
{
    return g_nLiveIcons;
}

CQVNS_Icon_Impl::~CQVNS_Icon_Impl()
{
    if (!m_pIcon)
        return;
    CQVNS_Icon* icon = m_pIcon;
    m_pIcon = nullptr;
    delete icon;
}

bool CQVNS_Icon_Impl::Create()
{
    // A second call keeps the existing object and its image.
    if (!m_pIcon)
        m_pIcon = new CQVNS_Icon;
    return m_pIcon != nullptr;
}

bool CQVNS_Icon_Impl::Load(const char* pName)
{
    return m_pIcon && m_pIcon->Load(pName);
}
