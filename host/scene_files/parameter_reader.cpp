/*
 * Converts JSON values into host parameters in two steps: a Target is chosen, then a ValueReader
 * checks the JSON against it and Apply writes the result through the builder. The target comes
 * from the existing parameter if that has a value type, otherwise from the shape of the JSON.
 * Constants and animation keys share one number check, so both follow the same rules. Saved
 * plug-in values add two demands before that path: the parameter must exist and its numbers must
 * lie in the hard range. Transform components use the same key reader but are returned to the
 * caller and set no parameter.
 */
#include "scene_files/parameter_reader.h"

#include "document/parameter_range.h"
#include "xsi_parameter.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "document/node_access.h"
#include "scene_files/json_faults.h"

namespace XSI::host::scene_file {
namespace {

// Color stands apart: its values go through ReadColor, and ValueReader refuses them both as
// constants and as keys.
enum class Kind { Bool, Integer, Real, String, Color };

// What a parameter takes: its kind, its host type and, for integers, its range.
struct Target {
    Kind kind = Kind::Real;
    CValue::DataType type = CValue::siDouble;
    // Both limits are inclusive. They stay 0 for the other kinds, where nothing reads them.
    int64_t minimum = 0;
    int64_t maximum = 0;
};

Target IntegerTarget(CValue::DataType type, int64_t minimum, int64_t maximum) {
    return {Kind::Integer, type, minimum, maximum};
}

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// The target of a parameter that already exists; none for one without a value type.
std::optional<Target> TargetOf(const Node& parameter) {
    // A colour is recognised by its node type before the data type is looked at. It gets siEmpty
    // because no single value type describes it.
    if (parameter.type == "ColorParameter") return Target{Kind::Color, CValue::siEmpty};
    switch (parameter.param.dataType) {
        case CValue::siBool: return Target{Kind::Bool, CValue::siBool};
        // The digit in these type names counts bytes, so siInt2 holds 16 bits and siInt8 holds 64.
        case CValue::siInt2: return IntegerTarget(CValue::siInt2, -32768, 32767);
        case CValue::siInt4: return IntegerTarget(CValue::siInt4, kInt32Min, kInt32Max);
        case CValue::siUInt4: return IntegerTarget(CValue::siUInt4, 0, std::numeric_limits<uint32_t>::max());
        case CValue::siInt8:
            return IntegerTarget(CValue::siInt8, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
        case CValue::siFloat: return Target{Kind::Real, CValue::siFloat};
        case CValue::siDouble: return Target{Kind::Real, CValue::siDouble};
        case CValue::siString: return Target{Kind::String, CValue::siString};
        // With no target, the callers fall back to the type that the JSON value suggests.
        default: return std::nullopt;
    }
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Bool: return "true or false";
        case Kind::Integer: return "an integer";
        case Kind::Real: return "a number";
        case Kind::String: return "a string";
        case Kind::Color: return "a colour {\"color\": [r, g, b, a]}";
    }
    // Reached only by a value outside the enum, since every kind returns above.
    return "";
}

// These two look at the shape only. An object with "keys" counts as an animation even if its keys
// turn out malformed, and Keys reports that later.
bool IsAnimation(const JsonValue& value) { return value.IsObject() && value.Contains("keys"); }
bool IsColor(const JsonValue& value) { return value.IsObject() && value.Contains("color"); }

std::string NumberText(double value) { return CValue(value).GetAsText().Str(); }

// Reads values for one target; `context` follows the expected kind in messages.
class ValueReader {
public:
    ValueReader(Target target, std::string context) : target_(target), context_(std::move(context)) {}

    // Being noreturn lets the switch branches below end in a refusal without returning a value.
    [[noreturn]] void Refuse(const JsonAt& at) const { at.Expected(KindName(target_.kind) + context_); }

    // A constant of the target's kind (not a colour), as a host value of its type.
    CValue Constant(const JsonAt& at) const {
        const JsonValue& value = at.Value();
        switch (target_.kind) {
            case Kind::Bool: return CValue(KeyValue(at) != 0.0);
            // Numbers pass through KeyValue as doubles and are then converted to the exact host
            // type: 3 becomes 3.0 and then an siInt4 of 3.
            case Kind::Integer: return CValue(KeyValue(at)).ChangeType(target_.type);
            case Kind::Real: return CValue(KeyValue(at)).ChangeType(target_.type);
            case Kind::String:
                if (!value.IsString()) Refuse(at);
                return CValue(CString(value.GetString()));
            case Kind::Color: Refuse(at);
        }
        Refuse(at);
    }

    // A number of the target's kind: the value of one key, or of a constant.
    double KeyValue(const JsonAt& at) const {
        const JsonValue& value = at.Value();
        switch (target_.kind) {
            case Kind::Bool:
                if (value.IsBool()) return value.GetBool() ? 1.0 : 0.0;
                // A boolean may also be written as the integer 0 or 1; 2 is refused.
                if (value.IsInteger() && (value.GetInt64() == 0 || value.GetInt64() == 1)) {
                    return static_cast<double>(value.GetInt64());
                }
                Refuse(at);
            case Kind::Integer: {
                if (!value.IsNumber()) Refuse(at);
                double number = value.GetDouble();
                // A whole number written as a real is accepted for an integer, so 2.0 passes and
                // 2.5 does not.
                bool integral = value.IsInteger() || number == std::trunc(number);
                if (!integral) Refuse(at);
                // An unsigned value is compared as an integer and needs no lower check, because
                // each minimum used here is 0 or less. For siInt2, 40000 exceeds 32767 and is
                // refused; for siUInt4, -1 fails the lower limit of 0.
                bool inRange = value.IsUnsigned()
                                   ? value.GetUint64() <= static_cast<uint64_t>(target_.maximum)
                                   : number >= static_cast<double>(target_.minimum) &&
                                         number <= static_cast<double>(target_.maximum);
                if (!inRange) {
                    at.Expected("an integer from " + std::to_string(target_.minimum) + " to " +
                                std::to_string(target_.maximum) + context_);
                }
                return number;
            }
            case Kind::Real:
                if (!value.IsNumber()) Refuse(at);
                return value.GetDouble();
            default: Refuse(at);
        }
    }

    // {"keys": [[frame, value], ...]}: at least one key, frames strictly ascending.
    std::vector<AnimKey> Keys(const JsonAt& at) const {
        // A colour cannot be animated as a whole; ReadColor calls this once for each animated
        // component, with a number target.
        if (target_.kind == Kind::String || target_.kind == Kind::Color) Refuse(at);
        at.RequireObject({"keys"});
        JsonAt keys = at.Required("keys", "an array of [frame, value] keys");
        size_t count = keys.RequireArray("[frame, value] keys");
        if (count == 0) keys.Fail("expected at least one [frame, value] key, got an empty array");
        std::vector<AnimKey> result;
        for (size_t i = 0; i < count; ++i) {
            JsonAt key = keys.Item(i);
            if (!key.Raw().IsArray() || key.Value().Size() != 2) key.Expected("a [frame, value] key");
            double frame = key.Item(0).Number();
            // Equal frames are refused as well: frames 1, 5, 5 fail at the third key. The first
            // key has nothing to compare with.
            if (!result.empty() && frame <= result.back().frame) {
                key.Item(0).Fail("expected a frame after " + NumberText(result.back().frame) +
                                 " (frames ascending), got " + NumberText(frame));
            }
            // Boolean keys are stored as 1.0 and 0.0, like any other key value.
            result.push_back({frame, KeyValue(key.Item(1))});
        }
        return result;
    }

    const Target& GetTarget() const { return target_; }

private:
    Target target_;
    std::string context_;
};

// The target a new parameter takes from its JSON value.
Target TargetFromJson(const JsonAt& at) {
    const JsonValue& value = at.Raw();
    if (value.IsBool()) return {Kind::Bool, CValue::siBool};
    // This test must precede IsNumber, which would turn integers into doubles. The type is always
    // 32-bit, so 3000000000 gets this target too and is then refused by the range check.
    if (value.IsInteger()) return IntegerTarget(CValue::siInt4, kInt32Min, kInt32Max);
    if (value.IsNumber()) return {Kind::Real, CValue::siDouble};
    if (value.IsString()) return {Kind::String, CValue::siString};
    if (IsColor(value)) return {Kind::Color, CValue::siEmpty};
    if (IsAnimation(value)) {
        // Boolean keys make a boolean, integer keys an integer, anything else a double. A
        // malformed animation is reported when its keys are read.
        const JsonValue& keys = at.Required("keys", "keys").Value();
        // An empty or non-array "keys" starts both flags at false and ends as a real; Keys then
        // refuses it.
        bool allBool = keys.IsArray() && !keys.Empty();
        bool allInteger = allBool;
        if (keys.IsArray()) {
            for (const JsonValue& key : keys.Items()) {
                // A key that is not a pair gives a null pointer and clears both flags. Values true
                // and false make a boolean, 0 and 2 an integer, 0 and 2.5 a real. Mixing true with
                // 1 clears both flags too, and the real target then refuses the true.
                const JsonValue* v = key.IsArray() && key.Size() == 2 ? &key.Items()[1] : nullptr;
                allBool = allBool && v && v->IsBool();
                allInteger = allInteger && v && v->IsInteger();
            }
        }
        if (allBool) return {Kind::Bool, CValue::siBool};
        if (allInteger) return IntegerTarget(CValue::siInt4, kInt32Min, kInt32Max);
        return {Kind::Real, CValue::siDouble};
    }
    at.Expected("true or false, a number, a string, a colour {\"color\": [r, g, b, a]} or an animation "
                "{\"keys\": [[frame, value], ...]}");
}

// Gives kNoObject when the owner has no such parameter; the callers branch on that.
ObjectId ExistingParameter(SceneBuilder& builder, ObjectId owner, const std::string& name) {
    return FindParameter(builder.Doc(), builder.Doc().At(owner), name);
}

// Each component may be a constant or an animation of its own, so one colour can mix the two.
void ReadColor(SceneBuilder& builder, ObjectId owner, const std::string& name, const JsonAt& at) {
    at.RequireObject({"color"});
    JsonAt color = at.Required("color", "an array of 3 or 4 numbers (red, green, blue and alpha)");
    if (!color.Raw().IsArray() || color.Value().Size() < 3 || color.Value().Size() > 4) {
        color.Expected("an array of 3 or 4 numbers (red, green, blue and alpha)");
    }
    const char* components[] = {"red", "green", "blue", "alpha"};
    ValueReader reader(Target{Kind::Real, CValue::siFloat}, "");
    // With three components the loop never touches the fourth, so alpha stays 1.
    float constants[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<AnimKey> keys[4];
    for (size_t i = 0; i < color.Value().Size(); ++i) {
        JsonAt component = color.Item(i);
        if (IsAnimation(component.Raw())) {
            keys[i] = reader.Keys(component);
            // The first key supplies the constant part, so the colour has a value for this
            // component before its animation is attached.
            constants[i] = static_cast<float>(keys[i].front().value);
        } else {
            constants[i] = static_cast<float>(reader.KeyValue(component));
        }
    }
    // The colour has to be set first, since the component animations are attached to the id it
    // returns.
    ObjectId id = builder.SetColorParameter(owner, name, constants[0], constants[1], constants[2], constants[3]);
    for (int i = 0; i < 4; ++i) {
        // Constant components and an omitted alpha have no keys and are passed over.
        if (!keys[i].empty()) builder.SetAnimatedParameter(id, components[i], std::move(keys[i]));
    }
}

// Sets one value through a reader: on an existing parameter only its value (or animation)
// changes; a new one is made with the reader's type.
void Apply(SceneBuilder& builder, ObjectId owner, const std::string& name, const JsonAt& at,
           const ValueReader& reader, bool exists) {
    const Target& target = reader.GetTarget();
    // Colours match only colours: a colour target refuses a plain number, and the check further
    // down refuses a colour for the other kinds.
    if (target.kind == Kind::Color) {
        if (!IsColor(at.Raw())) reader.Refuse(at);
        ReadColor(builder, owner, name, at);
        return;
    }
    if (IsColor(at.Raw())) reader.Refuse(at);
    if (IsAnimation(at.Raw())) {
        std::vector<AnimKey> keys = reader.Keys(at);
        // A new parameter is created from its first key, which fixes its type, before the
        // animation is set on it. An existing one already has its type.
        if (!exists) builder.SetParameter(owner, name, CValue(keys.front().value).ChangeType(target.type), target.type);
        builder.SetAnimatedParameter(owner, name, std::move(keys));
        return;
    }
    CValue value = reader.Constant(at);
    // No type is passed for an existing parameter, which is how it keeps its own.
    if (exists) builder.SetParameterValue(owner, name, value);
    else builder.SetParameter(owner, name, value, target.type);
}

// A saved value is set as the host sets it: within the parameter's hard range, every key of an
// animation included.
void RequireWithinHardRange(const Parameter& parameter, const JsonAt& at, const std::string& context) {
    const auto check = [&](const JsonAt& number) {
        // Values that are not numbers pass here, as the range says nothing about them; the type
        // check in Apply decides on them afterwards.
        if (!number.Raw().IsNumber()) return;
        const std::string refusal = OutsideHardRange(parameter, number.Raw().GetDouble(), ScalarText(number.Raw()));
        // OutsideHardRange answers with a message, and an empty one means that the number is
        // within the range.
        if (!refusal.empty()) number.Fail(refusal + context);
    };
    if (!IsAnimation(at.Raw())) return check(at);
    const JsonAt keysAt = at.Required("keys", "keys");
    // Malformed keys are skipped without complaint in this function, because ValueReader::Keys
    // checks the same shape afterwards and names the exact problem.
    if (!keysAt.Raw().IsArray()) return;
    for (size_t i = 0; i < keysAt.Value().Size(); ++i) {
        const JsonAt key = keysAt.Item(i);
        if (key.Raw().IsArray() && key.Value().Size() == 2) check(key.Item(1));
    }
}

}  // namespace

// An animated number also gets a constant, the value of its first key: keys [[1, 5], [10, 8]] give
// the constant 5.
TimedNumber ReadTimedNumber(const JsonAt& at) {
    ValueReader reader(Target{Kind::Real, CValue::siDouble}, "");
    TimedNumber number;
    if (IsAnimation(at.Raw())) {
        number.keys = reader.Keys(at);
        number.constant = number.keys.front().value;
    } else {
        if (!at.Raw().IsNumber()) at.Expected("a number or an animation {\"keys\": [[frame, value], ...]}");
        number.constant = at.Raw().GetDouble();
    }
    return number;
}

void ReadParameter(SceneBuilder& builder, ObjectId owner, const std::string& name, const JsonAt& value) {
    ObjectId existing = ExistingParameter(builder, owner, name);
    std::optional<Target> target;
    // An existing parameter without a value type leaves the target empty and takes the same path
    // as a new one, so the JSON decides its type.
    if (existing != kNoObject) target = TargetOf(builder.Doc().At(existing));
    if (target) {
        Apply(builder, owner, name, value, ValueReader(*target, " (the host's type of \"" + name + "\")"), true);
    } else {
        Apply(builder, owner, name, value, ValueReader(TargetFromJson(value), ""), false);
    }
}

void ReadParameters(SceneBuilder& builder, ObjectId owner, const JsonAt& params) {
    // Called without a list of names, since parameter names are free here.
    params.RequireObject();
    params.ForEachMember([&](const std::string& name, const JsonAt& value) { ReadParameter(builder, owner, name, value); });
}

// Unlike ReadParameters, this never adds a parameter under a new name: a name missing from the
// definition is an error.
void ReadSavedValues(SceneBuilder& builder, ObjectId property, const std::string& propertyType,
                     const JsonAt& params) {
    params.RequireObject();
    params.ForEachMember([&](const std::string& name, const JsonAt& value) {
        ObjectId existing = ExistingParameter(builder, property, name);
        if (existing == kNoObject) {
            value.Fail("property type \"" + propertyType + "\" defines no parameter \"" + name + "\"");
        }
        std::optional<Target> target = TargetOf(builder.Doc().At(existing));
        std::string context = " for parameter \"" + name + "\" of property type \"" + propertyType + "\"";
        // The range is checked before Apply writes the value, so an out-of-range number fails
        // without having been set.
        RequireWithinHardRange(Parameter(builder.Ref(existing)), value, context);
        if (target) Apply(builder, property, name, value, ValueReader(*target, context), true);
        else Apply(builder, property, name, value, ValueReader(TargetFromJson(value), context), false);
    });
}

}  // namespace XSI::host::scene_file
