#pragma once
#include "../standin.h"
// JSON text written as it goes, laid out for people: two-space indents, one member or item per
// line, and short containers (a colour, a vector, a key) on one line of their own.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace XSI::host::scene_file {

// Thrown when a container would nest deeper than the loader reads (kMaxNesting, counted as the
// loader counts it); what() is the JSON path of that container.
struct NestingTooDeep : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class JsonText {
public:
    // `oneLine`: the container's members or items stay on one line, and so does everything in it.
    void BeginObject(bool oneLine = false);
    void EndObject();
    void BeginArray(bool oneLine = false);
    void EndArray();
    // The name of the next member of the open object.
    void Key(std::string_view key);

    void String(std::string_view text);  // UTF-8, escaped as JSON asks
    void Integer(int64_t number);
    // The shortest text that reads back as the same double, with ".0" for an integral value so
    // that it reads back as a real number.
    void Real(double number);
    // The same for a single-precision number: its shortest text as a float.
    void Single(float number);
    void Bool(bool value);
    void Null();

    // The text, ending with a line feed.
    std::string Finish();

private:
    struct Level {
        bool object = false;
        bool oneLine = false;
        size_t count = 0;
        std::string key;  // of an object's latest member, for the path in a NestingTooDeep
    };
    // The JSON path of the value being written.
    std::string Path() const;
    void BeforeValue();
    void Begin(char open, bool object, bool oneLine);
    void End(char close);
    void NewLine();
    void Quoted(std::string_view text);

    std::string out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

}  // namespace XSI::host::scene_file
