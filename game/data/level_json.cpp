/*
 * Reads single typed fields out of a JSON object for the level file readers. Each read looks its
 * field up with Find, takes an absent or null one as success and leaves the output alone, and
 * otherwise checks the value's kind. A failure leaves one message with the field's path and
 * returns false, so callers can chain reads and stop at the first bad one.
 */
#include "game/data/level_json.h"

#include <cstdint>

#include "engine/scene/json_fields.h"

namespace kerbside::level_json {

bool FieldReader::IsObject() {
    // Call this before the field reads: Find answers a non-object as if the field were absent,
    // which those reads accept.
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

bool FieldReader::TooLong(const char* name, size_t count, size_t maxCount) {
    error = FieldPath(name) + " has " + std::to_string(count) + " entries, more than " +
            std::to_string(maxCount);
    return false;
}

bool FieldReader::Invalid(const char* name, const std::string& what) {
    error = FieldPath(name) + " " + what;
    return false;
}

bool FieldReader::Int(const char* name, int& out) {
    const Json* v = Find(name);
    if (!v) return true;
    // This refuses a real such as 3.0; 3000000000 gets past it and fails at the next step, being
    // too large for 32 bits.
    if (!v->is_number_integer()) return Fail(name, "an integer");
    if (!engine::JsonToInt(*v, out)) return Fail(name, "a 32-bit integer");
    return true;
}

bool FieldReader::Float(const char* name, float& out) {
    const Json* v = Find(name);
    if (!v) return true;
    if (!v->is_number()) return Fail(name, "a number");
    if (!engine::JsonToFloat(*v, out)) return Fail(name, "a finite number within ±1e6");
    return true;
}

bool FieldReader::Bool(const char* name, bool& out) {
    const Json* v = Find(name);
    if (!v) return true;
    if (!v->is_boolean()) return Fail(name, "true or false");
    out = v->get<bool>();
    return true;
}

bool FieldReader::IntList(const char* name, std::vector<int>& out, size_t maxCount) {
    const Json* v = Find(name);
    if (!v) return true;
    if (!v->is_array()) return Fail(name, "a list");
    // The count is checked before the reserve, so an oversized list allocates nothing.
    if (v->size() > maxCount) return TooLong(name, v->size(), maxCount);
    // Elements gather in a local list that is moved out only once all have passed, so a failed
    // read leaves the caller's list as it was.
    std::vector<int> items;
    items.reserve(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        const Json& e = (*v)[i];
        if (!e.is_number_integer()) {
            error = FieldPath(name) + "[" + std::to_string(i) + "] should be an integer";
            return false;
        }
        int n = 0;
        if (!engine::JsonToInt(e, n)) {
            error = FieldPath(name) + "[" + std::to_string(i) + "] should be a 32-bit integer";
            return false;
        }
        items.push_back(n);
    }
    out = std::move(items);
    return true;
}

}  // namespace kerbside::level_json
