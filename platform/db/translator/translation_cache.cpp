/*
 * Looks a text up by key and moves a hit to the front of the recency list; a miss is translated
 * and, unless it is a SET ROLE, stored at the front, pushing out the entry used longest ago once
 * capacity is reached.
 */
#include "platform/db/translator/translation_cache.h"

namespace qk::db::translator {

std::shared_ptr<const Translation> TranslationCache::Get(const std::string& key,
                                                         const std::function<Translation()>& translate) {
    auto it = index_.find(key);
    if (it != index_.end()) {
        recent_.splice(recent_.begin(), recent_, it->second);
        return it->second->second;
    }
    // If translate throws, nothing is counted or stored.
    auto tr = std::make_shared<const Translation>(translate());
    ++made_;
    // SET ROLE … IDENTIFIED BY carries a password in its text: never kept.
    if (tr->kind == StatementKind::SetRole) return tr;
    if (index_.size() >= capacity_) {
        index_.erase(recent_.back().first);
        recent_.pop_back();
    }
    recent_.emplace_front(key, tr);
    index_.emplace(key, recent_.begin());
    return tr;
}

} // namespace qk::db::translator
