// SPDX-License-Identifier: MIT
#pragma once

#include "core/controller.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

/**
 * Registry: the process-wide table of long-lived controllers, one instance per class.
 * put() keeps the first instance of a class and drops later ones uninitialised; get() of a
 * class that is not registered is a programming error and throws std::logic_error; find()
 * returns nullptr instead. remove() runs onClose once and destroys the instance.
 */
class Registry {
public:
    static Registry& instance();

    template <typename T> T& put(std::unique_ptr<T> controller) {
        const std::type_index key(typeid(T));
        if (auto it = entries_.find(key); it != entries_.end())
            return static_cast<T&>(*it->second);
        T& stored = *controller;
        entries_.emplace(key, std::move(controller));
        stored.onInit();
        return stored;
    }

    template <typename T> T& get() const {
        T* found = find<T>();
        if (!found)
            throw std::logic_error(std::string("controller not registered: ") + typeid(T).name());
        return *found;
    }

    template <typename T> T* find() const {
        auto it = entries_.find(std::type_index(typeid(T)));
        return it == entries_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    template <typename T> bool isRegistered() const { return find<T>() != nullptr; }

    template <typename T> void remove() {
        auto it = entries_.find(std::type_index(typeid(T)));
        if (it == entries_.end())
            return;
        // Take it out first: onClose may look the registry up, and must not find itself.
        std::unique_ptr<Controller> controller = std::move(it->second);
        entries_.erase(it);
        controller->onClose();
    }

    /** Closes and forgets every controller; for tests and the end of the process. */
    void clear();

private:
    std::unordered_map<std::type_index, std::unique_ptr<Controller>> entries_;
};
