/*
 * Parses JSON text into a tree of JsonValue objects, and quotes strings for writing JSON. Parse
 * runs a Reader, whose Value looks at the first character and hands over to the function for that
 * kind; Array and Object call Value again for their contents. A failure anywhere comes back as an
 * empty optional or false and ends the whole parse, so no partial tree gets out. The accessors
 * never fail: a missing member or a wrong kind yields a shared null value or an empty default.
 */
#include "support/JsonValue.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// Returned by reference for each miss, so lookups can be chained, as in answer["a"][0]["b"],
// without checking every step.
const JsonValue NullValue;

// The first byte tells the length, and each further byte carries six bits: 0xE9 becomes C3 A9, and
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, unsigned long point)
{
    if (point < 0x80)
    {
        out += static_cast<char>(point);
    }
    else if (point < 0x800)
    {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
    else if (point < 0x10000)
    {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}
} // namespace

// A recursive descent over the text; every Read leaves `at` after what it read.
class JsonValue::Reader
{
public:
    explicit Reader(std::string_view whole) : text(whole) {}

    std::optional<JsonValue> Whole()
    {
        std::optional<JsonValue> value = Value(0);
        Space();
        // Text left over after the value makes the whole input invalid: "1 2" gives none.
        if (!value || at != text.size())
        {
            return std::nullopt;
        }
        return value;
    }

private:
    // Deeper than any answer the tests read; keeps a damaged answer from exhausting the stack.
    static constexpr int DeepestNesting = 64;

    void Space()
    {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        {
            ++at;
        }
    }

    bool Word(std::string_view word)
    {
        // Compares only a prefix and moves `at` only on a match, so callers can try one word after
        // another. In "nullx" the x stays behind and fails in the caller.
        if (text.substr(at, word.size()) != word)
        {
            return false;
        }
        at += word.size();
        return true;
    }

    std::optional<JsonValue> Value(int depth)
    {
        Space();
        // The outermost value has depth 0, so 65 arrays inside each other still parse and a 66th
        // is refused.
        if (at >= text.size() || depth > DeepestNesting)
        {
            return std::nullopt;
        }
        JsonValue value;
        const char first = text[at];
        if (first == '{')
        {
            return Object(depth);
        }
        if (first == '[')
        {
            return Array(depth);
        }
        if (first == '"')
        {
            value.kind = Kind::String;
            return String(value.text) ? std::optional<JsonValue>(value) : std::nullopt;
        }
        if (Word("null"))
        {
            return value;
        }
        if (Word("true") || Word("false"))
        {
            value.kind = Kind::Boolean;
            // `first` was read before Word moved `at` past the word.
            value.boolean = first == 't';
            return value;
        }
        // Anything unrecognised ends here too, and fails because Number finds no digits.
        return Number();
    }

    std::optional<JsonValue> Number()
    {
        const std::size_t start = at;
        while (at < text.size() &&
               std::string_view("+-0123456789.eE").find(text[at]) != std::string_view::npos)
        {
            ++at;
        }
        // strtod needs a terminated string, which a view does not promise. It must also use up
        // every collected character: "1-2" is collected whole, but strtod stops after the 1.
        const std::string digits(text.substr(start, at - start));
        char* end = nullptr;
        const double read = std::strtod(digits.c_str(), &end);
        // The test for empty is needed on its own: with no characters, `end` equals the expected
        // end.
        if (digits.empty() || end != digits.c_str() + digits.size())
        {
            return std::nullopt;
        }
        JsonValue value;
        value.kind = Kind::Number;
        value.number = read;
        return value;
    }

    bool Hex4(unsigned long& point)
    {
        // Keeps `at` within the text, and so the substr calls from throwing.
        if (at + 4 > text.size())
        {
            return false;
        }
        const std::string digits(text.substr(at, 4));
        char* end = nullptr;
        point = std::strtoul(digits.c_str(), &end, 16);
        at += 4;
        return end == digits.c_str() + 4;
    }

    bool Escape(std::string& out)
    {
        // String has checked that a character follows the backslash.
        const char c = text[at++];
        // The two lists run in parallel: n is at index 5 in the first, and the line feed is at
        // index 5 in the second.
        const std::string_view plain = "\"\\/bfnrt";
        const std::string_view meant = "\"\\/\b\f\n\r\t";
        if (const std::size_t i = plain.find(c); i != std::string_view::npos)
        {
            out += meant[i];
            return true;
        }
        unsigned long point = 0;
        if (c != 'u' || !Hex4(point))
        {
            return false;
        }
        // A character beyond the first plane comes as two halves.
        if (point >= 0xD800 && point < 0xDC00 && Word("\\u"))
        {
            unsigned long low = 0;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF)
            {
                return false;
            }
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, point);
        return true;
    }

    bool String(std::string& out)
    {
        ++at; // the opening quote
        while (at < text.size())
        {
            const char c = text[at++];
            if (c == '"')
            {
                return true;
            }
            if (c == '\\')
            {
                // Escape consumes the escaped character, so an escaped quote does not reach the
                // test for the closing one.
                if (at >= text.size() || !Escape(out))
                {
                    return false;
                }
            }
            else
            {
                out += c;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    std::optional<JsonValue> Array(int depth)
    {
        ++at;
        JsonValue value;
        value.kind = Kind::Array;
        Space();
        if (Word("]"))
        {
            return value;
        }
        do
        {
            // After a comma a value must follow, so "[1,]" fails: Value finds no number at the
            // bracket.
            std::optional<JsonValue> item = Value(depth + 1);
            if (!item)
            {
                return std::nullopt;
            }
            value.items.push_back(std::move(*item));
            Space();
        } while (Word(","));
        return Word("]") ? std::optional<JsonValue>(value) : std::nullopt;
    }

    std::optional<JsonValue> Object(int depth)
    {
        ++at;
        JsonValue value;
        value.kind = Kind::Object;
        Space();
        if (Word("}"))
        {
            return value;
        }
        do
        {
            Space();
            std::string key;
            // Also refuses a comma before the closing brace, since a quote has to come next.
            if (at >= text.size() || text[at] != '"' || !String(key))
            {
                return std::nullopt;
            }
            Space();
            if (!Word(":"))
            {
                return std::nullopt;
            }
            std::optional<JsonValue> member = Value(depth + 1);
            if (!member)
            {
                return std::nullopt;
            }
            // When a key occurs twice, the later member replaces the earlier one.
            value.members[key] = std::move(*member);
            Space();
        } while (Word(","));
        return Word("}") ? std::optional<JsonValue>(value) : std::nullopt;
    }

    // Only a view: the caller's text must live until Parse returns. The finished values hold their
    // own copies.
    std::string_view text;
    // Never passes text.size(); substr throws on a start beyond the end.
    std::size_t at = 0;
};

std::optional<JsonValue> JsonValue::Parse(std::string_view text)
{
    return Reader(text).Whole();
}

std::string JsonValue::Quote(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
        {
            quoted += '\\';
            // The cast matters where char is signed: UTF-8 bytes would be negative there and count
            // as control characters.
            quoted += c;
        }
        else if (static_cast<unsigned char>(c) < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        }
        else
        {
            quoted += c;
        }
    }
    return quoted + "\"";
}

const JsonValue& JsonValue::operator[](const std::string& key) const
{
    // Uses find, because the map's own operator[] would insert the key and cannot be called on a
    // const map. Other kinds have no members, so they need no check.
    const auto member = members.find(key);
    return member == members.end() ? NullValue : member->second;
}

const JsonValue& JsonValue::operator[](std::size_t index) const
{
    return index < items.size() ? items[index] : NullValue;
}

std::size_t JsonValue::Size() const
{
    // Kinds other than array and object have no members and give 0.
    return kind == Kind::Array ? items.size() : members.size();
}

const std::string& JsonValue::Text() const
{
    return kind == Kind::String ? text : NullValue.text;
}

double JsonValue::Number() const
{
    return kind == Kind::Number ? number : 0.0;
}

bool JsonValue::Boolean() const
{
    return kind == Kind::Boolean && boolean;
}
