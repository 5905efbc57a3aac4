#pragma once
// A preference store that counts its flushes, over an in-memory store.
#include <memory>

#include "engine/store/pref_store.h"

namespace kerbside {

struct CountingStore : engine::PrefStore {
    explicit CountingStore(int* flushCount) : flushes(flushCount) {}
    bool HasKey(std::string_view k) const override { return inner->HasKey(k); }
    int GetInt(std::string_view k, int f) const override { return inner->GetInt(k, f); }
    float GetFloat(std::string_view k, float f) const override { return inner->GetFloat(k, f); }
    std::string GetString(std::string_view k, std::string_view f) const override {
        return inner->GetString(k, f);
    }
    bool SetInt(std::string_view k, int v) override { return inner->SetInt(k, v); }
    bool SetFloat(std::string_view k, float v) override { return inner->SetFloat(k, v); }
    bool SetString(std::string_view k, std::string_view v) override {
        return inner->SetString(k, v);
    }
    void DeleteKey(std::string_view k) override { inner->DeleteKey(k); }
    void DeleteAll() override { inner->DeleteAll(); }
    void Flush() override { (*flushes)++; }
    const std::string& Path() const override { return inner->Path(); }

    std::unique_ptr<engine::PrefStore> inner = engine::PrefStore::OpenInMemory();
    int* flushes;
};

}  // namespace kerbside
