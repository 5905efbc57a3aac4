#pragma once
// Internal to the level file records: typed field readers over a parsed JSON object.
//
// Level files are outside input. A reader never throws: a field that is absent (or null) keeps
// the record's default, a field of the wrong kind stops the read and leaves a message naming the
// field in `error`. Unknown fields are ignored. Numbers are read within the bounds of
// engine/scene/json_fields.h (whole numbers that fit, finite reals within ±1e6) and every list
// within a count its caller gives, so no field can hold a value the game cannot compute with.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kerbside::level_json {

using Json = nlohmann::json;

// The path of the field being read, for error messages ("Normal[3].Type").
class FieldReader {
public:
    FieldReader(const Json& object, std::string path, std::string& error)
        : object(object), path(std::move(path)), error(error) {}

    // False when the value is not a JSON object (then every field read fails too).
    bool IsObject();
    bool Int(const char* name, int& out);
    bool Float(const char* name, float& out);
    bool Bool(const char* name, bool& out);
    // A list of at most maxCount records: `readOne(element, elementPath, out)` reads each one.
    template <typename T, typename F>
    bool List(const char* name, std::vector<T>& out, size_t maxCount, F readOne) {
        const Json* v = Find(name);
        if (!v) return true;
        if (!v->is_array()) return Fail(name, "a list");
        if (v->size() > maxCount) return TooLong(name, v->size(), maxCount);
        std::vector<T> items;
        items.reserve(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            T item{};
            if (!readOne((*v)[i], FieldPath(name) + "[" + std::to_string(i) + "]", item))
                return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    bool IntList(const char* name, std::vector<int>& out, size_t maxCount);
    // Reports a value outside its allowed set.
    bool Invalid(const char* name, const std::string& what);
    std::string FieldPath(const char* name) const {
        return path.empty() ? name : path + "." + name;
    }

private:
    const Json* Find(const char* name) const;
    bool Fail(const char* name, const char* expected);
    bool TooLong(const char* name, size_t count, size_t maxCount);

    const Json& object;
    std::string path;
    std::string& error;
};

}  // namespace kerbside::level_json
