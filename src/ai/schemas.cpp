/*
 * Parses the embedded schemas anew on each call, so a caller may change its copy. The results are
 * taken without a check, so the embedded texts must be valid JSON.
 */
#include "ai/schemas.h"

#include "embedded/page_tree_schema.h"
#include "embedded/pick_schema.h"
#include "embedded/rewrite_schema.h"
#include "embedded/texts_schema.h"
#include "gallery/template_list.h"
#include "json/reader.h"

namespace quenro::ai {

json::Value page_tree_schema() {
    return json::parse(embedded::page_tree_schema).value();
}

json::Value pick_schema() {
    auto schema = json::parse(embedded::pick_schema).value();
    // The allowed ids come from the template list, so a new template needs no change in the
    // schema.
    auto& ids = schema.find("properties")->find("template")->set("enum", json::Array{});
    for (const auto& starter : gallery::template_list) ids.push_back(starter.id);
    return schema;
}

json::Value answer_schema() {
    return json::parse(embedded::rewrite_schema).value();
}

json::Value texts_schema() {
    return json::parse(embedded::texts_schema).value();
}

}  // namespace quenro::ai
