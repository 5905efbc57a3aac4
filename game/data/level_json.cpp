#include "game/data/level_json.h"

#include <cstdint>

namespace kerbside::level_json {

bool FieldReader::IsObject() {
    if (object.is_object()) return true;
    error = (path.empty() ? std::string("the file") : path) + " is not a JSON object";
    return false;
}

const Json* FieldReader::Find(const char* name) const {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

bool FieldReader::Fail(const char* name, const char* expected) {
    error = FieldPath(name) + " should be " + expected;
    return false;
}

bool FieldReader::Invalid(const char* name, const std::string& what) {
    error = FieldPath(name) + " " + what;
    return false;
}

bool FieldReader::Int(const char* name, int& out) {
    const Json* v = Find(name);
    if (!v) return true;
    if (!v->is_number_integer()) return Fail(name, "an integer");
    const long long n = v->get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) return Fail(name, "a 32-bit integer");
    out = static_cast<int>(n);
    return true;
}

bool FieldReader::Float(const char* name, float& out) {
    const Json* v = Find(name);
    if (!v) return true;
    if (!v->is_number()) return Fail(name, "a number");
    out = v->get<float>();
    return true;
}

bool FieldReader::Bool(const char* name, bool& out) {
    const Json* v = Find(name);
    if (!v) return true;
    if (!v->is_boolean()) return Fail(name, "true or false");
    out = v->get<bool>();
    return true;
}

bool FieldReader::IntList(const char* name, std::vector<int>& out) {
    const Json* v = Find(name);
    if (!v) return true;
    if (!v->is_array()) return Fail(name, "a list");
    std::vector<int> items;
    items.reserve(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        const Json& e = (*v)[i];
        if (!e.is_number_integer()) {
            error = FieldPath(name) + "[" + std::to_string(i) + "] should be an integer";
            return false;
        }
        const long long n = e.get<long long>();
        if (n < INT32_MIN || n > INT32_MAX) {
            error = FieldPath(name) + "[" + std::to_string(i) + "] should be a 32-bit integer";
            return false;
        }
        items.push_back(static_cast<int>(n));
    }
    out = std::move(items);
    return true;
}

}  // namespace kerbside::level_json
