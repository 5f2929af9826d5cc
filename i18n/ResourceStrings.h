#pragma once
// The GUI toolkit's built-in texts that the module shows, each under a 16-bit identifier of
// our own: the numbers language files use for them. One identifier may serve several
// contexts when the text and its meaning are the same (the edit menus of lines and memos).
#include <QString>
#include <QtGlobal>
#include <optional>
#include <span>

struct ResourceString {
    quint16 id;
    const char* name;      // what the text is; the part after "_" in language-file keys
    const char* context;   // the toolkit's translation context
    const char* source;    // the toolkit's own (English) text
};

// The whole table, in identifier order.
std::span<const ResourceString> ResourceStrings();

// The identifier of a toolkit text, or nothing when the module does not translate it.
std::optional<quint16> ResourceStringId(const char* context, const char* source);

// A module's string resources: the identifiers and the texts they load as.
struct ResourceModule {
    std::span<const ResourceString> strings;
};
// The toolkit's texts as the module that holds them.
const ResourceModule& ToolkitResources();

// The text of an identifier in a module, cut to bufferSize - 1 characters like any load
// into a fixed buffer; empty when the module has no such string.
QString LoadResourceString(const ResourceModule& module, quint16 id, int bufferSize);
