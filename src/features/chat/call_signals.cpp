#include "features/chat/call_signals.h"

#include <utility>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"

namespace quenro::chat {

size_t CallSignals::CallSignal::bytes() const {
    constexpr size_t bookkeeping = 128;
    return value.size() + bookkeeping;
}

void CallSignals::add(std::string_view recipient, const json::Object& value, Instant now) {
    auto text = json::write(value);

    const std::lock_guard lock(mutex_);
    const auto mailbox = by_person_.try_emplace(std::string(recipient)).first;
    const auto& signal = by_id_[++last_id_] = {.at = now, .mailbox = mailbox, .value = std::move(text)};
    auto& [ids, bytes] = mailbox->second;
    ids.push_back(last_id_);
    bytes += signal.bytes();
    bytes_ += signal.bytes();

    while (bytes > most_bytes_for_one && ids.size() > 1) drop_oldest_of(mailbox);
    prune(now);
}

CallSignals::News CallSignals::read(std::string_view recipient, std::optional<uint64_t> after, Instant now) {
    News news;
    std::vector<std::pair<uint64_t, std::string>> texts;
    {
        const std::lock_guard lock(mutex_);
        prune(now);
        news.last_id = last_id_;

        const auto mailbox = by_person_.find(recipient);
        if (!after || mailbox == by_person_.end()) return news;
        for (const auto id : mailbox->second.ids) {
            if (id > *after) texts.emplace_back(id, by_id_.at(id).value);
        }
    }

    for (const auto& [id, text] : texts) news.signals.emplace_back(json::parse(text).value_or(nullptr)).set("id", id);
    return news;
}

void CallSignals::drop_oldest_of(Mailboxes::iterator mailbox) {
    auto& [ids, bytes] = mailbox->second;
    const auto freed = by_id_.extract(ids.front()).mapped().bytes();
    ids.pop_front();
    bytes -= freed;
    bytes_ -= freed;
    if (ids.empty()) by_person_.erase(mailbox);
}

void CallSignals::prune(Instant now) {
    while (!by_id_.empty()) {
        const auto& oldest = by_id_.begin()->second;
        if (bytes_ <= most_bytes_in_all && now - oldest.at < lifetime) return;
        drop_oldest_of(oldest.mailbox);
    }
}

}  // namespace quenro::chat
