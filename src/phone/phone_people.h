// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

/**
 * PhonePeople: who is signed in on a phone, by its session (the digest PhoneAccess keeps).
 * The venue's staff directory answers it; empty: nobody is signed in on that phone.
 */
class PhonePeople {
public:
    virtual ~PhonePeople() = default;
    virtual QString personOf(const QByteArray& session) const = 0;
};
