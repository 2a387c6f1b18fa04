/*
 * Looks for node graphs that a reader would follow without end, or that nest too deeply.
 * NodeLoopOf works on the file's raw text: it picks a scanner by the format's marks, the scanner
 * collects edges from name to names, and NameOnALoop searches them. NodeNestingFault works on the
 * tree assimp has already built. Both answer with a message, empty when they find nothing.
 */
#include "importers/model_checks.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "scene_files/scene_json.h"

namespace XSI::host::import {
namespace {

using Edges = std::map<std::string, std::vector<std::string>>;

// A name on a loop of the graph, if it has one: a depth-first walk without recursion that meets a
// name still on its way.
std::optional<std::string> NameOnALoop(const Edges& edges) {
    // OnTheWay marks the names on the current path, so meeting one closes a loop: with a to b and
    // b to a, the walk goes a, b and finds a again. Done names led to no loop and are not walked
    // twice.
    enum class Seen { Not, OnTheWay, Done };
    std::map<std::string, Seen> seen;
    for (const auto& [start, unused] : edges) {
        if (seen[start] != Seen::Not) continue;
        std::vector<std::pair<std::string, size_t>> way{{start, 0}};
        seen[start] = Seen::OnTheWay;
        while (!way.empty()) {
            auto& [name, next] = way.back();
            const auto found = edges.find(name);
            if (found == edges.end() || next == found->second.size()) {
                // `name` refers into the top entry, so it has to be marked before the pop.
                seen[name] = Seen::Done;
                way.pop_back();
                continue;
            }
            // `next` is advanced before emplace_back below, which may move the vector's entries
            // and leave `name` and `next` dangling. `target` and `state` refer into maps and stay
            // valid.
            const std::string& target = found->second[next++];
            Seen& state = seen[target];
            if (state == Seen::OnTheWay) return target;
            if (state == Seen::Not) {
                state = Seen::OnTheWay;
                way.emplace_back(target, 0);
            }
        }
    }
    return std::nullopt;
}

// The value of an attribute of a tag's text ("<node id=\"a\" ...>").
std::string Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // In `<node id="a">` the name is found at 6, so the quote is expected at 9, with the
        // equals sign just before it.
        const size_t quote = at + name.size() + 1;
        // White space must come before the name, else "id" would match inside "sid".
        const bool whole = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' || tag[at - 1] == '\r');
        if (!whole || quote >= tag.size() || tag[quote - 1] != '=' || (tag[quote] != '"' && tag[quote] != '\'')) continue;
        // The value ends at the same kind of quote that opened it, so it may contain the other
        // kind.
        const size_t end = tag.find(tag[quote], quote + 1);
        if (end != std::string_view::npos) return std::string(tag.substr(quote + 1, end - quote - 1));
    }
    return {};
}

// The character after the name must end it, so that "<node" does not match a longer tag name such
// as "<nodes".
bool TagIs(std::string_view text, size_t at, std::string_view name) {
    if (text.compare(at, name.size(), name) != 0) return false;
    const size_t after = at + name.size();
    return after < text.size() && (text[after] == ' ' || text[after] == '>' || text[after] == '/' || text[after] == '\t' ||
                                   text[after] == '\n' || text[after] == '\r');
}

// Collada: each node holds its nested nodes and the nodes it instances; a node in a loop of them
// would be read without end.
std::string ColladaLoop(std::string_view text) {
    Edges holds;
    std::vector<std::string> open;  // the ids of the nodes around, innermost last ("" for none)
    // Nodes without an id are passed over, and what they hold counts for the nearest named node
    // around them. An unnamed node inside "a" that instances "#a" thus still gives the edge from a
    // to a.
    auto holder = [&]() -> std::string {
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (!it->empty()) return *it;
        }
        return {};
    };
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (text.compare(at, 4, "<!--") == 0) {
            // Tags inside a comment must not make edges; a comment that never closes ends the
            // scan.
            at = text.find("-->", at);
            if (at == std::string_view::npos) break;
            continue;
        }
        const size_t end = text.find('>', at);
        if (end == std::string_view::npos) break;
        const std::string_view tag = text.substr(at, end + 1 - at);
        if (TagIs(text, at, "</node")) {
            if (!open.empty()) open.pop_back();
        } else if (TagIs(text, at, "<node")) {
            const std::string id = Attribute(tag, "id");
            if (const std::string around = holder(); !around.empty() && !id.empty()) holds[around].push_back(id);
            // A self-closing tag has no end tag to pop it. A node without an id is pushed all the
            // same, to match its own end tag.
            if (tag.size() < 2 || tag[tag.size() - 2] != '/') open.push_back(id);
        } else if (TagIs(text, at, "<instance_node")) {
            const std::string url = Attribute(tag, "url");
            // Only "#id" names a node of this same file; other URLs make no edge.
            if (const std::string around = holder(); !around.empty() && url.size() > 1 && url[0] == '#') {
                holds[around].push_back(url.substr(1));
            }
        }
        at = end;
    }
    const std::optional<std::string> looped = NameOnALoop(holds);
    return looped ? "node \"" + *looped + "\" instances itself or a node that holds it, a loop without end" : "";
}

// The next field of an FBX connection line: a number, or a quoted name (to the line's end when
// its quote is not closed); empty at the line's end.
std::string ConnectionField(std::string_view line, size_t& at) {
    while (at < line.size() && (line[at] == ',' || line[at] == ' ' || line[at] == '\t')) ++at;
    if (at >= line.size()) {
        at = line.size();
        return {};
    }
    if (line[at] == '"') {
        const size_t close = line.find('"', at + 1);
        const size_t end = close == std::string_view::npos ? line.size() : close;
        std::string field(line.substr(at + 1, end - at - 1));
        // With an unclosed quote `end` is already the line's size, and the min keeps `at` from
        // passing it.
        at = std::min(line.size(), end + 1);
        return field;
    }
    size_t end = at;
    while (end < line.size() && line[end] != ',' && line[end] != ' ' && line[end] != '\r') ++end;
    std::string field(line.substr(at, end - at));
    at = end;
    return field;
}

// ASCII FBX: "C: "OO",CHILD,PARENT" connects an object under its parent; an object among its
// own parents would be walked without end.
std::string FbxLoop(std::string_view text) {
    Edges parents;
    std::map<std::string, std::string> names;  // models' names by their ids
    for (size_t line = 0; line < text.size();) {
        size_t end = text.find('\n', line);
        if (end == std::string_view::npos) end = text.size();
        std::string_view row = text.substr(line, end - line);
        // Moved on before the row is examined, so that each `continue` below reaches the next
        // line.
        line = end + 1;
        const size_t start = row.find_first_not_of(" \t");
        if (start == std::string_view::npos) continue;
        if (row.compare(start, 6, "Model:") == 0) {
            // The row `Model: 123, "Model::Cube"` gives the id 123 and the name Cube. Names serve
            // only the message; the edges use ids.
            size_t at = start + 6;
            std::string id = ConnectionField(row, at);
            std::string name = ConnectionField(row, at);
            if (name.rfind("Model::", 0) == 0) name.erase(0, 7);
            names[std::move(id)] = std::move(name);
            continue;
        }
        if (row.compare(start, 2, "C:") != 0) continue;
        size_t at = start + 2;
        // Connections of other kinds, such as "OP" to a property, make no edge.
        if (ConnectionField(row, at) != "OO") continue;
        std::string child = ConnectionField(row, at);
        std::string parent = ConnectionField(row, at);
        if (!child.empty() && !parent.empty()) parents[std::move(child)].push_back(std::move(parent));
    }
    const std::optional<std::string> looped = NameOnALoop(parents);
    if (!looped) return {};
    const auto named = names.find(*looped);
    const std::string object = named != names.end() ? "model \"" + named->second + "\"" : "object " + *looped;
    return object + " is among its own parents, a loop without end";
}

}  // namespace

// Counts each node level as two levels of the scene file's nesting; an odd limit rounds down.
int MostNodeLevels() { return scene_file::kMaxNesting / 2; }

std::string NodeLoopOf(std::string_view text) {
    const std::string_view head = text.substr(0, 4096);
    if (head.find("<COLLADA") != std::string_view::npos) return ColladaLoop(text);
    // Binary FBX is left out because the scanner reads lines of text. The format's marks are
    // sought in the first 4096 bytes only, but the scan covers the whole text.
    if (head.rfind("Kaydara FBX Binary", 0) != 0 && head.find("FBXHeaderExtension") != std::string_view::npos) {
        return FbxLoop(text);
    }
    return {};
}

std::string NodeNestingFault(const aiNode& root) {
    const int most = MostNodeLevels();
    // The root is level 1, so a chain of exactly `most` nodes passes and one more is reported. The
    // explicit stack keeps a very deep tree from exhausting the call stack.
    std::vector<std::pair<const aiNode*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        // Copied rather than referenced, since the pop destroys the entry.
        const auto [node, level] = stack.back();
        stack.pop_back();
        if (level > most) return "nodes nested deeper than " + std::to_string(most) + " levels, more than a host scene file holds";
        for (unsigned i = 0; i < node->mNumChildren; ++i) {
            if (node->mChildren[i]) stack.emplace_back(node->mChildren[i], level + 1);
        }
    }
    return {};
}

}  // namespace XSI::host::import
