#pragma once
// The translations a connection keeps: the texts used last, so that a text
// run again is not translated again (filter texts typed by users are all
// different, so the cache keeps only the recent ones). A translation stays
// valid for as long as someone holds it, evicted or not: a statement running
// or a cursor open keeps what it uses by itself.
//
//   TranslationCache cache(512);
//   auto tr = cache.Get(sql, [&] { return TranslateOracle(sql); });
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/db/translator/oracle_translator.h"

namespace qk::db::translator {

class TranslationCache {
public:
    explicit TranslationCache(size_t capacity) : capacity_(capacity) {}
    // The translation kept for `key`, or the one `translate` makes (then kept).
    std::shared_ptr<const Translation> Get(const std::string& key, const std::function<Translation()>& translate);
    size_t Size() const { return index_.size(); }
    // How many translations were made (keys not found).
    uint64_t Made() const { return made_; }

private:
    using Entry = std::pair<std::string, std::shared_ptr<const Translation>>;
    size_t capacity_;
    uint64_t made_ = 0;
    std::list<Entry> recent_;   // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

} // namespace qk::db::translator
