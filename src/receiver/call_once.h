// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <utility>

/**
 * The callback wrapped so that only its first call goes through: for an answer that several
 * signals (a reply, an error, a timeout) may each try to give. Copies share the one call.
 */
template <typename... Args> auto callOnce(std::function<void(Args...)> callback) {
    auto shared = std::make_shared<std::function<void(Args...)>>(std::move(callback));
    return [shared](Args... args) {
        if (auto call = std::exchange(*shared, {}))
            call(std::forward<Args>(args)...);
    };
}
