#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A JSON value as the tests read one from a program they talk to (chromedriver): just what
// is needed to look into an answer, and the quoting to write a request by hand.
class JsonValue
{
public:
    enum class Kind
    {
        Null,
        Boolean,
        Number,
        String,
        Array,
        Object
    };

    // The whole of `text` as one value; none when it is not JSON.
    static std::optional<JsonValue> Parse(std::string_view text);
    // `text` as a JSON string, quotes included.
    static std::string Quote(std::string_view text);

    Kind GetKind() const { return kind; }
    bool IsNull() const { return kind == Kind::Null; }
    // The member `key` of an object; a null value when there is none or this is no object.
    const JsonValue& operator[](const std::string& key) const;
    // The item at `index` of an array; a null value past its end or when this is no array.
    const JsonValue& operator[](std::size_t index) const;
    std::size_t Size() const; // of an array or an object
    // The string, or empty when this is no string.
    const std::string& Text() const;
    double Number() const; // 0 when this is no number
    bool Boolean() const;  // false when this is no boolean

private:
    class Reader;

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;
};
