#include "assistant_fixture.h"
#include "base/text.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

TEST_F(Assistant, BadInputMakesNoCall) {
    const std::string describe = "Describe your business or website in a sentence or two.";
    const std::string picture = "A PNG, JPEG, WebP or GIF picture, please.";
    const std::string language = "Chinese, English or Persian, please.";
    server.expect({
        {.name = "seven letters", .as = anna, .request = generate("  ééééééé  "), .status = 400, .error = describe},
        {.name = "no such type", .as = anna, .request = vision("image/jpg"), .status = 415, .error = picture},
        {.name = "type in capitals", .as = anna, .request = vision("IMAGE/PNG"), .status = 415, .error = picture},
        {.name = "a form's type", .as = anna, .request = vision("text/plain"), .status = 415, .error = picture},
        {.name = "a form's encoding",
         .as = anna,
         .request = vision("application/x-www-form-urlencoded"),
         .status = 415,
         .error = picture},
        {.name = "blank", .as = anna, .request = edit(" \n"), .status = 400, .error = "Say what to change."},
        {.name = "no object",
         .as = anna,
         .request = post("/api/edit", 5),
         .status = 400,
         .error = "Say what to change."},
        {.name = "regional", .as = anna, .request = translate("zh-CN"), .status = 400, .error = language},
        {.name = "not JSON", .as = anna, .request = with_header(edit(), "content-type", "text/plain"), .status = 415},
    });
    EXPECT_THAT(api.requests(), testing::IsEmpty());
}

TEST_F(Assistant, GeneratesASiteInTwoCalls) {
    api.queue(claude_answer(Object{{"template", "toys"}, {"name", " 小熊 "}, {"why", "It sells toys."}}));
    api.queue(claude_answer(Object{{"primary", "#ffee00"}, {"currency", "cny"}}));
    const auto description = "玩具" + std::string(1498, 'x');

    const auto reply = server.call(anna, generate(" " + description + "cut off"));
    const auto& site = reply["site"];
    EXPECT_EQ((Array{site["name"], site["lang"], site["currency"], site["tokens"]["colors"]["primary"]}),
              (Array{"小熊", "zh", "CNY", "#ffee00"}));
    EXPECT_EQ((Array{reply["template"], reply["why"], reply["usage"]}),
              (Array{"toys", "It sells toys.", Object{{"dollars", 0.042}}}));
    EXPECT_EQ(spent_by(anna), 0.042);
    EXPECT_THAT(server.log(), HasSubstr("\nQuenro: a site generated from a description (toys, $0.042)\n"));

    const Asked pick(api.requests().at(0));
    EXPECT_EQ(pick.effort, "low");
    EXPECT_THAT(pick.system, StartsWith("You pick the website template"));
    EXPECT_THAT(pick.text, StartsWith("The website someone wants:\n\"" + description + "\"\n\nThe templates:\n"));
    EXPECT_THAT(pick.text, testing::ContainsRegex("\ntoys: Toy store \\([^)]+\\) - Toys by age group"));
    EXPECT_EQ(pick.schema["properties"]["template"]["enum"].items().size(), split_lines(pick.text).size() - 4);

    const Asked rewrite(api.requests().at(1));
    EXPECT_EQ(rewrite.effort, "medium");
    EXPECT_THAT(rewrite.system, StartsWith("You write the words"));
    EXPECT_THAT(rewrite.text, StartsWith("The business:\n\"" + description +
                                         "\"\nIts name: 小熊\n\nThe template: toys. Its colours: {\"bg\":\"#"));
    EXPECT_THAT(rewrite.text, HasSubstr("}\n\nIts texts (id -> words):\n[{\"id\":\"L:"));
    EXPECT_THAT(rewrite.text,
                HasSubstr("]\n\nIts tables (give 3 to 9 rows each):\n[{\"columns\":[\"name\",\"price\","));
}

TEST_F(Assistant, AnOddPickFallsBackOrFails) {
    api.queue(claude_answer(Object{{"template", "castle"}}));
    server.expect({
        {.name = "unknown",
         .as = anna,
         .request = generate(),
         .status = 502,
         .error = "Claude picked a template that isn't there."},
        {.name = "none",
         .as = anna,
         .request = generate("8 chars."),
         .has = Object{{"template", "landing"}, {"why", nullptr}}},
    });
    EXPECT_DOUBLE_EQ(spent_by(anna), 3 * fake_call_dollars);
}

TEST_F(Assistant, RebuildsAScreenshot) {
    const auto reply = server.call(anna, vision("image/webp ; q=1", "?w=1440&h=900&note=+keep+it+%E7%BA%A2+"));
    EXPECT_EQ(reply["page"]["root"], "n1");
    EXPECT_EQ(reply["model"], "fake-model");
    EXPECT_THAT(json::write(reply["usage"]),
                testing::MatchesRegex(
                    R"(\{"dollars":0.021,"input":1200,"model":"fake-model","output":800,"seconds":[0-9]+\.0\})"));
    EXPECT_THAT(server.log(), testing::ContainsRegex("\nclaude: fake-model, effort high, 1200 in / 800 out tokens, "
                                                     "\\$0.021, [0-9]+s, stop end_turn\n"));

    const auto asked = last_asked();
    EXPECT_THAT(asked.system, EndsWith("stop where it stops."));
    EXPECT_EQ(asked.text,
              "Rebuild this screenshot (1440×900 pixels) as an Quenro component tree.\n\nFrom the person: keep it 红");
    EXPECT_EQ(json::write(asked.body["messages"][0]["content"][0]["source"]),
              R"({"data":"cGljdHVyZQ==","media_type":"image/webp","type":"base64"})");

    server.call(anna, vision("image/gif", "?w=4294967296&h=12px&note=+"));
    EXPECT_EQ(last_asked().text, "Rebuild this screenshot (0×0 pixels) as an Quenro component tree.");
}

TEST_F(Assistant, PassesOnAnEdit) {
    const json::Value changed = Object{{"nodes", "whatever it is"}};
    api.queue(claude_answer(changed));
    auto request = edit();
    request.body = R"({"instruction": " Make  it blue\n", "part": {"width": 1, "name": "é"}})";

    const auto reply = server.call(anna, request);
    EXPECT_EQ(reply["answer"], changed);
    EXPECT_EQ(reply["usage"]["dollars"], fake_call_dollars);

    const auto asked = last_asked();
    EXPECT_EQ(asked.effort, "medium");
    EXPECT_THAT(asked.system, StartsWith("You change part of a web page"));
    EXPECT_EQ(asked.text, "The part:\n{\"name\":\"é\",\"width\":1}\n\nThe change: Make  it blue");
}

TEST_F(Assistant, PassesOnATranslationThatArrivesAByteAtATime) {
    const Array translated{Object{{"id", "a"}, {"text", "سلام 🙂"}}};
    FakeAnswer answer{.pause = std::chrono::milliseconds(1)};
    for (const char byte : message_events(json::write(Object{{"texts", translated}})))
        answer.pieces.emplace_back(1, byte);
    api.queue(answer);

    const Array texts{Object{{"id", "a"}, {"text", "Hello"}}};
    const auto reply = server.call(anna, post("/api/translate", Object{{"lang", "fa"}, {"texts", texts}}));
    EXPECT_EQ(reply["texts"].items(), translated);
    EXPECT_EQ(reply["usage"]["dollars"], fake_call_dollars);

    const auto asked = last_asked();
    EXPECT_EQ(asked.effort, "low");
    EXPECT_THAT(asked.system, StartsWith("You translate the words"));
    EXPECT_EQ(asked.text, "Translate into Persian (Farsi) (fa):\n[{\"id\":\"a\",\"text\":\"Hello\"}]");
}

TEST_F(Assistant, EveryRouteReportsAFailedCallAndCountsWhatWasBilled) {
    double billed = 0;
    for (const auto& request : {generate(), vision(), edit(), translate()}) {
        api.queue(json_answer(401, fmt::format("bad key {}", key)));
        api.queue(event_stream(start_event() + error_event("Overloaded")));
        api.queue(event_stream(start_event(), FakeAnswer::Ending::Break));
        api.queue(event_stream(message_events("", "refusal")));
        for (const auto* words : {"401 Unauthorized: bad key [key]", "Claude: Overloaded", "broke off", "declined"}) {
            server.expect({{.name = request.target, .as = anna, .request = request, .status = 502, .contains = words}});
        }
        EXPECT_DOUBLE_EQ(spent_by(anna), billed += fake_call_dollars) << request.target;
    }

    api.queue(claude_answer(Object{{"nodes", Array{}}}));
    server.expect({{.as = anna, .request = vision(), .status = 502, .error = "nothing was found in the picture"}});
    EXPECT_DOUBLE_EQ(spent_by(anna), billed + fake_call_dollars);
}

}  // namespace
}  // namespace quenro
