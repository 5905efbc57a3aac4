#pragma once
// The two singleton patterns every manager is built on.
//
// Singleton<T>: a plain object made with T's default constructor the first time Instance() is
// read, the same object ever after. Never destroyed while the game runs (tests may reset it).
//
// SingletonComponent<T>: a component that must live on a scene object (it needs per-frame calls,
// routines or audio). Instance() finds the live T in the scene or creates an object named after
// T with a new T on it. A second copy destroys itself when it wakes and logs a warning.
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace kerbside {

// The unqualified name of a type ("kerbside::SoundMgr" → "SoundMgr").
std::string ShortTypeName(const std::type_info& type);

class ISingleton {};

template <typename T>
class Singleton : public ISingleton {
public:
    static T& Instance() {
        if (!Slot()) Slot().reset(new T());
        return *Slot();
    }
    static bool HasInstance() { return Slot() != nullptr; }
    // Tests only: forget the instance so the next Instance() builds a fresh one.
    static void ResetInstanceForTests() { Slot().reset(); }

protected:
    Singleton() = default;

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T>* slot = new std::unique_ptr<T>();  // outlives static teardown
        return *slot;
    }
};

template <typename T>
class SingletonComponent : public engine::Component {
public:
    static T* Instance() {
        T*& slot = Slot();
        if (slot && !engine::Scene::Get().FindById(slot->gameObject().Id())) slot = nullptr;
        if (!slot) {
            slot = engine::Scene::Get().FindComponent<T>();
            if (!slot) {
                engine::GameObject* go = engine::GameObject::Create(ShortTypeName(typeid(T)));
                slot = go->AddComponent<T>();
            }
        }
        return slot;
    }
    static bool HasInstance() { return Slot() != nullptr; }
    static void ResetInstanceForTests() { Slot() = nullptr; }

    // A second copy destroys itself (and its scene object) and says so.
    void Awake() override {
        T* self = static_cast<T*>(this);
        T*& slot = Slot();
        if (!slot) {
            slot = self;
        } else if (slot != self) {
            engine::Log::Warning("has instance destory " + ShortTypeName(typeid(T)));
            duplicate = true;
            engine::GameObject::Destroy(&gameObject());
            return;
        }
        OnSingletonAwake();
    }
    void OnDestroy() override {
        if (Slot() == static_cast<T*>(this)) Slot() = nullptr;
    }
    bool IsDuplicate() const { return duplicate; }

protected:
    // The component's own waking step, run only for the one true instance.
    virtual void OnSingletonAwake() {}

private:
    static T*& Slot() {
        static T* slot = nullptr;
        return slot;
    }
    bool duplicate = false;
};

}  // namespace kerbside
