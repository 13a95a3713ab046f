// SPDX-License-Identifier: MIT
#pragma once

#include "core/controller.h"

#include <type_traits>
#include <utility>

/**
 * Running<T>: a controller from its start to its close, held as a plain member by its owner.
 * Building one builds the T and runs its onInit once; destroying one runs its onClose once
 * and then destroys the T. Members declared in the order they depend on each other therefore
 * start in that order and close, and go, in the reverse one. It is a T, so whoever needs the
 * controller takes a T&.
 */
template <typename T> class Running final : public T {
    static_assert(std::is_base_of_v<Controller, T>, "Running holds a Controller");

public:
    template <typename... Args>
    explicit Running(Args&&... args)
        : T(std::forward<Args>(args)...) {
        T::onInit();
    }
    ~Running() override { T::onClose(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};
