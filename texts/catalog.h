// The translations compiled into the program: each language's .mo file, as msgfmt made it
// from texts/LANGUAGE.po, read in place.
#pragma once

#include <string_view>
#include <vector>

#include "texts/language.h"

namespace duduziv::texts {

// One message of a catalog. A message with plural forms has `original` "one\0many" and
// `translation` its forms separated by zero bytes, as the .mo file holds them.
struct CatalogEntry {
    std::string_view original;
    std::string_view translation;
};

// Every message of the language's catalog in the file's order (the header, whose original is
// empty, first); none for English, which the code itself holds.
const std::vector<CatalogEntry>& catalog_entries(Language language);

// The translation of the message whose original (its singular, for plural forms) is
// `original`; empty when the catalog lacks it.
std::string_view catalog_translation(Language language, std::string_view original);

// The embedded .mo file of a language (generated at build time).
std::string_view embedded_catalog(Language language);

}  // namespace duduziv::texts
