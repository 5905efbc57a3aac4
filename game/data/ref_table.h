#pragma once
// The typed table of one row class: rows by key, kept in file order. A later row with a key seen
// before replaces the earlier row in its place.
#include <map>
#include <utility>
#include <vector>

namespace kerbside {

template <typename K, typename V>
class RefTable {
public:
    using Entry = std::pair<K, V>;

    const V* Find(const K& key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    bool Contains(const K& key) const { return index.count(key) != 0; }
    void Set(const K& key, V value) {
        auto it = index.find(key);
        if (it != index.end()) {
            entries[it->second].second = std::move(value);
            return;
        }
        index.emplace(key, entries.size());
        entries.emplace_back(key, std::move(value));
    }
    size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    void Clear() {
        entries.clear();
        index.clear();
    }
    // Rows in file order.
    typename std::vector<Entry>::const_iterator begin() const { return entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return entries.end(); }

private:
    std::vector<Entry> entries;
    std::map<K, size_t> index;
};

}  // namespace kerbside
