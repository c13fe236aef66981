/*
 * Checks the JSON form of a Site against two fixed texts: what is written for a site left almost
 * at its defaults, and a site with the optional keys set as well. Sites pass through the compact,
 * the indented and the value-based writer and are compared with those texts. The last test covers
 * input in other forms: short page entries, a home URL and an entry of the wrong type.
 */
#include "site/site_json.h"

#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "json/json.h"
#include "support/results.h"

// These texts are the stored form. If one has to change, so do the documents in every database.

namespace quenro {
namespace {

// Adjacent literals join into one line without spaces, as the compact writer gives it. Fields at
// their defaults are written, zero or not: spin is 10.0 and drag is true though no test sets them.
// Keys found only in the text below, such as hover or sticky, are left out while unset.
constexpr std::string_view only_what_is_always_written =
    R"({"name":"","width":0,"tokens":{"colors":{},"font":""},)"
    R"("layout":{"name":"","width":0,"tokens":{"colors":{},"font":""},"root":"","nodes":{"n1":{)"
    R"("id":"","kind":"box","name":"","text":"","src":"","href":"","level":0,"component":"",)"
    R"("layout":{"direction":"","gap":0.0,"padding":[0.0,0.0,0.0,0.0],"align":"","justify":"","wrap":false,)"
    R"("columns":0},"style":{"width":"","height":"","max_width":"","bg":"","color":"","font_size":0.0,)"
    R"("font_weight":0,"line_height":0.0,"text_align":"","radius":0.0,"border":"","shadow":"","center":false},)"
    R"("children":[],"scene":{"color":"","color2":"","spin":10.0,"drag":true,"follow":false,"float":false,)"
    R"("scroll":"","yaw":0.0,"pitch":15.0,"zoom":1.0,"shadow":true,"exhibits":[{"kind":"","title":"","text":"",)"
    R"("image":"","link":"","link_text":"","shape":"","color":"","w":0.0,"h":0.0}],"map":true,"guide":true,)"
    R"("likes":true,"guestbook":true,"audio":true,"collect":true}}},"next":0,"prefix":""},)"
    R"("pages":[{"title":"","path":"","page":{"name":"","width":0,"tokens":{"colors":{},"font":""},"root":"",)"
    R"("nodes":{},"next":0,"prefix":""}}],"next_page":0,"assets":{},"lang":""})";

// Scene values differ from their defaults, so that a lost one shows: a reader that skipped drag or
// zoom would give true and 1.0, not false and 1.5. The phone entry shows that its empty strings
// are written once the entry exists. A new optional key has to be added here by hand, since the
// tests still pass without it.
constexpr std::string_view every_key =
    R"({"name":"Café","width":1440,)"
    R"("tokens":{"colors":{"bg":"#fff","ink":"#111"},"font":"Lato","heading_font":"Lora","dark":{"bg":"#000"}},)"
    R"("layout":{"name":"layout","width":1280,"tokens":{"colors":{},"font":"Inter"},"root":"s1","nodes":{"s1":{)"
    R"("id":"s1","kind":"scene","name":"room","text":"Hi","src":"shape:knot","href":"/a","new_tab":true,"level":2,)"
    R"("component":"Room","layout":{"direction":"grid","gap":0.1,"padding":[1.0,2.0,3.0,4.5],"align":"end",)"
    R"("justify":"between","wrap":true,"columns":3},"style":{"width":"fill","height":"420px","max_width":"60em",)"
    R"("bg":"$bg","color":"$ink","font_size":16.0,"font_weight":700,"line_height":1.2,"text_align":"center",)"
    R"("radius":8.0,"border":"1px solid","shadow":"md","center":true,"sticky":true,"strike":true},)"
    R"("children":["s2","s10"],"hover":{"bg":"red","color":"blue","border":"none","shadow":"lg","lift":true},)"
    R"("tablet":{"hide":false,"direction":"row","columns":"2","gap":"4","padding":"6","width":"50%","height":"9px",)"
    R"("font_size":"14","text_align":"left","align":"start","justify":"around"},)"
    R"("phone":{"hide":true,"direction":"","columns":"","gap":"","padding":"","width":"","height":"",)"
    R"("font_size":"","text_align":"","align":"","justify":""},"animate":"fade","form":"contact","i18n":{"zh":"你好"},)"
    R"("scene":{"color":"#111","color2":"#222","spin":2.0,"drag":false,"follow":true,"float":true,"scroll":"turn",)"
    R"("yaw":-30.0,"pitch":5.0,"zoom":1.5,"shadow":false,"walk":true,"exhibits":[{"kind":"picture","room":"Hall",)"
    R"("title":"Dawn","text":"Oil","image":"asset:a","media":"asset:b","link":"/b","link_text":"Ask","shape":"cube",)"
    R"("color":"#333","w":1.2,"h":0.9,"at":[1.0]}],"wall":"#444","floor":"#555","start":[0.9,-7.3,1.5708],)"
    R"("map":false,"guide":false,"likes":false,"guestbook":false,"audio":false,"collect":false,"reward":"Tea",)"
    R"("social":"/api/social/k"},"repeat":"menu","cart":true,"detail":true,"filter":"drinks","like":"s9",)"
    R"("data":{"item":"i1"}}},"next":2,"prefix":"s"},)"
    R"("pages":[{"title":"Home","path":"/","description":"Coffee","head_title":"Welcome","page":{"name":"",)"
    R"("width":0,"tokens":{"colors":{},"font":""},"root":"","nodes":{},"next":0,"prefix":""}}],"next_page":4,)"
    R"("assets":{"a":"data:,"},"lang":"en","langs":["zh","fa"],"share":"asset:a","forms_url":"/api/form/k",)"
    R"("publish":"anna/cafe","collections":[{"id":"menu","name":"Menu",)"
    R"("fields":[{"key":"cost","label":"Price","kind":"price"}],"items":[{"cost":"3","id":"i1"}]}],"currency":"EUR"})";

Site read_site(std::string_view text) {
    return must(site_from_value(must(json::parse(text))));
}

TEST(SiteJson, LeavesOutOnlyTheOptionalKeys) {
    // The home URL is set so that the comparisons fail if a writer puts it out.
    Site site{.pages = {{}}, .home_url = "https://example.com"};
    // Indexing adds the node under "n1" but leaves its id empty. A scene and one exhibit must
    // exist for the keys inside them to be written at all.
    site.layout.nodes["n1"].scene.edit().exhibits.emplace_back();

    EXPECT_EQ(write_site_json(site), only_what_is_always_written);
    EXPECT_EQ(site_to_value(site), must(json::parse(only_what_is_always_written)));
}

TEST(SiteJson, EveryKeySurvivesEveryWriter) {
    const Site site = read_site(every_key);

    EXPECT_EQ(write_site_json(site), every_key);
    // These two go through another writer and back, then end in the compact one, so one text
    // serves for all three.
    EXPECT_EQ(write_site_json(read_site(write_site_json_pretty(site))), every_key);
    EXPECT_EQ(write_site_json(read_site(json::write(site_to_value(site)))), every_key);
}

TEST(SiteJson, TheIndentedFormKeepsFieldOrder) {
    const std::string text = write_site_json_pretty({});
    // Each level is indented by two spaces, and an empty object stays on one line.
    EXPECT_THAT(text,
                testing::StartsWith("{\n  \"name\": \"\",\n  \"width\": 0,\n  \"tokens\": {\n    \"colors\": {},"));
    EXPECT_THAT(text, testing::EndsWith("\n  \"lang\": \"\"\n}"));
}

TEST(SiteJson, ReadsPageEntriesInEitherFormAndNeverTheHomeUrl) {
    // The array form gives title and path by position. Keys missing from the text leave their
    // fields at the defaults, and the "x" must not reach the site.
    EXPECT_EQ(read_site(R"({"pages":[["Home","/"]],"home_url":"x"})"),
              (Site{.pages = {{.title = "Home", .path = "/"}}}));
    EXPECT_EQ(error_of(site_from_value(json::Object{{"pages", json::Array{5}}})),
              "invalid type: integer `5`, expected struct SitePage");
}

}  // namespace
}  // namespace quenro
