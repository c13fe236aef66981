/*
 * Writes part of a page as flat nodes and asks Claude to change it. The request holds the answer
 * to the same schema that the part is written in, so what comes back can be read like what was
 * sent.
 */
#include "ai/part_edit.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "ai/flat_node.h"
#include "ai/schemas.h"
#include "base/text.h"
#include "embedded/edit_prompt.h"
#include "json/writer.h"

namespace quenro::ai {
namespace {

std::string edit_prompt(const json::Value& part, std::string_view instruction) {
    return fmt::format("The part:\n{}\n\nThe change: {}", json::write(part), trim(instruction));
}

}  // namespace

json::Value part_to_nodes(const Page& page, std::string_view top_id, const Tokens& theme) {
    json::Array colors;
    for (const auto& [name, value] : theme.colors) colors.emplace_back(json::Object{{"name", name}, {"value", value}});

    const auto parents = parents_of(page);
    json::Array nodes;
    for (const auto& id : subtree_ids(page, top_id)) {
        // The top node's parent lies outside the part, so it is written as empty, which marks the
        // node as the root of what is sent.
        nodes.push_back(node_to_flat(page.nodes.at(id), id == top_id ? "" : text_at(parents, id)));
    }

    return json::Object{
        {"name", page.name},           {"width", page.width},       {"font", theme.font},
        {"colors", std::move(colors)}, {"nodes", std::move(nodes)},
    };
}

Task<Result<ClaudeAnswer>> change_part(const Claude& claude, const json::Value& part, std::string_view instruction) {
    ClaudeRequest request{
        .system = embedded::edit_prompt,
        .text = edit_prompt(part, instruction),
        .schema = page_tree_schema(),
        .effort = Effort::Medium,
    };
    // This is no coroutine: the prompt is written before it returns, so `part` and `instruction`
    // needn't outlive the call.
    return ask_claude(claude, std::move(request));
}

}  // namespace quenro::ai
