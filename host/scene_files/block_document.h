#pragma once
#include "../standin.h"
// simdjson's on-demand document over the text of one block (json_parsing.cpp, number_blocks.cpp).
#include <optional>
#include <string_view>

#include <simdjson.h>

namespace XSI::host::scene_file {

// Room in a parser for `size` bytes and the loader's nesting; throws std::bad_alloc when memory
// runs out and a SceneFileError for a text beyond the parser's 4 GiB.
void ReserveParser(simdjson::ondemand::parser& parser, size_t size);

// A document over a block's text. A parser for small blocks is kept for the next one; a large
// block's parser is let go with it. Throws the syntax error when the text cannot be opened.
class BlockDocument {
public:
    explicit BlockDocument(std::string_view text);
    BlockDocument(const BlockDocument&) = delete;
    BlockDocument& operator=(const BlockDocument&) = delete;

    simdjson::ondemand::document& Get() { return document_; }

private:
    std::optional<simdjson::ondemand::parser> own_;
    simdjson::ondemand::document document_;
};

}  // namespace XSI::host::scene_file
