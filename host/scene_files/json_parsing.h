#pragma once
#include "../standin.h"
// Parsing a host scene file's JSON (simdjson's on-demand parser) into the readers' tree, and
// opening its blocks.
#include <cstddef>
#include <string>
#include <string_view>

#include "scene_files/json_value.h"

namespace XSI::host::scene_file {

// The whole text being loaded, for the messages of syntax errors found inside a block after the
// first pass: while one lives, such an error gives its line and column in the file.
class ParsedTextScope {
public:
    explicit ParsedTextScope(std::string_view text);
    ~ParsedTextScope();
    ParsedTextScope(const ParsedTextScope&) = delete;
    ParsedTextScope& operator=(const ParsedTextScope&) = delete;

private:
    std::string_view previous_;
};

// The text as the readers' tree. `text` is followed in memory by kTextPadding readable bytes.
// Throws SceneFileError for a syntax error (its line and column), a key repeated in one object,
// nesting deeper than kMaxNesting and a number that no double holds (their JSON paths), and
// LoadCancelled when the load is cancelled. Blocks are not looked into.
JsonValue ParseSceneJson(std::string_view text);

// Gives a block its items (`path` names the block in messages), with the same checks.
void ExpandBlock(const JsonValue& block, const std::string& path);
// One item of a block, as a value of its own, without expanding the others.
JsonValue BlockItem(const JsonValue& block, size_t index, const std::string& path);
// How many items a block holds.
size_t BlockSize(const JsonValue& block, const std::string& path);

// Throws the error of a fault that simdjson found at `offset` of the text: the fault that
// nlohmann's parser names there (line, column and what it expected), else simdjson's own words.
[[noreturn]] void ThrowSyntaxError(size_t offset, const char* simdjsonMessage);

}  // namespace XSI::host::scene_file
