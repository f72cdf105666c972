#pragma once
// Holds one web address and opens it with the user's default browser.

#include <string>

class CQVNS_Url {
public:
    void SetUrl(const char* pUtf8);
    const std::string& GetUrl() const { return m_sUrl; }
    // True when the browser was asked to open the address.
    bool Launch() const;

private:
    std::string m_sUrl;
};
