/*
 * Evaluates animated values, grows a document's node table and keeps the process-wide table of
 * documents. A handle pairs a document id with a node index, and Resolve looks both up on every
 * call. It yields nullptr for a discarded document, an index past the table or a node that is no
 * longer alive, so the CRef methods below give an empty or false result for such handles.
 */
#include "document/document.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace XSI::host {

// Keys must be in ascending frame order for the binary search. With keys of value 0 at frame 10
// and value 5 at frame 20, frame 15 gives t = 0.5 and so 2.5, or 0 when stepping.
double TimedNumber::At(double frame, bool step) const {
    if (keys.empty()) return constant;
    if (frame <= keys.front().frame) return keys.front().value;
    if (frame >= keys.back().frame) return keys.back().value;
    // First key after the frame; the one before it is at or before the frame.
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](double f, const AnimKey& key) { return f < key.frame; });
    // The two range checks above leave the frame between the first and last keys, so `after` is
    // neither begin() nor end().
    auto before = after - 1;
    if (step) return before->value;
    double span = after->frame - before->frame;
    if (span <= 0.0) return after->value;
    double t = (frame - before->frame) / span;
    return before->value + (after->value - before->value) * t;
}

CValue TimedValue::At(double frame, CValue::DataType type) const {
    if (keys.empty()) return constant;
    TimedNumber number;
    number.keys = keys;
    switch (type) {
        case CValue::siBool: return CValue(number.At(frame, true) != 0.0);
        // Whole-number types hold the earlier key's value until the next key, and the cast drops
        // the fraction: 2.7 reads as 2.
        case CValue::siInt2:
        case CValue::siInt4:
        case CValue::siUInt4:
        case CValue::siInt8: return CValue(static_cast<int>(number.At(frame, true)));
        case CValue::siFloat: return CValue(static_cast<float>(number.At(frame)));
        default: return CValue(number.At(frame));
    }
}

ObjectId Document::Add(NodeClass cls, std::string name, std::string type, ObjectId parent) {
    Node node;
    node.cls = cls;
    node.name = std::move(name);
    node.type = std::move(type);
    node.parent = parent;
    // Growing the vector can move the nodes, so a reference taken from At() before this call must
    // not be used afterwards; ids stay good.
    nodes.push_back(std::move(node));
    return static_cast<ObjectId>(nodes.size() - 1);
}

double Document::CurrentFrame() const {
    if (playControl == kNoObject) return 1.0;
    for (ObjectId id : At(playControl).parameters) {
        const Node& parameter = At(id);
        if (parameter.name == "Current") return static_cast<double>(parameter.param.value.constant);
    }
    return 1.0;
}

namespace {

struct Registry {
    std::map<uint32_t, std::unique_ptr<Document>> documents;
    uint32_t nextId = 1;
    uint32_t sessionId = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Document& NewDocument() {
    Registry& registry = TheRegistry();
    auto document = std::make_unique<Document>();
    document->id = registry.nextId++;
    Document& result = *document;
    registry.documents.emplace(result.id, std::move(document));
    return result;
}

void DiscardDocument(uint32_t id) {
    Registry& registry = TheRegistry();
    // The session document must stay registered, because SessionDocument dereferences its lookup
    // without a check.
    if (id != registry.sessionId) registry.documents.erase(id);
}

Document* FindDocument(uint32_t id) {
    Registry& registry = TheRegistry();
    auto found = registry.documents.find(id);
    return found == registry.documents.end() ? nullptr : found->second.get();
}

Document& SessionDocument() {
    Registry& registry = TheRegistry();
    // Ids start at 1, so 0 means that the session document has not been made yet.
    if (registry.sessionId == 0) registry.sessionId = NewDocument().id;
    return *FindDocument(registry.sessionId);
}

Node* Resolve(const CRef& ref) {
    Document* document = FindDocument(ref.DocumentId());
    if (!document || ref.ObjectId() >= document->nodes.size()) return nullptr;
    Node& node = document->nodes[ref.ObjectId()];
    return node.alive ? &node : nullptr;
}

}  // namespace XSI::host

namespace XSI {

bool CRef::IsValid() const { return host::Resolve(*this) != nullptr; }

CString CRef::GetAsText() const {
    const host::Document* document = host::FindDocument(DocumentId());
    const host::Node* node = host::Resolve(*this);
    if (!node) return CString();
    std::string path = node->name;
    for (host::ObjectId up = node->parent; up != host::kNoObject; up = document->At(up).parent) {
        path = document->At(up).name + "." + path;
    }
    return CString(std::move(path));
}

CRef CRefArray::GetItem(const CString& name) const {
    for (const CRef& item : items_) {
        const host::Node* node = host::Resolve(item);
        if (node && node->name == name.Str()) return item;
    }
    return CRef();
}

}  // namespace XSI
