#pragma once
// The game's message bus. Managers, the level model, the scene and the windows talk through it:
// a sender names a SendType and hands over an ordered list of values; every handler registered
// for that identifier runs synchronously, in registration order, before SendMsg returns.
//
// Delivery works on a snapshot of the handler list: a handler registered during a delivery first
// runs in the next one, and a handler unregistered during a delivery still runs in this one if it
// was ahead in the snapshot. Handlers may send further messages; those run to completion, depth
// first. The snapshot is the shared list itself (copy on write), so a send allocates nothing.
//
// Payload values are boxed in std::any. Enumerations travel as their int value and text as
// std::string (MsgArgs' builder does both); MsgArg<T> reads an element back and turns an int
// into the enumeration asked for.
#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "game/base/send_type.h"

namespace kerbside {

using MsgArgs = std::vector<std::any>;

// The shared empty payload of messages that carry nothing.
const MsgArgs& EmptyArgs();

namespace detail {
template <typename T>
std::any BoxArg(T&& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_enum_v<D>)
        return std::any(static_cast<int>(value));
    else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
        return std::any(std::string(value));
    else if constexpr (std::is_same_v<D, double>)
        return std::any(static_cast<float>(value));
    else
        return std::any(std::forward<T>(value));
}
}  // namespace detail

// Builds a payload: Args(bus, BusStatus::Leaving) → {BusInfo*, int 4}.
template <typename... T>
MsgArgs Args(T&&... values) {
    MsgArgs out;
    out.reserve(sizeof...(T));
    (out.push_back(detail::BoxArg(std::forward<T>(values))), ...);
    return out;
}

// Element i of a payload as T. A missing element or one of another kind is a bug in a sender:
// it is logged and the handler gets T's default rather than a crash.
template <typename T>
T MsgArg(const MsgArgs& args, size_t i) {
    if (i >= args.size()) {
        engine::Log::ErrorF("Send: payload has no element {}", i);
        return T{};
    }
    const std::any& a = args[i];
    if (const T* v = std::any_cast<T>(&a)) return *v;
    if constexpr (std::is_enum_v<T>) {
        if (const int* v = std::any_cast<int>(&a)) return static_cast<T>(*v);
    } else if constexpr (std::is_same_v<T, float>) {
        if (const int* v = std::any_cast<int>(&a)) return static_cast<float>(*v);
        if (const double* v = std::any_cast<double>(&a)) return static_cast<float>(*v);
    } else if constexpr (std::is_same_v<T, int>) {
        if (const bool* v = std::any_cast<bool>(&a)) return *v ? 1 : 0;
    }
    engine::Log::ErrorF("Send: payload element {} is of another kind", i);
    return T{};
}

// A handler: a callable plus the identity that makes registering the same method of the same
// object twice a no-op, and lets it be unregistered again.
class BroadcastCallBack {
public:
    using Fn = std::function<void(const MsgArgs&)>;

    // A bound member function: equal to another made from the same object and method.
    template <typename C>
    BroadcastCallBack(C* object, void (C::*method)(const MsgArgs&))
        : target(object), fn([object, method](const MsgArgs& a) { (object->*method)(a); }) {
        static_assert(sizeof(method) <= sizeof(key), "member pointer too large");
        std::memcpy(key.data(), &method, sizeof(method));
    }
    // Any callable, identified by an owner and a tag of the caller's choosing.
    BroadcastCallBack(const void* owner, int tag, Fn callable)
        : target(owner), fn(std::move(callable)) {
        std::memcpy(key.data(), &tag, sizeof(tag));
    }

    void operator()(const MsgArgs& args) const { fn(args); }
    bool operator==(const BroadcastCallBack& o) const { return target == o.target && key == o.key; }
    const void* Target() const { return target; }

private:
    const void* target;
    std::array<unsigned char, 2 * sizeof(void*)> key{};
    Fn fn;
};

class Send {
public:
    static void RegisterMsg(SendType type, BroadcastCallBack callback);
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback);
    static void SendMsg(SendType type, const MsgArgs& args = EmptyArgs());

    template <typename C>
    static void RegisterMsg(SendType type, C* object, void (C::*method)(const MsgArgs&)) {
        RegisterMsg(type, BroadcastCallBack(object, method));
    }
    template <typename C>
    static void UnregisterMsg(SendType type, C* object, void (C::*method)(const MsgArgs&)) {
        UnregisterMsg(type, BroadcastCallBack(object, method));
    }

    // How many handlers listen to `type` (tests and the developer tools).
    static size_t HandlerCount(SendType type);
    // Forgets every handler (tests only: the game never clears the bus).
    static void ResetForTests();

private:
    using List = std::vector<BroadcastCallBack>;
    static std::unordered_map<int, std::shared_ptr<const List>>& Table();
};

}  // namespace kerbside
