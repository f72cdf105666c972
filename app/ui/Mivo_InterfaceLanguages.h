#pragma once
// The interface languages the program knows: menu command, stored code, resource
// folder and the language's own name. A language is offered only when its folder
// is among the resources.

#include <cstddef>
#include <cstdint>

struct MIVO_INTERFACE_LANGUAGE {
    uint64_t command;     // 'mlEN', 'mlDE', ...
    const char* pCode;    // upper case, as the settings keep it ("EN")
    const char* pFolder;  // under <resources>/ui/
    const char* pName;    // in the language itself, with its menu mnemonic: not translated
};

// The table, in menu order.
const MIVO_INTERFACE_LANGUAGE* Mivo_GetInterfaceLanguages(size_t* pCount);
// The entry of a menu command or of a code (upper case); null for any other.
const MIVO_INTERFACE_LANGUAGE* Mivo_FindLanguageByCommand(uint64_t command);
const MIVO_INTERFACE_LANGUAGE* Mivo_FindLanguageByCode(const char* pCode);
// Whether the resources hold the language's folder.
bool Mivo_LanguageFolderExists(const MIVO_INTERFACE_LANGUAGE& language);
