// The tests' JSON reader reads chromedriver's answers: what it must read, and what it must
// refuse rather than misread.
#include "support/JsonValue.h"

#include <gtest/gtest.h>

namespace
{
TEST(JsonValue, ReadsAnswersWithNestedValuesAndEscapes)
{
    const std::optional<JsonValue> answer = JsonValue::Parse(
        R"( {"value": {"sessionId": "ab12", "ready": true, "size": [390, -8.5e1, null],)"
        R"( "message": "a \"quote\", a \\ and \u00e9\ud83d\ude00\n"}} )");
    ASSERT_TRUE(answer);
    const JsonValue& value = (*answer)["value"];
    EXPECT_EQ(value["sessionId"].Text(), "ab12");
    EXPECT_TRUE(value["ready"].Boolean());
    EXPECT_EQ(value["size"].Size(), 3u);
    EXPECT_EQ(value["size"][0].Number(), 390.0);
    EXPECT_EQ(value["size"][1].Number(), -85.0);
    EXPECT_TRUE(value["size"][2].IsNull());
    EXPECT_EQ(value["message"].Text(), "a \"quote\", a \\ and \xC3\xA9\xF0\x9F\x98\x80\n");
    // What is not there reads as null, whatever is asked of it.
    EXPECT_TRUE(value["missing"]["deeper"][4].IsNull());
    EXPECT_EQ(value["size"].Text(), "");
}

TEST(JsonValue, RefusesWhatIsNotJson)
{
    for (const char* text : {"", "{", "{\"a\" 1}", "[1,]", "\"open", "tru", "{} {}", "[1 2]",
                             "\"\\ud83d\\u0041\"", "\"\\x\"", "-"})
    {
        EXPECT_FALSE(JsonValue::Parse(text)) << text;
    }
}

TEST(JsonValue, QuotesTextSoItReadsBackTheSame)
{
    const std::string text = "say \"hi\"\\\n\t\x01 — done";
    const std::optional<JsonValue> read = JsonValue::Parse(JsonValue::Quote(text));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Text(), text);
}
} // namespace
