#pragma once
// Preference stores for tests that need one to behave differently: a store over an in-memory one
// that forwards everything (derive and override what should differ), one that counts its
// flushes, and one whose batches never reach the disk.
#include <memory>

#include "engine/store/pref_store.h"

namespace kerbside {

struct ForwardingStore : engine::PrefStore {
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
    void Flush() override { inner->Flush(); }
    const std::string& Path() const override { return inner->Path(); }
    std::vector<engine::PrefEntry> Entries() const override { return inner->Entries(); }

    std::unique_ptr<engine::PrefStore> inner = engine::PrefStore::OpenInMemory();
};

struct CountingStore : ForwardingStore {
    explicit CountingStore(int* flushCount) : flushes(flushCount) {}
    void Flush() override { (*flushes)++; }
    int* flushes;
};

// Every batch ends refused, as a full disk refuses its commit.
struct RefusingBatchStore : ForwardingStore {
    bool EndBatch() override { return false; }
};

}  // namespace kerbside
