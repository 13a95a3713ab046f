// SPDX-License-Identifier: MIT
#pragma once

#include "core/controller.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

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
        if (T* registered = find<T>())
            return *registered;
        T& stored = *controller;
        entries_.emplace_back(std::type_index(typeid(T)), std::move(controller));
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
        const std::size_t at = indexOf(std::type_index(typeid(T)));
        return at == entries_.size() ? nullptr : static_cast<T*>(entries_[at].second.get());
    }

    template <typename T> bool isRegistered() const { return find<T>() != nullptr; }

    template <typename T> void remove() {
        const std::size_t at = indexOf(std::type_index(typeid(T)));
        if (at == entries_.size())
            return;
        // Take it out first: onClose may look the registry up, and must not find itself.
        std::unique_ptr<Controller> controller = std::move(entries_[at].second);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        controller->onClose();
    }

    /**
     * Closes and destroys every controller, the last registered first, so that nothing is
     * closed or destroyed before the controllers that were built on it.
     */
    void clear();

private:
    // Registration order matters to clear(); there are only a handful of entries.
    using Entries = std::vector<std::pair<std::type_index, std::unique_ptr<Controller>>>;
    /** The entry's position, or entries_.size() when the class is not registered. */
    std::size_t indexOf(std::type_index type) const;

    Entries entries_;
};
