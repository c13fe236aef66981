#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "json/value.h"
#include "model/collection.h"
#include "model/page.h"
#include "site/site.h"

namespace quenro {

// What a document may hold, so that no one document overflows a renderer's stack or takes all memory.
inline constexpr std::size_t max_page_depth = 512;
inline constexpr std::size_t max_document_nodes = 250'000;      // nodes and pages together
inline constexpr std::size_t max_document_entries = 1'000'000;  // tables, their fields and items, and exhibits
inline constexpr std::size_t max_document_values = 2'000'000;   // in tables, exhibits, translations and other lists
inline constexpr std::size_t max_forms_url_bytes = 2048;        // it is copied into every form

// The one way in for a site document that arrives as text: reads a whole site, or a bare page that it wraps into
// one, and repairs it. A failure carries the reader's message.
Result<Site> parse_site(std::string_view text);

// What `parse_site` reads before it repairs: a site, or a bare page repaired and wrapped into one. A failure carries
// the reader's message.
Result<Site> read_site_document(std::string_view text);

// The two ways that `read_site_document` takes. Straight from the text, giving none where it can't be sure that the
// tree reader would read the same site: after any fault, a record's key given twice, or near a limit. Otherwise by
// way of a tree of values, which finds a fault of syntax anywhere before a wrong value and meets members in byte
// order of their keys, and so decides which fault is reported.
std::optional<Site> read_site_directly(std::string_view text);
Result<Site> read_site_through_tree(std::string_view text);

// Fails for a repaired site that `parse_site` would refuse as too large, so that none is stored that can't be read.
Result<void> check_site_limits(const Site& site);

// Reads a list of data tables from outside, refusing more of them than a document may hold.
Result<std::vector<Collection>> parse_tables(const json::Value& tables);

// Fails for a repaired page that `parse_site` would refuse as too deep.
Result<void> check_page_depth(const Page& page);

// Reads one page straight from the text and repairs it.
Result<Page> parse_page(std::string_view text);

}  // namespace quenro
