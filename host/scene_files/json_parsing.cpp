/*
 * Builds the readers' tree from JSON text with simdjson's forward-only parser, and puts off the
 * long arrays of numbers, booleans or arrays. The first pass stores such an array as a block, its
 * raw text and depth, which later calls open as a small document of its own to count, pick or
 * build items. One builder serves both passes, so nesting, repeated keys and numbers are checked
 * alike. Syntax errors meet in ThrowSyntaxError, which uses the thread's current whole text to
 * find the place in the file.
 */
#include "scene_files/json_parsing.h"

#include <simdjson.h>

#include <algorithm>
#include <new>
#include <optional>
#include <unordered_set>
#include <vector>

#include "scene_files/block_document.h"
#include "scene_files/json_faults.h"
#include "scene_files/load_cancel.h"
#include "scene_files/scene_json.h"
#include "scene_files/scene_text.h"

namespace XSI::host::scene_file {
namespace {

namespace od = simdjson::ondemand;
using simdjson::error_code;

// Set through ParsedTextScope and empty outside one. It is a view, so the text must outlive the
// scope; Fault subtracts its start from simdjson's position to get an offset in the file.
thread_local std::string_view parsedText;

// A block holds numbers, booleans or arrays: its first item starts so.
bool StartsBlockItem(char c) { return c == '-' || (c >= '0' && c <= '9') || c == '[' || c == 't' || c == 'f'; }

// An array of a few scalars on one stretch of text (a vector, a colour, a key) is read in place:
// its closing bracket comes within this many bytes, before any other bracket or string.
constexpr size_t kShortArray = 160;

// "1, 2, 3]" is short and flat; "[1, 2], [3, 4]]" is not, as a bracket opens first. Running out of
// bytes before a closing bracket also answers false.
bool IsShortFlatArray(const char* afterBracket, const char* end) {
    for (const char* c = afterBracket; c < end && c < afterBracket + kShortArray; ++c) {
        if (*c == ']') return true;
        if (*c == '[' || *c == '{' || *c == '"') return false;
    }
    return false;
}

std::string_view Trimmed(std::string_view token) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r')) {
        token.remove_suffix(1);
    }
    return token;
}

// Running out of memory leaves as bad_alloc, so that it is not reported as a mistake in the file.
[[noreturn]] void FailToOpen(error_code error, size_t offset) {
    if (error == simdjson::MEMALLOC) throw std::bad_alloc();
    ThrowSyntaxError(offset, simdjson::error_message(error));
}

// Builds the readers' tree from simdjson's values, in the file's order, keeping the JSON path of
// the value being read as steps (a key or an index) so that a path is made only for a message.
class TreeBuilder {
public:
    TreeBuilder(std::string basePath, bool keepBlocks, od::document& document)
        : basePath_(std::move(basePath)), keepBlocks_(keepBlocks), document_(document) {}

    JsonValue Value(od::value value, int depth) {
        cancel_.Step();
        od::json_type type;
        if (error_code error = value.type().get(type)) Fault(error);
        switch (type) {
            case od::json_type::object: return Object(value, depth);
            case od::json_type::array: return Array(value, depth);
            case od::json_type::number: return Number(value);
            case od::json_type::string: {
                std::string_view text;
                // The view lies in the parser's own string buffer, hence the copy into the tree.
                if (error_code error = value.get_string().get(text)) Fault(error);
                return JsonValue::Text(std::string(text));
            }
            case od::json_type::boolean: {
                bool flag = false;
                if (error_code error = value.get_bool().get(flag)) Fault(error);
                return JsonValue::Boolean(flag);
            }
            case od::json_type::null: break;
        }
        // The type is judged from the first character alone, so the whole word still has to be
        // checked as null.
        bool null = false;
        if (error_code error = value.is_null().get(null)) Fault(error);
        if (!null) Fault(simdjson::N_ATOM_ERROR);
        return JsonValue();
    }

    // The items of an array, each built at `depth` + 1.
    std::vector<JsonValue> Items(od::array array, int depth) {
        std::vector<JsonValue> items;
        size_t index = 0;
        for (auto item : array) {
            od::value element;
            if (error_code error = std::move(item).get(element)) Fault(error);
            // The step stands while the item is built, so that a fault inside names it; Value must
            // finish with the item before the parser can move on to the next.
            steps_.push_back({nullptr, index++});
            items.push_back(Value(element, depth + 1));
            steps_.pop_back();
        }
        return items;
    }

    [[noreturn]] void Fault(error_code error) {
        if (error == simdjson::MEMALLOC) throw std::bad_alloc();
        const char* at = nullptr;
        size_t offset = std::string::npos;
        // A block's text usually lies inside the whole text, and then the position becomes an
        // offset in the file. Otherwise the offset stays npos and the message says "(top level)".
        if (document_.current_location().get(at) == simdjson::SUCCESS && !parsedText.empty() && at >= parsedText.data() &&
            at <= parsedText.data() + parsedText.size()) {
            offset = static_cast<size_t>(at - parsedText.data());
        }
        ThrowSyntaxError(offset, simdjson::error_message(error));
    }

private:
    struct Step {
        const std::string* key;  // a member's key, or null for an item
        size_t index;
    };

    std::string Path() const {
        std::string path = basePath_;
        for (const Step& step : steps_) path = step.key ? MemberPath(path, *step.key) : ItemPath(path, step.index);
        return path;
    }

    void RequireDepth(int depth) const {
        if (depth >= kMaxNesting) {
            throw SceneFileError{Path(), "nesting deeper than " + std::to_string(kMaxNesting) + " levels"};
        }
    }

    JsonValue Array(od::value& value, int depth) {
        RequireDepth(depth);
        // Taken before get_array moves the parser on. The raw token of "[" includes the whitespace
        // after it, so `next` is the first character of the first item, or "]" in an empty array,
        // which is then read in place.
        const std::string_view token = value.raw_json_token();
        const char* next = token.data() + token.size();
        od::array array;
        if (error_code error = value.get_array().get(array)) Fault(error);
        const char* end = parsedText.empty() ? next + kShortArray : parsedText.data() + parsedText.size();
        if (keepBlocks_ && StartsBlockItem(*next) && !IsShortFlatArray(next, end)) {
            std::string_view text;
            if (error_code error = array.raw_json().get(text)) Fault(error);
            // The depth goes with the text so that a later expansion counts nesting from where the
            // array stands in the file, not from 0.
            return JsonValue::Block(Trimmed(text), depth);
        }
        JsonValue result = JsonValue::EmptyArray();
        result.MutableItems() = Items(array, depth);
        return result;
    }

    JsonValue Object(od::value& value, int depth) {
        RequireDepth(depth);
        od::object object;
        if (error_code error = value.get_object().get(object)) Fault(error);
        JsonValue result = JsonValue::EmptyObject();
        std::vector<JsonMember>& members = result.MutableMembers();
        std::unordered_set<std::string> keys;  // for objects of many members
        for (auto field : object) {
            std::string_view key;
            if (error_code error = field.unescaped_key().get(key)) Fault(error);
            od::value child;
            if (error_code error = field.value().get(child)) Fault(error);
            if (Repeated(members, keys, key)) throw SceneFileError{MemberPath(Path(), key), "key repeated in one object"};
            members.push_back({std::string(key), JsonValue()});
            // The step points at the key inside `members`, which is sound because nothing is added
            // to that vector until the step is popped; nested members go into vectors of their
            // own.
            steps_.push_back({&members.back().key, 0});
            members.back().value = Value(child, depth + 1);
            steps_.pop_back();
        }
        return result;
    }

    // Up to 16 members are compared one by one. When the 17th key comes, the set is filled with
    // the 16 before it, and from then on each call adds its key, so the set keeps up with
    // `members`.
    static bool Repeated(const std::vector<JsonMember>& members, std::unordered_set<std::string>& keys, std::string_view key) {
        constexpr size_t kSearchedInTurn = 16;
        if (members.size() < kSearchedInTurn) {
            for (const JsonMember& member : members) {
                if (member.key == key) return true;
            }
            return false;
        }
        if (keys.empty()) {
            for (const JsonMember& member : members) keys.insert(member.key);
        }
        return !keys.insert(std::string(key)).second;
    }

    // An integer literal stays an integer (signed when written with a minus, as nlohmann's
    // parser has it); one beyond 64 bits becomes the nearest double; any other number a double.
    JsonValue Number(od::value& value) {
        // simdjson calls 5 signed, since it fits in an int64_t, so the sign is read from the
        // token: "5" is stored as unsigned and "-5" as signed. 18446744073709551616 is one past
        // the unsigned range and ends as a double.
        const std::string_view token = Trimmed(value.raw_json_token());
        od::number_type type;
        if (value.get_number_type().get(type) != simdjson::SUCCESS) NumberFault(token);
        if (type == od::number_type::signed_integer) {
            int64_t integer = 0;
            if (value.get_int64().get(integer) == simdjson::SUCCESS) {
                return token.front() == '-' ? JsonValue::SignedInteger(integer)
                                            : JsonValue::UnsignedInteger(static_cast<uint64_t>(integer));
            }
        } else if (type == od::number_type::unsigned_integer) {
            uint64_t integer = 0;
            if (value.get_uint64().get(integer) == simdjson::SUCCESS) return JsonValue::UnsignedInteger(integer);
        }
        double real = 0;
        if (value.get_double().get(real) != simdjson::SUCCESS) NumberFault(token);
        return JsonValue::Real(real);
    }

    // Tells a well-formed number that is too large, such as 1e400, from a malformed one such as
    // 01: the first is named by its JSON path, the second goes the way of syntax errors.
    [[noreturn]] void NumberFault(std::string_view token) {
        if (IsJsonNumber(token)) throw SceneFileError{Path(), OverflowMessage(token)};
        Fault(simdjson::NUMBER_ERROR);
    }

    std::string basePath_;
    bool keepBlocks_;
    od::document& document_;
    std::vector<Step> steps_;
    CancelCheck cancel_;
};

od::array OpenBlock(od::document& document, TreeBuilder& builder) {
    od::array array;
    if (error_code error = document.get_array().get(array)) builder.Fault(error);
    return array;
}

}  // namespace

void ReserveParser(od::parser& parser, size_t size) {
    // More levels than kMaxNesting, so RequireDepth refuses deep nesting, with a path, before the
    // parser's own limit is met.
    const size_t depth = static_cast<size_t>(kMaxNesting) + 8;
    if (parser.capacity() >= size && parser.max_depth() >= depth) return;
    if (error_code error = parser.allocate(std::max<size_t>(size, 64), depth)) {
        if (error == simdjson::MEMALLOC) throw std::bad_alloc();
        throw SceneFileError{"(top level)", "expected a file of at most 4 GiB, got " + std::to_string(size) + " bytes"};
    }
}

// Texts up to 1 MiB share one parser per thread, which saves an allocation for each block; a
// larger one gets its own, freed with this object. As iterating again invalidates the parser's
// earlier document, finish with one BlockDocument before opening the next. The text needs
// kTextPadding readable bytes after it.
BlockDocument::BlockDocument(std::string_view text) {
    constexpr size_t kKeptCapacity = size_t(1) << 20;
    thread_local od::parser kept;
    od::parser* parser = &kept;
    if (text.size() > kKeptCapacity) parser = &own_.emplace();
    ReserveParser(*parser, text.size());
    if (error_code error = parser->iterate(text.data(), text.size(), text.size() + kTextPadding).get(document_)) {
        const bool inside = !parsedText.empty() && text.data() >= parsedText.data();
        FailToOpen(error, inside ? static_cast<size_t>(text.data() - parsedText.data()) : std::string::npos);
    }
}

// Keeps the text of an enclosing scope and puts it back at the end, so scopes on a thread may nest
// but must end in reverse order.
ParsedTextScope::ParsedTextScope(std::string_view text) : previous_(parsedText) { parsedText = text; }

ParsedTextScope::~ParsedTextScope() { parsedText = previous_; }

JsonValue ParseSceneJson(std::string_view text) {
    // nlohmann's parser, whose positions the messages give, skips a byte order mark too.
    const ParsedTextScope scope(text);
    std::string_view json = text;
    if (json.substr(0, 3) == "\xEF\xBB\xBF") json.remove_prefix(3);
    od::parser parser;
    ReserveParser(parser, json.size());
    od::document document;
    if (error_code error = parser.iterate(json.data(), json.size(), json.size() + kTextPadding).get(document)) {
        FailToOpen(error, std::string::npos);
    }
    TreeBuilder builder("", true, document);
    bool scalar = false;
    if (error_code error = document.is_scalar().get(scalar)) builder.Fault(error);
    // simdjson does not hand out a root scalar as a value, so such a document takes nlohmann's
    // path.
    if (scalar) return ScalarDocument(text);
    od::value root;
    if (error_code error = document.get_value().get(root)) builder.Fault(error);
    JsonValue value = builder.Value(root, 0);
    const char* rest = nullptr;
    // A location is given only while something is left to read, as in "{} 5"; at the end of the
    // text the call fails, and that is the good case.
    if (document.current_location().get(rest) == simdjson::SUCCESS) {
        ThrowSyntaxError(static_cast<size_t>(rest - text.data()), "content after the end of the document");
    }
    return value;
}

// Arrays inside the block are built in full, as keepBlocks is false here. The items are complete
// before SetExpansion runs, so a fault leaves the block unexpanded.
void ExpandBlock(const JsonValue& block, const std::string& path) {
    BlockDocument opened(block.BlockText());
    od::document& document = opened.Get();
    TreeBuilder builder(path, false, document);
    block.SetExpansion(builder.Items(OpenBlock(document, builder), block.BlockDepth()));
}

// Steps over the items before `index`, so the cost grows with it, and reading many items this way
// costs more than one expansion. An index past the end gives a null value.
JsonValue BlockItem(const JsonValue& block, size_t index, const std::string& path) {
    BlockDocument opened(block.BlockText());
    od::document& document = opened.Get();
    TreeBuilder builder(ItemPath(path, index), false, document);
    size_t at = 0;
    for (auto item : OpenBlock(document, builder)) {
        od::value element;
        if (error_code error = std::move(item).get(element)) builder.Fault(error);
        if (at++ == index) return builder.Value(element, block.BlockDepth() + 1);
    }
    return JsonValue();
}

// How deep arrays nest in a block's text, the block's own brackets counted as one.
int BlockNesting(std::string_view text) {
    // "[[1, 2], [3]]" gives 2. Brackets inside strings do not count, and a backslash skips the
    // next character so that an escaped quote does not end the string.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// A block at depth 3 with the text "[[1]]" nests 2 deep, so its inner array stands at depth 4; 3 +
// 2 may be at most kMaxNesting, the same limit as in RequireDepth. The items are counted without
// being built.
size_t BlockSize(const JsonValue& block, const std::string& path) {
    // A block nested past the limit is refused for that, as the first pass would have: expanding
    // it says where.
    if (block.BlockDepth() + BlockNesting(block.BlockText()) > kMaxNesting) ExpandBlock(block, path);
    BlockDocument opened(block.BlockText());
    od::document& document = opened.Get();
    TreeBuilder builder(path, false, document);
    od::array array = OpenBlock(document, builder);
    size_t count = 0;
    if (error_code error = array.count_elements().get(count)) builder.Fault(error);
    return count;
}

void ThrowSyntaxError(size_t offset, const char* simdjsonMessage) {
    // Reads the whole text again from its start, so the fault reported is the first in the file,
    // which may stand before `offset`. It returns only if nlohmann's parser finds nothing, and
    // then simdjson's message is used.
    if (!parsedText.empty()) ThrowFirstJsonFault(parsedText);
    throw SceneFileError{offset == std::string::npos ? std::string("(top level)") : LineAndColumn(parsedText, offset),
                         simdjsonMessage};
}

}  // namespace XSI::host::scene_file
